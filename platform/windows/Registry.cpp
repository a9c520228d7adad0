#include "platform/Registry.h"

#include <windows.h>

#include <vector>

namespace varnel::platform
{

std::optional<std::wstring> readClassesRootDefaultValue(std::wstring_view subKey)
{
    const std::wstring key(subKey);
    DWORD bytes = 0;
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ, nullptr,
                       nullptr, &bytes)
        != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<wchar_t> value(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ, nullptr,
                       value.data(), &bytes)
        != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value.data());
}

} // namespace varnel::platform
