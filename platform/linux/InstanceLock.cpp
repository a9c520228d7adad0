// Linux: an flock on a file in the user's home folder. flock belongs to the
// open file description, so two locks of one process exclude each other too,
// and the system releases it when the process ends in any way.
#include "platform/InstanceLock.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace varnel::platform
{
namespace
{
std::filesystem::path lockFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return std::filesystem::temp_directory_path();
}
} // namespace

struct InstanceLock::Handle
{
    int fd = -1;
};

InstanceLock::InstanceLock(std::string name) : lockName(std::move(name)) {}

InstanceLock::~InstanceLock()
{
    exit();
}

bool InstanceLock::tryEnter()
{
    if (handle)
        return true;
    const auto path = lockFolder() / ("." + lockName + ".lock");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(fd);
        return false;
    }
    handle = std::make_unique<Handle>(Handle{fd});
    return true;
}

void InstanceLock::exit()
{
    if (!handle)
        return;
    ::flock(handle->fd, LOCK_UN);
    ::close(handle->fd);
    handle.reset();
}

bool InstanceLock::isHeld() const
{
    return handle != nullptr;
}
} // namespace varnel::platform
