#pragma once
// Conversion of the driver's and the system's 16-bit texts to plain single-byte text.

#include <cstddef>
#include <string>
#include <string_view>

namespace VRN
{

// Characters up to the first NUL but at most maxChars; every character outside 1..127
// becomes a question mark.
std::string descriptorToAscii(std::u16string_view text, std::size_t maxChars);
std::string descriptorToAscii(std::wstring_view text, std::size_t maxChars);

} // namespace VRN
