// Windows: the system registry through RegOpenKeyExW and RegQueryValueExW.
#include "platform/Registry.h"

#include <windows.h>

#include <vector>

namespace varnel::platform
{
namespace
{
// Values are read into a buffer of MAX_PATH characters: the longest accepted value has
// MAX_PATH - 1 characters and its terminating zero. Longer values are not read.
constexpr DWORD kValueChars = MAX_PATH;

class OpenKey
{
public:
    explicit OpenKey(const std::wstring& subKey)
    {
        if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            key = nullptr;
    }
    ~OpenKey()
    {
        if (key != nullptr)
            ::RegCloseKey(key);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    HKEY get() const noexcept { return key; }

private:
    HKEY key = nullptr;
};

std::optional<std::wstring> expandEnvironmentStrings(const std::wstring& text)
{
    const DWORD needed = ::ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (needed == 0)
        return std::nullopt;
    std::vector<wchar_t> expanded(needed, L'\0');
    if (::ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed) == 0)
        return std::nullopt;
    return std::wstring(expanded.data());
}
} // namespace

std::optional<std::wstring> readClassesRootDefaultValue(std::wstring_view subKey)
{
    const OpenKey key{std::wstring(subKey)};
    if (key.get() == nullptr)
        return std::nullopt;

    // One character more than can be accepted: the registry does not promise a terminating
    // zero, so one is always there after the bytes read.
    wchar_t value[kValueChars + 1] = {};
    DWORD type = REG_NONE;
    DWORD bytes = kValueChars * sizeof(wchar_t);
    if (::RegQueryValueExW(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return std::nullopt;

    std::wstring text(value, bytes / sizeof(wchar_t));
    if (const auto end = text.find(L'\0'); end != std::wstring::npos)
        text.resize(end);
    if (text.size() >= kValueChars)
        return std::nullopt;
    if (type == REG_EXPAND_SZ)
        return expandEnvironmentStrings(text);
    return text;
}

} // namespace varnel::platform
