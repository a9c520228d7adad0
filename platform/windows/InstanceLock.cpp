// Windows: a named mutex, owned by the thread that took it.
#include "platform/InstanceLock.h"

#include "platform/windows/WideText.h"

#include <windows.h>

namespace varnel::platform
{
struct InstanceLock::Handle
{
    HANDLE mutex = nullptr;
};

InstanceLock::InstanceLock(std::string name) : lockName(std::move(name)) {}

InstanceLock::~InstanceLock()
{
    exit();
}

// A second call while the mutex is held returns true without creating another handle.
bool InstanceLock::tryEnter()
{
    if (handle)
        return true;
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, (L"Global\\" + widen(lockName)).c_str());
    if (mutex == nullptr && ::GetLastError() == ERROR_ACCESS_DENIED)
        mutex = ::CreateMutexW(nullptr, FALSE, (L"Local\\" + widen(lockName)).c_str());
    if (mutex == nullptr)
        return false;
    // A zero timeout makes this a poll. WAIT_ABANDONED means the previous owner ended while
    // holding the mutex, and ownership still passes to this thread.
    const DWORD result = ::WaitForSingleObject(mutex, 0);
    if (result != WAIT_OBJECT_0 && result != WAIT_ABANDONED)
    {
        ::CloseHandle(mutex);
        return false;
    }
    handle = std::make_unique<Handle>(Handle{mutex});
    return true;
}

void InstanceLock::exit()
{
    if (!handle)
        return;
    ::ReleaseMutex(handle->mutex);
    ::CloseHandle(handle->mutex);
    handle.reset();
}

bool InstanceLock::isHeld() const
{
    return handle != nullptr;
}
} // namespace varnel::platform
