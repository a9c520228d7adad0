/*
 * Whether a path names a regular file; any filesystem error reads as false instead of throwing.
 */
#include "platform/FileExists.h"

#include <system_error>

namespace varnel::platform
{

bool fileExists(const std::filesystem::path& path) noexcept
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace varnel::platform
