#pragma once
// Helpers of the Windows platform tests: registry keys that exist for one test, and text
// conversion for messages.

#include <windows.h>

#include <stdexcept>
#include <string>

namespace varnel::wintest
{

// A key below HKEY_CLASSES_ROOT created for the lifetime of the object; deleted with
// everything below it (and its parent key, when that is left empty) afterwards.
class ScopedClassesRootKey
{
public:
    explicit ScopedClassesRootKey(std::wstring subKey) : path(std::move(subKey))
    {
        if (::RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr)
            != ERROR_SUCCESS)
            throw std::runtime_error("cannot create a test key below HKEY_CLASSES_ROOT");
    }

    ~ScopedClassesRootKey()
    {
        ::RegCloseKey(key);
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
        ::RegDeleteKeyW(HKEY_CLASSES_ROOT, path.c_str());
        if (const auto slash = path.rfind(L'\\'); slash != std::wstring::npos)
            ::RegDeleteKeyW(HKEY_CLASSES_ROOT, path.substr(0, slash).c_str()); // only when empty
    }

    ScopedClassesRootKey(const ScopedClassesRootKey&) = delete;
    ScopedClassesRootKey& operator=(const ScopedClassesRootKey&) = delete;

    void setDefault(DWORD type, const std::wstring& value) { setNamedOfType(nullptr, type, value); }
    void setNamed(const wchar_t* name, const std::wstring& value) { setNamedOfType(name, REG_SZ, value); }

    void setDefaultDword(DWORD value)
    {
        ::RegSetValueExW(key, nullptr, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }

private:
    void setNamedOfType(const wchar_t* name, DWORD type, const std::wstring& value)
    {
        ::RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }

    std::wstring path;
    HKEY key = nullptr;
};

inline std::string narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
        out.push_back(c > 0 && c < 128 ? static_cast<char>(c) : '?');
    return out;
}

} // namespace varnel::wintest
