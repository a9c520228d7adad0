#pragma once
// Registry look-up of the default value of a key below HKEY_CLASSES_ROOT.
//
// Windows: the system registry (a REG_SZ or REG_EXPAND_SZ default value).
// Linux: a small text file stands in for the registry. It is found at the path in the
// environment variable VARNEL_REGISTRY_FILE or, when that is unset, as "varnel-registry.txt"
// in the running program's folder or the nearest folder above it (the build writes one into
// the build folder, so every program built there finds the stand-in driver library).
// Format: "[HKEY_CLASSES_ROOT\<key>]" section lines followed by "@=<value>" lines for the
// default value; key names compare case-insensitively; "#" or ";" start comment lines.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace varnel::platform
{

// The default value of HKEY_CLASSES_ROOT\<subKey>, or nothing when the key or its default
// value does not exist. subKey uses backslashes, e.g. L"CLSID\\{...}\\InprocServer32".
std::optional<std::wstring> readClassesRootDefaultValue(std::wstring_view subKey);

#if !defined(_WIN32)
// The stand-in registry file that readClassesRootDefaultValue reads, or nothing.
std::optional<std::filesystem::path> findStandinRegistryFile();
#endif

} // namespace varnel::platform
