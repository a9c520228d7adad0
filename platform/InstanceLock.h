#pragma once
// A named lock that at most one process holds at a time: the single-instance
// lock of the main program.
//
// Windows: a named mutex in the global namespace ("Global\<name>", or the
// session's "Local\<name>" where the global one may not be created).
// Linux: an exclusive flock on the file ".<name>.lock" in the user's home
// folder (HOME), so instances of one user exclude each other.

#include <memory>
#include <string>

namespace varnel::platform
{
class InstanceLock
{
public:
    explicit InstanceLock(std::string name);
    ~InstanceLock(); // releases the lock when held
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock without waiting; true when this object holds it afterwards.
    bool tryEnter();
    // Releases the lock when this object holds it.
    void exit();
    bool isHeld() const;

    const std::string& name() const { return lockName; }

private:
    struct Handle;
    std::string lockName;
    std::unique_ptr<Handle> handle;
};
} // namespace varnel::platform
