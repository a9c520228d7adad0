#pragma once
// The per-user folder of the stand-in's control sockets (shared by the library and varnel-usb).

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace varnel::standin
{

// $XDG_RUNTIME_DIR/varnel-standin, or /tmp/varnel-standin-<uid> without it. Created when
// missing; nothing when it cannot be created or is not private to this user.
inline std::optional<std::filesystem::path> controlSocketFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::filesystem::path folder =
        runtime != nullptr && *runtime != '\0'
            ? std::filesystem::path(runtime) / "varnel-standin"
            : std::filesystem::path("/tmp") / ("varnel-standin-" + std::to_string(::getuid()));
    ::mkdir(folder.c_str(), 0700);
    struct stat info
    {
    };
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()
        || (info.st_mode & 0077) != 0)
        return std::nullopt;
    return folder;
}

} // namespace varnel::standin
