/*
 * Lists processes from one Toolhelp snapshot and ends them by id through the Windows API.
 */
#include "ToolhelpProcessTable.h"

#include <windows.h>
#include <tlhelp32.h>

namespace procstop
{

ProcessId ToolhelpProcessTable::currentProcessId() const
{
    return GetCurrentProcessId();
}

std::vector<ProcessEntry> ToolhelpProcessTable::snapshot()
{
    std::vector<ProcessEntry> processes;
    // A failed snapshot yields the empty list the interface promises.
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPALL, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return processes;

    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    // When the snapshot holds no process, Process32FirstW fails and the loop never runs.
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        processes.push_back({entry.th32ProcessID, entry.th32ParentProcessID, entry.szExeFile});

    CloseHandle(snapshot);
    return processes;
}

void ToolhelpProcessTable::terminate(ProcessId id)
{
    const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, id);
    // A process that is gone or cannot be opened is skipped silently.
    if (!process)
        return;
    TerminateProcess(process, 9);
    CloseHandle(process);
}

} // namespace procstop
