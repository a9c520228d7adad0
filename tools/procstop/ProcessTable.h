#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace procstop
{

using ProcessId = std::uint32_t;

struct ProcessEntry
{
    ProcessId id = 0;
    ProcessId parentId = 0;
    std::wstring executableName; // file name only, no folder
};

// What the tool needs of the operating system: the running processes and a way to end one.
class ProcessTable
{
public:
    virtual ~ProcessTable() = default;

    virtual ProcessId currentProcessId() const = 0;

    // The processes running now, in the system's order; empty when none can be listed.
    virtual std::vector<ProcessEntry> snapshot() = 0;

    // Ends the process with exit code 9, without waiting for it. Failures are ignored.
    virtual void terminate(ProcessId id) = 0;
};

} // namespace procstop
