#include "platform/ProcessStart.h"

namespace varnel::platform
{
std::wstring windowsCommandLineOf(const std::vector<std::wstring>& arguments)
{
    std::wstring line;
    for (const auto& argument : arguments)
    {
        if (!line.empty())
            line += L' ';
        line += L'"';
        std::size_t backslashes = 0;
        for (const wchar_t c : argument)
        {
            if (c == L'\\')
            {
                ++backslashes;
                continue;
            }
            // Backslashes before a quote are doubled, and the quote escaped.
            line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
            backslashes = 0;
            line += c;
        }
        // Backslashes before the closing quote are doubled.
        line.append(backslashes * 2, L'\\');
        line += L'"';
    }
    return line;
}
} // namespace varnel::platform
