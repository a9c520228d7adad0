// Windows: the shell's special folders and the user's locale.
#include "platform/SystemFolders.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shlobj.h>

namespace varnel::platform
{
namespace
{
std::filesystem::path specialFolder(int csidl)
{
    // SHGetSpecialFolderPathW expects at least MAX_PATH characters. A failed call gives an empty
    // path.
    wchar_t buffer[MAX_PATH + 1] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE))
        return {};
    return std::filesystem::path(buffer);
}
} // namespace

std::filesystem::path userDocumentsFolder()
{
    // A non-empty folder from userDocumentsFolderForTests takes precedence over the shell's
    // folder.
    if (auto folder = userDocumentsFolderForTests(); !folder.empty())
        return folder;
    return specialFolder(CSIDL_PERSONAL);
}

std::filesystem::path publicDocumentsFolder()
{
    return specialFolder(CSIDL_COMMON_DOCUMENTS);
}

std::string userInterfaceLanguage()
{
    wchar_t buffer[LOCALE_NAME_MAX_LENGTH] = {};
    // LOCALE_SISO639LANGNAME asks for the ISO 639 language code. The returned length counts the
    // terminating zero, and 0 on failure leaves the name empty.
    const int length = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, buffer,
                                        static_cast<int>(sizeof(buffer) / sizeof(buffer[0])));
    std::string name;
    // Each UTF-16 unit outside ASCII becomes '?', so the narrow name holds only ASCII.
    for (int i = 0; i < length && buffer[i] != L'\0'; ++i)
        name += buffer[i] < 0x80 ? static_cast<char>(buffer[i]) : '?';

    // An empty result from languageOfLocaleName falls back to "en".
    if (auto language = languageOfLocaleName(name); !language.empty())
        return language;
    return "en";
}
} // namespace varnel::platform
