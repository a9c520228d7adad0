#pragma once
// The file of the running program, for starting it again.

#include <filesystem>

namespace varnel::platform
{
// The absolute path of the running program's executable; empty when the
// system cannot tell.
std::filesystem::path runningProgramFile();
} // namespace varnel::platform
