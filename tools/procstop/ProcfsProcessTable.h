#pragma once

#include "ProcessTable.h"

#include <filesystem>

namespace procstop
{

// Processes listed in /proc, ended with SIGKILL (signal 9).
class ProcfsProcessTable final : public ProcessTable
{
public:
    explicit ProcfsProcessTable(std::filesystem::path procDir = "/proc");

    ProcessId currentProcessId() const override;
    std::vector<ProcessEntry> snapshot() override;
    void terminate(ProcessId id) override;

private:
    std::filesystem::path procDir;
};

} // namespace procstop
