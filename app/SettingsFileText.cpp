#include "app/SettingsFileText.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace varnel::settings_text
{
namespace
{
constexpr auto nowhere = std::string_view::npos;
constexpr std::string_view entryStart = "<VALUE";

// The framework's XML reader loops for ever over a processing instruction
// ("<?...?>") inside an element when text follows it. The program writes one
// only as the declaration at the top of the file.
bool hasInstructionBelowTheDeclaration(const juce::String& text)
{
    const auto trimmed = text.trimStart();
    const int declarationEnd = trimmed.startsWith("<?xml") ? trimmed.indexOf("?>") : -1;
    return trimmed.indexOf(declarationEnd < 0 ? 0 : declarationEnd + 2, "<?") >= 0;
}

// Counts levels as the reader meets them, erring on the deep side: a start
// tag opens one unless it closes itself, an end tag closes one, and "<!"
// (comments, sections) and "<?" open none. Works on the UTF-8 bytes, whose
// markers are all ASCII.
bool nestsDeeperThan(std::string_view text, int deepest)
{
    int depth = 0;
    for (auto open = text.find('<'); open != nowhere; open = text.find('<', open + 1))
    {
        const char next = open + 1 < text.size() ? text[open + 1] : '\0';
        if (next == '/')
        {
            depth = std::max(0, depth - 1);
            continue;
        }
        if (next == '!' || next == '?')
            continue;

        // A start tag ends at the first '>' outside its quoted attribute values.
        char quote = 0;
        auto end = open + 1;
        for (; end < text.size(); ++end)
        {
            const char c = text[end];
            if (quote != 0)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;
        }
        if (end == text.size())
            return false; // the reader stops at a tag that never ends
        if (text[end - 1] != '/' && ++depth > deepest)
            return true;
        open = end;
    }
    return false;
}

// The framework's reader mishandles every reference but the well-formed ones
// its writer makes: it steps over the character after a malformed numeric
// reference ("&#65;", "&#x41;"), even the closing quote of a value or the end
// of the text, and reads on past its buffer; and it reads the name of an
// unknown entity ("&name;") as text, or as XML when it starts with "<",
// where the same happens. A settings file holds only the five named entities
// and numeric references of at most as many digits as the reader takes.
bool hasReferenceTheReaderMishandles(std::string_view text)
{
    for (auto at = text.find('&'); at != nowhere; at = text.find('&', at + 1))
    {
        const auto rest = text.substr(at + 1);
        const auto startsWithNoCase = [rest](std::string_view name) {
            return rest.size() >= name.size() && std::equal(name.begin(), name.end(), rest.begin(), [](char a, char b) {
                       return juce::CharacterFunctions::toLowerCase(static_cast<juce::juce_wchar>(a))
                              == juce::CharacterFunctions::toLowerCase(static_cast<juce::juce_wchar>(b));
                   });
        };
        if (startsWithNoCase("amp;") || startsWithNoCase("lt;") || startsWithNoCase("gt;") || startsWithNoCase("quot;")
            || startsWithNoCase("apos;"))
            continue;
        if (!rest.starts_with('#'))
            return true;

        std::size_t p = 1;
        const bool hex = p < rest.size() && (rest[p] == 'x' || rest[p] == 'X');
        if (hex)
            ++p;
        const auto digitsStart = p;
        const std::size_t mostDigits = hex ? 8 : 12;
        const auto isDigit = [hex](char c) {
            return hex ? juce::CharacterFunctions::getHexDigitValue(static_cast<juce::juce_wchar>(c)) >= 0
                       : c >= '0' && c <= '9';
        };
        while (p < rest.size() && p - digitsStart < mostDigits && isDigit(rest[p]))
            ++p;
        if (p == digitsStart || p == rest.size() || rest[p] != ';')
            return true;
    }
    return false;
}

int countEntries(std::string_view text)
{
    int count = 0;
    for (auto at = text.find(entryStart); at != nowhere && count <= mostEntries; at = text.find(entryStart, at + 1))
        ++count;
    return count;
}

// The properties loader turns an entry holding elements into one line of
// text, and the framework's writer then passes a null line break to strlen
// (a crash) for an element that follows text and holds elements or long
// attributes. The program never writes entries holding elements; one with an
// element after text is refused whole.
bool hasElementAfterText(const juce::XmlElement& element)
{
    bool afterText = false;
    for (const auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        if (child->isTextElement())
            afterText = true;
        else if (afterText || hasElementAfterText(*child))
            return true;
    }
    return false;
}

bool isSafeToConvert(const juce::XmlElement& entry)
{
    const auto* content = entry.getFirstChildElement();
    return content == nullptr || !hasElementAfterText(*content);
}

// The next place of a marker at or after a position, for positions that only
// grow: a place found once is kept while it lies ahead, so each marker's
// searches together pass over the text once.
class MarkerSearch
{
public:
    MarkerSearch(std::string_view textToSearch, std::string_view markerToFind)
        : text(textToSearch), marker(markerToFind)
    {
    }

    std::size_t from(std::size_t position)
    {
        if (!searched || (found != nowhere && found < position))
            found = text.find(marker, position);
        searched = true;
        return found;
    }

private:
    std::string_view text, marker;
    std::size_t found = nowhere;
    bool searched = false;
};
} // namespace

bool isSafeToLoad(const juce::String& text)
{
    if (hasInstructionBelowTheDeclaration(text))
        return false;
    const auto utf8 = text.toStdString();
    if (hasReferenceTheReaderMishandles(utf8) || nestsDeeperThan(utf8, deepestNesting)
        || countEntries(utf8) > mostEntries)
        return false;

    const auto document = juce::XmlDocument::parse(text);
    if (document == nullptr)
        return false;
    for (const auto* entry : document->getChildWithTagNameIterator("VALUE"))
        if (!isSafeToConvert(*entry))
            return false;
    return true;
}

juce::StringPairArray salvageEntries(const juce::String& text)
{
    // Byte offsets into the UTF-8 text: a juce::String walks from its start
    // to every index it is given.
    const auto utf8 = text.toStdString();
    MarkerSearch entries{utf8, entryStart}, selfClosings{utf8, "/>"}, closingTags{utf8, "</VALUE>"}, tagEnds{utf8, ">"};

    juce::StringPairArray salvaged;
    int tried = 0;
    for (auto start = entries.from(0); start != nowhere && tried < mostEntries;)
    {
        const auto next = entries.from(start + 1);
        const auto selfClosing = selfClosings.from(start);
        const auto closingTag = closingTags.from(start);
        const auto tagEnd = tagEnds.from(start);

        std::string_view fragment;
        if (closingTag != nowhere && closingTag < next && (selfClosing == nowhere || selfClosing > tagEnd))
            fragment = std::string_view(utf8).substr(start, closingTag + 8 - start);
        else if (selfClosing != nowhere && selfClosing < next)
            fragment = std::string_view(utf8).substr(start, selfClosing + 2 - start);
        start = next;
        if (fragment.empty() || fragment.find("<?") != nowhere || hasReferenceTheReaderMishandles(fragment)
            || nestsDeeperThan(fragment, deepestNesting))
            continue;

        ++tried;
        const auto element =
            juce::XmlDocument::parse(juce::String::fromUTF8(fragment.data(), static_cast<int>(fragment.size())));
        if (element == nullptr || !element->hasTagName("VALUE") || !isSafeToConvert(*element))
            continue;

        const auto name = element->getStringAttribute("name");
        if (name.isEmpty())
            continue;

        if (const auto* child = element->getFirstChildElement())
            salvaged.set(name, child->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        else
            salvaged.set(name, element->getStringAttribute("val"));
    }
    return salvaged;
}
} // namespace varnel::settings_text
