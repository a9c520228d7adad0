// Linux: the XDG user folders and the POSIX locale variables.
#include "platform/SystemFolders.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace varnel::platform
{
namespace
{
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::filesystem::path homeFolder()
{
    if (auto home = environment("HOME"); !home.empty())
        return home;

    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;

    return {};
}

// Reads one entry of the user-dirs.dirs file that xdg-user-dirs maintains:
//   XDG_DOCUMENTS_DIR="$HOME/Documents"
// Values are either "$HOME/..." or absolute paths; anything else is ignored.
std::filesystem::path xdgUserFolder(const std::string& variable, const std::filesystem::path& home)
{
    std::filesystem::path configHome = environment("XDG_CONFIG_HOME");
    if (configHome.empty() || configHome.is_relative())
        configHome = home / ".config";

    std::ifstream file(configHome / "user-dirs.dirs");
    std::string line;
    std::filesystem::path found;
    while (std::getline(file, line))
    {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        if (line.compare(start, variable.size() + 1, variable + "=") != 0)
            continue;

        std::string value = line.substr(start + variable.size() + 1);
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);

        static const std::string homePrefix = "$HOME";
        if (value.compare(0, homePrefix.size(), homePrefix) == 0)
        {
            const std::string rest = value.substr(homePrefix.size());
            if (!rest.empty() && rest.front() != '/')
                continue;
            found = home.empty() ? std::filesystem::path() : std::filesystem::path(home.string() + rest);
        }
        else if (!value.empty() && value.front() == '/')
        {
            found = value;
        }
        // the last valid line wins, as in the shell that sources the file
    }
    return found.lexically_normal();
}

std::filesystem::path userFolder(const char* variable, const char* defaultName)
{
    const auto home = homeFolder();
    if (auto folder = xdgUserFolder(variable, home); !folder.empty())
        return folder;
    if (home.empty())
        return {};
    return home / defaultName;
}

bool isNeutralLocale(const std::string& name)
{
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}
} // namespace

std::filesystem::path userDocumentsFolder()
{
    if (auto folder = userDocumentsFolderForTests(); !folder.empty())
        return folder;
    return userFolder("XDG_DOCUMENTS_DIR", "Documents");
}

std::filesystem::path publicDocumentsFolder()
{
    return userFolder("XDG_PUBLICSHARE_DIR", "Public");
}

std::string userInterfaceLanguage()
{
    // The locale of messages, in the order of precedence of the C library.
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        locale = environment(name);
        if (!locale.empty())
            break;
    }

    // LANGUAGE lists preferred languages for messages; gettext honours it
    // only when a real locale is set.
    if (!isNeutralLocale(locale))
    {
        const std::string preferred = environment("LANGUAGE");
        const std::string first = preferred.substr(0, preferred.find(':'));
        if (auto language = languageOfLocaleName(first); !language.empty())
            return language;
    }

    if (auto language = languageOfLocaleName(locale); !language.empty() && !isNeutralLocale(locale))
        return language;
    return "en";
}
} // namespace varnel::platform
