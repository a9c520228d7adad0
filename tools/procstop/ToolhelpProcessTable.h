#pragma once

#include "ProcessTable.h"

namespace procstop
{

// Processes from a Toolhelp snapshot, ended with TerminateProcess.
class ToolhelpProcessTable final : public ProcessTable
{
public:
    ProcessId currentProcessId() const override;
    std::vector<ProcessEntry> snapshot() override;
    void terminate(ProcessId id) override;
};

} // namespace procstop
