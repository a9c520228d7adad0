// Windows: the module file name of the process's executable.
#include "platform/ProgramPath.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace varnel::platform
{
std::filesystem::path runningProgramFile()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        // A length equal to the buffer size means the path was cut, so the buffer doubles from 260
        // through 520 and so on up to 33280, where the size limit ends with an empty path. A
        // length of 0 is a failure.
        if (length < buffer.size())
            return std::filesystem::path(buffer.substr(0, length));
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}
} // namespace varnel::platform
