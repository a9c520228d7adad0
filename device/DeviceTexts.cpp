/*
 * Narrows driver and system texts to single-byte ASCII through one template shared by the char16_t
 * and wide overloads.
 */
#include "device/DeviceTexts.h"

#include <cstdint>

namespace VRN
{

namespace
{
template <typename Char>
std::string toAscii(std::basic_string_view<Char> text, std::size_t maxChars)
{
    std::string result;
    for (std::size_t i = 0; i < text.size() && i < maxChars; ++i)
    {
        const auto code = static_cast<std::uint32_t>(text[i]);
        if (code == 0)
            break;
        // In a char16_t text, a character outside the basic plane gives two question marks, one
        // per surrogate unit.
        result.push_back(code <= 127 ? static_cast<char>(code) : '?');
    }
    return result;
}
} // namespace

std::string descriptorToAscii(std::u16string_view text, std::size_t maxChars)
{
    return toAscii(text, maxChars);
}

std::string descriptorToAscii(std::wstring_view text, std::size_t maxChars)
{
    return toAscii(text, maxChars);
}

} // namespace VRN
