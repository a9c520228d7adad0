// A translation file in the user's translation folder, as the main window installs it: read,
// parsed into the framework's mappings and used to translate.

#include "support/JuceRuntime.h"
#include "support/TemporaryFolder.h"

#include "app/Translations.h"
#include "app/UserFolders.h"

#include <juce_core/juce_core.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    varnel::fuzz::temporaryHome();
    varnel::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    varnel::fuzz::temporaryHome().write("Documents/VARNEL/KORVANE/translations/de.txt", {data, size});
    if (varnel::installTranslations(varnel::translationFile(varnel::userDocumentsFolder(), "de")))
    {
        if (const auto* mappings = juce::LocalisedStrings::getCurrentMappings())
            for (const auto& key : mappings->getMappings().getAllKeys())
                juce::translate(key);
        juce::translate("No VARNEL device connected!");
    }
    return 0;
}
