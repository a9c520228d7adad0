#pragma once
// The control pipe of the Windows build of the stand-in library, shared by the library and
// varnel-usb.exe: each process that loaded the library serves "\\.\pipe\varnel-standin-<process
// id>" with the commands of ControlCommands.h. A client writes one command line and reads the
// answer until the pipe closes.

#include <windows.h>

#include <string>

namespace varnel::standin
{

inline std::wstring controlPipeName(DWORD processId)
{
    return L"\\\\.\\pipe\\varnel-standin-" + std::to_wstring(processId);
}

} // namespace varnel::standin
