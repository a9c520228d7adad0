/*
 * Takes one snapshot, finds the tool's own entry to learn its parent, then ends every other
 * matching process.
 */
#include "InstanceStop.h"

#include <algorithm>

namespace procstop
{

void stopInstances(ProcessTable& table)
{
    const std::vector<ProcessEntry> processes = table.snapshot();
    const ProcessId self = table.currentProcessId();
    const auto ownEntry =
        std::find_if(processes.begin(), processes.end(), [self](const ProcessEntry& p) { return p.id == self; });
    // If the tool's own entry is missing, parent falls back to self and only the tool is spared.
    const ProcessId parent = ownEntry != processes.end() ? ownEntry->parentId : self;

    for (const ProcessEntry& process : processes)
    {
        if (process.id == self || process.id == parent)
            continue;
        if (process.executableName.find(InstanceName) != std::wstring::npos)
            table.terminate(process.id);
    }
}

} // namespace procstop
