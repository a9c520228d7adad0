/*
 * Decides whether raw bytes are text and decodes them. textFromBytes takes UTF-16 behind its
 * byte-order mark, else strict UTF-8 checked by isUtf8Text, else Windows-1252 or nothing.
 * readUserTextFile wraps it in a size limit.
 */
#include "app/UserTextFile.h"

#include <limits>
#include <vector>

namespace varnel
{
namespace
{
bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Windows-1252: Latin-1 but for the printable characters at 0x80 to 0x9F.
juce::String windows1252Text(const unsigned char* bytes, std::size_t size)
{
    static constexpr juce::juce_wchar upper[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                                   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::vector<juce::juce_wchar> characters;
    characters.reserve(size + 1);
    // A NUL byte ends the text; the zero pushed after the loop ends the UTF-32 data that the
    // string is built from.
    for (std::size_t i = 0; i < size && bytes[i] != 0; ++i)
        characters.push_back(bytes[i] >= 0x80 && bytes[i] < 0xA0 ? upper[bytes[i] - 0x80] : bytes[i]);
    characters.push_back(0);
    return juce::String(juce::CharPointer_UTF32(characters.data()));
}
} // namespace

bool isUtf8Text(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    while (i < size)
    {
        const unsigned char lead = bytes[i];
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char lowest = 0x80, highest = 0xBF; // allowed range of the second byte
        // Leads 0x80 to 0xC1 fall to the refusal below: 0x80 to 0xBF are continuation bytes, and
        // 0xC0 and 0xC1 could only start overlong two-byte forms.
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            if (lead == 0xE0)
                lowest = 0xA0; // no overlong form
            else if (lead == 0xED)
                highest = 0x9F; // no surrogate
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            if (lead == 0xF0)
                lowest = 0x90; // no overlong form
            else if (lead == 0xF4)
                highest = 0x8F; // nothing above U+10FFFF
        }
        else
            return false;

        // Here i < size holds, so the subtraction cannot wrap and no byte past size is read below.
        if (size - i < length)
            return false; // cut off at the end
        // Only the second byte has a narrowed range; later ones need only be continuation bytes.
        // Example: E0 9F 80 fails, as 0x9F is below 0xA0 and would give an overlong form of
        // U+07C0.
        if (bytes[i + 1] < lowest || bytes[i + 1] > highest)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if (!isContinuation(bytes[i + k]))
                return false;
        i += length;
    }
    return true;
}

std::optional<juce::String> textFromBytes(const void* data, std::size_t size, OtherBytes otherBytes)
{
    const auto* bytes = static_cast<const char*>(data);
    // The length must fit the int that the framework's string calls take.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    // The UTF-16 mark is tested first, and the whole data, mark included, goes to the framework's
    // decoder.
    if (size >= 2
        && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian(bytes)
            || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian(bytes)))
        return juce::String::createStringFromData(data, static_cast<int>(size));

    std::size_t start = 0;
    // The UTF-8 mark is skipped, so both the check and the decoded text start after it.
    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark(bytes))
        start = 3;
    if (isUtf8Text(bytes + start, size - start))
        return juce::String::fromUTF8(bytes + start, static_cast<int>(size - start));
    if (otherBytes == OtherBytes::windows1252)
        return windows1252Text(reinterpret_cast<const unsigned char*>(bytes), size);
    return std::nullopt;
}

std::optional<juce::String> readUserTextFile(const juce::File& file, juce::int64 maximumBytes, OtherBytes otherBytes)
{
    if (!file.existsAsFile() || file.getSize() > maximumBytes)
        return std::nullopt;
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return std::nullopt;
    // Read up to one byte past the limit: a file that grew meanwhile is refused too.
    juce::MemoryBlock bytes;
    const auto read = stream.readIntoMemoryBlock(bytes, maximumBytes + 1);
    if (static_cast<juce::int64>(read) > maximumBytes)
        return std::nullopt;
    return textFromBytes(bytes.getData(), bytes.getSize(), otherBytes);
}
} // namespace varnel
