// Windows: ShellExecuteW with the default verb; the arguments are quoted, never
// read by a command interpreter.
#include "platform/ProcessStart.h"

#include "platform/windows/WideText.h"

#include <windows.h>
#include <shellapi.h>

namespace varnel::platform
{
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
