// The control path of the Windows build of the stand-in library: the control socket's commands
// over a named pipe of this process (ControlPipe.h), one client at a time, local clients only.
#include "platform/standin/ControlCommands.h"
#include "platform/standin/ControlServer.h"
#include "platform/standin/windows/ControlPipe.h"

#include <string>
#include <thread>

namespace varnel::standin
{
namespace
{

std::string readCommandLine(HANDLE pipe)
{
    std::string line;
    char buffer[512];
    DWORD read = 0;
    while (line.size() < 4096 && line.find('\n') == std::string::npos
           && ::ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0)
        line.append(buffer, read);
    return line.substr(0, line.find('\n'));
}

void writeAnswer(HANDLE pipe, const std::string& answer)
{
    std::size_t sent = 0;
    DWORD written = 0;
    while (sent < answer.size()
           && ::WriteFile(pipe, answer.data() + sent, static_cast<DWORD>(answer.size() - sent), &written, nullptr)
           && written > 0)
        sent += written;
    ::FlushFileBuffers(pipe); // disconnecting drops what the client has not read yet
}

void serve(IStandinBus& bus, HANDLE pipe)
{
    for (;;)
    {
        if (::ConnectNamedPipe(pipe, nullptr) || ::GetLastError() == ERROR_PIPE_CONNECTED)
            writeAnswer(pipe, runControlCommand(bus, readCommandLine(pipe)));
        if (!::DisconnectNamedPipe(pipe))
            return;
    }
}

} // namespace

void startControlServer(IStandinBus& bus)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    const HANDLE pipe = ::CreateNamedPipeW(
        controlPipeName(::GetCurrentProcessId()).c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 4096, 4096, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE)
        return;
    // The serving thread runs code of this library until the process ends: it stays loaded.
    HMODULE self = nullptr;
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                              reinterpret_cast<LPCWSTR>(&startControlServer), &self))
    {
        ::CloseHandle(pipe);
        return;
    }
    std::thread(serve, std::ref(bus), pipe).detach();
}

} // namespace varnel::standin
