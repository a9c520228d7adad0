#include "app/Tooltips.h"

#include "app/ApplicationSettings.h"
#include "app/Folders.h"
#include "app/SettingsKeys.h"
#include "app/UserFolders.h"
#include "app/UserTextFile.h"

#include <limits>
#include <vector>

namespace varnel::tooltips
{
namespace
{
// Tooltip files hold a few hundred short texts; a bigger file is read only
// up to this size (the entry cut off at the limit ends the parsing).
constexpr size_t largestTooltipFile = 16 * 1024 * 1024;

bool isWhiteSpace(juce::juce_wchar c)
{
    return juce::CharacterFunctions::isWhitespace(c);
}

// The value the C library's atol gives for the text: leading white space,
// an optional sign, then decimal digits; 0 without digits. Returns false
// when the value does not fit an int (atol's result is undefined there).
bool readNumber(const std::vector<juce::juce_wchar>& text, size_t begin, size_t end, int& number)
{
    while (begin < end && isWhiteSpace(text[begin]))
        ++begin;

    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-'))
        negative = text[begin++] == '-';

    long long value = 0;
    constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; begin < end && text[begin] >= '0' && text[begin] <= '9'; ++begin)
    {
        value = value * 10 + (text[begin] - '0');
        if (value > limit)
            return false;
    }

    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return false;
    number = static_cast<int>(value);
    return true;
}

size_t find(const std::vector<juce::juce_wchar>& text, juce::juce_wchar wanted, size_t from)
{
    for (size_t i = from; i < text.size(); ++i)
        if (text[i] == wanted)
            return i;
    return std::string::npos;
}

juce::String slice(const std::vector<juce::juce_wchar>& text, size_t begin, size_t end)
{
    if (begin >= end)
        return {};
    return juce::String(juce::CharPointer_UTF32(text.data() + begin), juce::CharPointer_UTF32(text.data() + end));
}
} // namespace

// Parsing keeps a position p and repeats while p is before the end:
//  1. e = the first "=" at or after p; none, or e <= p + 1, ends parsing.
//     (So a one-digit number needs a character before it, normally the
//     line break after the previous entry.)
//  2. The number is the text p..e, trimmed, read as atol reads it.
//  3. The character after "=" must be a double quote, else parsing ends.
//  4. The entry's text runs to the next double quote (exclusive); without
//     a closing quote parsing ends and the entry is dropped.
//  5. A repeated number replaces the earlier text.
//  6. p = the position after the closing quote.
std::map<int, juce::String> parseTooltipText(const juce::String& source)
{
    std::vector<juce::juce_wchar> text;
    text.reserve(static_cast<size_t>(source.length()));
    for (auto c = source.getCharPointer(); !c.isEmpty();)
        text.push_back(c.getAndAdvance());

    std::map<int, juce::String> entries;
    size_t p = 0;
    while (p < text.size())
    {
        const size_t e = find(text, '=', p);
        if (e == std::string::npos || e <= p + 1)
            break;

        if (e + 1 >= text.size() || text[e + 1] != '"')
            break;

        const size_t close = find(text, '"', e + 2);
        if (close == std::string::npos)
            break;

        // The number text is trimmed before reading, as atol skips leading
        // white space and stops at the first character that is no digit.
        if (int number = 0; readNumber(text, p, e, number))
            entries[number] = slice(text, e + 2, close);

        p = close + 1;
    }
    return entries;
}

juce::String readTooltipFile(const juce::File& file)
{
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return {};

    juce::MemoryBlock bytes;
    const auto wanted = static_cast<size_t>(juce::jmin<juce::int64>(stream.getTotalLength(), largestTooltipFile));
    bytes.setSize(wanted);
    const auto got = static_cast<size_t>(juce::jmax(0, stream.read(bytes.getData(), wanted)));
    size_t size = got;

    if (stream.getTotalLength() > static_cast<juce::int64>(got))
    {
        // Cut at the limit: drop a UTF-8 sequence that the cut split, so the
        // rest still reads as UTF-8.
        const auto* data = static_cast<const juce::uint8*>(bytes.getData());
        size_t back = 0;
        while (size > 0 && back < 3 && (data[size - 1] & 0xC0) == 0x80)
        {
            --size;
            ++back;
        }
        if (size > 0 && data[size - 1] >= 0xC0)
            --size;
        else
            size += back;
    }

    // Read as the framework reads a text file, but with a strict check of the
    // UTF-8 form: a damaged sequence makes it Windows-1252 text, never
    // something a reader of UTF-8 could run past.
    return textFromBytes(bytes.getData(), size, OtherBytes::windows1252).value_or(juce::String());
}

TooltipStore::TooltipStore() : settingsPrefix(keys::general) {}

void TooltipStore::load(const juce::String& language, const juce::String& fallbackLanguage)
{
    entries.clear();

    const auto folder = tooltipFolder();
    if (folder == juce::File())
        return;

    auto file = folder.getChildFile("tooltips_" + language + ".txt");
    if (!file.existsAsFile())
    {
        file = folder.getChildFile("tooltips_" + fallbackLanguage + ".txt");
        if (!file.existsAsFile())
            return;
    }

    entries = parseTooltipText(readTooltipFile(file));
}

void TooltipStore::loadFromText(const juce::String& text)
{
    entries = parseTooltipText(text);
}

juce::String TooltipStore::lookup(int number) const
{
    if (!getBoolSetting(settingsPrefix, keys::showTooltips, defaults::showTooltips))
        return {};

    const auto found = entries.find(number);
    return found != entries.end() ? found->second : juce::String();
}

juce::String TooltipKey::text() const
{
    if (store == nullptr || firstNumber == 0)
        return {};
    return store->lookup(firstNumber);
}

TooltipDisplayComponent* findTooltipDisplay(juce::Component* component)
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* display = dynamic_cast<TooltipDisplayComponent*>(c))
            return display;
    return nullptr;
}

void showTooltip(juce::Component* component, const TooltipKey& key)
{
    if (!key.isSingle())
        return;

    const auto text = key.text();
    if (text.isEmpty())
        return;

    if (auto* display = findTooltipDisplay(component))
        display->displayTooltip(text);
}

void clearTooltip(juce::Component* component, const TooltipKey& key)
{
    if (!key.isSingle())
        return;

    if (auto* display = findTooltipDisplay(component))
        display->displayTooltip({});
}

juce::File tooltipFolder()
{
    const auto documents = userDocumentsFolder();
    if (documents == juce::File())
        return {};
    return documents.getChildFile(juce::String(folders::application) + "/Tooltips");
}
} // namespace varnel::tooltips
