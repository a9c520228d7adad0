// Linux: the kernel's link to the running executable.
#include "platform/ProgramPath.h"

namespace varnel::platform
{
std::filesystem::path runningProgramFile()
{
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}
} // namespace varnel::platform
