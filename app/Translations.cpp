#include "app/Translations.h"

#include "app/Folders.h"
#include "app/UserTextFile.h"

#include <optional>

namespace varnel
{
namespace
{
// Translation files hold a few hundred short entries; anything far larger is not one.
constexpr juce::int64 largestTranslationFile = 4 * 1024 * 1024;
// The framework's mappings look every entry up in a list while loading, which takes time
// growing with the square of their number: a file of more entries is not one either.
constexpr int mostTranslationEntries = 10000;

// The first double quote at or after `start` that does not follow a backslash, or the line's
// length: the framework's translation parser searches its lines this way.
int findEntryQuote(const juce::String& line, int start)
{
    juce::juce_wchar last = 0;
    for (auto c = line.getCharPointer() + start; !c.isEmpty(); ++start)
    {
        const auto current = c.getAndAdvance();
        if (current == '"' && last != '\\')
            break;
        last = current;
    }
    return start;
}

// The text without the entry lines ("original" = "translation") that lack the closing quote of
// the original or the opening quote of the translation: the framework's parser starts its search
// for each quote after the previous one and runs past the end of such a line. None when the text
// holds more than mostTranslationEntries entries.
std::optional<juce::String> withoutUnterminatedEntries(const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines(text);
    juce::StringArray kept;
    int entries = 0;
    for (const auto& line : lines)
    {
        const auto entry = line.trim();
        if (entry.startsWithChar('"'))
        {
            const int closing = findEntryQuote(entry, 1);
            if (closing >= entry.length() || findEntryQuote(entry, closing + 1) >= entry.length())
                continue;
            if (++entries > mostTranslationEntries)
                return std::nullopt;
        }
        kept.add(line);
    }
    return kept.joinIntoString("\n");
}
} // namespace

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
    // Read as the framework reads a text file, with a strict check of the
    // UTF-8 form first; a file far too large is no translation.
    const auto text = readUserTextFile(file, largestTranslationFile, OtherBytes::windows1252);
    const auto entries = text ? withoutUnterminatedEntries(*text) : std::nullopt;
    if (!entries)
        return false;
    juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(*entries, false));
    return true;
}
} // namespace varnel
