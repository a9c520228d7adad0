#include "app/Translations.h"

#include "app/Folders.h"

namespace varnel
{
juce::File translationFile(const juce::File& documentsFolder, const juce::String& language)
{
    // Without a Documents folder a relative lookup would land wherever the
    // process happens to run: no translation then.
    if (documentsFolder == juce::File())
        return {};
    return documentsFolder.getChildFile(folders::application)
        .getChildFile("translations")
        .getChildFile(language + ".txt");
}

bool installTranslations(const juce::File& file)
{
    if (file == juce::File() || !file.existsAsFile())
        return false;
    juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(file.loadFileAsString(), false));
    return true;
}
} // namespace varnel
