/*
 * Takes the leading ASCII letters of a locale name, lower-cased, and accepts them only as a two-
 * or three-letter language.
 */
#include "platform/SystemFolders.h"

namespace varnel::platform
{
std::string languageOfLocaleName(const std::string& localeName)
{
    std::string language;
    std::size_t i = 0;
    for (; i < localeName.size(); ++i)
    {
        const char c = localeName[i];
        if (c >= 'A' && c <= 'Z')
            language += static_cast<char>(c - 'A' + 'a');
        else if (c >= 'a' && c <= 'z')
            language += c;
        else
            break;
    }

    // The letters must end the name or stop at a separator: "pt-BR" gives "pt", while "C" (too
    // short) and "POSIX" (too long) give empty.
    const bool endsCleanly = i == localeName.size() || localeName[i] == '_' || localeName[i] == '-'
                             || localeName[i] == '.' || localeName[i] == '@';
    if (!endsCleanly || language.size() < 2 || language.size() > 3)
        return {};
    return language;
}
} // namespace varnel::platform
