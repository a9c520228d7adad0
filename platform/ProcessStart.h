#pragma once
// Starting another program (the relaunched program itself, a downloaded
// installer) that outlives this process. The arguments go to the program as
// they are: no shell reads them.

#include <filesystem>
#include <string>
#include <vector>

namespace varnel::platform
{
// Starts the program with the arguments and does not wait for it. False when
// it could not be started (no such file, not executable).
// Windows: the shell's default verb, so an installer that asks for elevation
// gets the system's prompt; each argument is quoted for the command line.
// Linux: the program itself with the argument list, in a session of its own.
bool startDetachedProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// The command-line text that passes the arguments unchanged to a Windows
// program that splits its command line the usual way (CommandLineToArgvW):
// each argument in double quotes, backslashes before a quote doubled.
std::wstring windowsCommandLineOf(const std::vector<std::wstring>& arguments);
} // namespace varnel::platform
