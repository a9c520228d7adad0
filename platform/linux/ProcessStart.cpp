// Linux: posix_spawn with an argument vector, so no shell interprets anything.
#include "platform/ProcessStart.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace varnel::platform
{
bool startDetachedProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error) || ::access(program.c_str(), X_OK) != 0)
        return false;

    const std::string path = program.string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0)
        return false;
    // A session of its own, so that the end of this process does not end it.
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const int result = ::posix_spawn(&child, path.c_str(), nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    if (result != 0)
        return false;
    // Collect the child if it has already ended; otherwise the system does at our exit.
    ::waitpid(child, nullptr, WNOHANG);
    return true;
}
} // namespace varnel::platform
