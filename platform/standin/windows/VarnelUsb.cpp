// varnel-usb.exe: the Windows build of the varnel-usb tool. It plugs, unplugs and changes
// emulated devices in a running program that loaded the stand-in library, through that
// process's control pipe, and prints the answer.
//
//   varnel-usb [--pid PID] COMMAND [ARGUMENTS...]     ("varnel-usb help" lists the commands)
//
// Without --pid the command goes to the only running process with a control pipe. Exit code:
// 0 for an "ok" answer, 1 for an error answer, 2 when no program was reached.

#include "platform/standin/windows/ControlPipe.h"

#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The pipe of that process, or INVALID_HANDLE_VALUE when it serves none. Waits while another
// client is being served.
HANDLE connectTo(DWORD processId)
{
    const auto name = varnel::standin::controlPipeName(processId);
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        const HANDLE pipe =
            ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_PIPE_BUSY)
            return pipe;
        ::WaitNamedPipeW(name.c_str(), 1000);
    }
    return INVALID_HANDLE_VALUE;
}

struct Program
{
    DWORD processId;
    std::string name;
    HANDLE pipe;
};

std::vector<Program> programsWithPipes()
{
    std::vector<Program> found;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot, &entry); more; more = ::Process32Next(snapshot, &entry))
        if (entry.th32ProcessID != ::GetCurrentProcessId())
            if (const HANDLE pipe = connectTo(entry.th32ProcessID); pipe != INVALID_HANDLE_VALUE)
                found.push_back({entry.th32ProcessID, entry.szExeFile, pipe});
    ::CloseHandle(snapshot);
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    const char* pid = nullptr;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--pid") == 0)
    {
        pid = argv[2];
        first = 3;
    }
    std::string command;
    for (int i = first; i < argc; ++i)
        command += std::string(i > first ? " " : "") + argv[i];
    if (command.empty())
        command = "help";

    HANDLE pipe = INVALID_HANDLE_VALUE;
    if (pid != nullptr)
    {
        pipe = connectTo(static_cast<DWORD>(std::strtoul(pid, nullptr, 10)));
        if (pipe == INVALID_HANDLE_VALUE)
        {
            std::fprintf(stderr, "varnel-usb: cannot reach process %s\n", pid);
            return 2;
        }
    }
    else
    {
        const auto live = programsWithPipes();
        if (live.size() != 1)
        {
            for (const auto& program : live)
            {
                std::fprintf(stderr, "  --pid %lu  (%s)\n", static_cast<unsigned long>(program.processId),
                             program.name.c_str());
                ::CloseHandle(program.pipe);
            }
            std::fprintf(stderr, live.empty() ? "varnel-usb: no running program with the stand-in driver\n"
                                              : "varnel-usb: several programs run; choose one with --pid\n");
            return 2;
        }
        pipe = live.front().pipe;
    }

    command += "\n";
    DWORD written = 0;
    if (!::WriteFile(pipe, command.data(), static_cast<DWORD>(command.size()), &written, nullptr)
        || written != command.size())
        return 2;
    std::string answer;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0)
        answer.append(buffer, read);
    ::CloseHandle(pipe);
    std::fputs(answer.c_str(), stdout);
    return answer.rfind("ok", 0) == 0 ? 0 : 1;
}
