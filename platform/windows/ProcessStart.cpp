// Windows: ShellExecuteW with the default verb; the arguments are quoted, never
// read by a command interpreter.
#include "platform/ProcessStart.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

namespace varnel::platform
{
namespace
{
std::wstring widen(const std::string& text)
{
    if (text.empty())
        return {};
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}
} // namespace

bool startDetachedProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error))
        return false;
    std::vector<std::wstring> wide;
    for (const auto& argument : arguments)
        wide.push_back(widen(argument));
    const std::wstring parameters = windowsCommandLineOf(wide);
    const auto result = ::ShellExecuteW(nullptr, nullptr, program.wstring().c_str(),
                                        parameters.empty() ? nullptr : parameters.c_str(), nullptr, SW_SHOWDEFAULT);
    // Values above 32 mean success.
    return reinterpret_cast<INT_PTR>(result) > 32;
}
} // namespace varnel::platform
