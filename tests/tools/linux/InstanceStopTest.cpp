/*
 * Checks procstop::stopInstances against a fake process table that hands out a fixed snapshot and
 * the tool's own id, and records each terminate call instead of ending anything. The shared
 * scenarios are laid out as a process tree, and the ids they expect are compared in call order.
 * Further tests cover snapshot order, the case-sensitive name rule, which parent is spared, a
 * missing own entry and an empty snapshot.
 */
#include "InstanceStop.h"
#include "tools/ToolCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

using procstop::ProcessEntry;
using procstop::ProcessId;

// Widens each byte to one wide character, so only ASCII names come through unchanged.
std::wstring wide(const std::string& text)
{
    return {text.begin(), text.end()};
}

class FakeProcessTable : public procstop::ProcessTable
{
public:
    FakeProcessTable(ProcessId self, std::vector<ProcessEntry> processes) : self(self), processes(std::move(processes))
    {
    }

    ProcessId currentProcessId() const override { return self; }
    std::vector<ProcessEntry> snapshot() override { return processes; }
    // Only records the id; the tests compare these lists in the order of the calls.
    void terminate(ProcessId id) override { terminated.push_back(id); }

    ProcessId self;
    std::vector<ProcessEntry> processes;
    std::vector<ProcessId> terminated;
};

// The shared scenarios, laid out as a process tree: the test runner (1) starts the
// running processes and either the tool or its caller, which then starts the tool.
TEST(InstanceStop, SharedScenariosEndExactlyTheInstances)
{
    for (const varnel::testing::ProcstopScenario& scenario : varnel::testing::ProcstopScenarios)
    {
        // Id 1 with parent 0 is the test runner. Running processes get ids from 100 in table
        // order, so the second scenario expects 100, 102, 103 and 104.
        std::vector<ProcessEntry> processes = {{1, 0, L"tools_namespace_tests"}};
        std::vector<ProcessId> expected;
        ProcessId next = 100;
        for (const varnel::testing::TestProcess& p : scenario.running)
        {
            processes.push_back({next, 1, wide(p.name)});
            if (p.expectedEnded)
                expected.push_back(next);
            ++next;
        }
        // A caller takes the next id after the running processes and becomes the tool's parent;
        // without one, the runner is the parent.
        ProcessId toolParent = 1;
        if (!scenario.callerName.empty())
        {
            toolParent = next++;
            processes.push_back({toolParent, 1, wide(scenario.callerName)});
        }
        const ProcessId tool = next++;
        processes.push_back({tool, toolParent, wide(scenario.toolName)});

        // The tool's id is the table's current process; no scenario lists the tool or its caller
        // among the processes to end.
        FakeProcessTable table(tool, processes);
        procstop::stopInstances(table);
        EXPECT_EQ(table.terminated, expected) << scenario.title;
    }
}

TEST(InstanceStop, EndsInSnapshotOrderWhateverTheIds)
{
    FakeProcessTable table(50, {{900, 4, L"VARNEL KORVANE.exe"},
                                {50, 4, L"procstop.exe"},
                                {12, 4, L"VARNEL KORVANE.exe"},
                                {300, 12, L"VARNEL KORVANE Updater.exe"}});
    procstop::stopInstances(table);
    // The ids come out in snapshot order (900, 12, 300), not sorted.
    EXPECT_EQ(table.terminated, (std::vector<ProcessId>{900, 12, 300}));
}

TEST(InstanceStop, NameRuleIsCaseSensitiveSubstring)
{
    const std::vector<std::pair<std::wstring, bool>> names = {
        {L"VARNEL KORVANE.exe", true},   {L"VARNEL KORVANE", true},
        {L"xVARNEL KORVANEx.exe", true}, {L"VARNEL KORVANE Setup 5.2.1.exe", true},
        {L"varnel korvane.exe", false},  {L"VARNEL korvane.exe", false},
        {L"VARNEL_KORVANE.exe", false},  {L"VARNELKORVANE.exe", false},
        {L"VARNEL KORVAN.exe", false},   {L"", false},
    };
    for (const auto& [name, ended] : names)
    {
        FakeProcessTable table(1, {{1, 0, L"procstop.exe"}, {2, 0, name}});
        procstop::stopInstances(table);
        EXPECT_EQ(table.terminated == std::vector<ProcessId>{2}, ended) << std::string(name.begin(), name.end());
    }
}

TEST(InstanceStop, OnlyTheDirectParentIsSpared)
{
    // installer (10) -> setup helper (20) -> procstop (30); all named like the program but the tool.
    FakeProcessTable table(30, {{10, 1, L"VARNEL KORVANE Installer.exe"},
                                {20, 10, L"VARNEL KORVANE Setup.exe"},
                                {30, 20, L"procstop.exe"},
                                {40, 20, L"VARNEL KORVANE.exe"}});
    procstop::stopInstances(table);
    // The grandparent 10 is ended although it is named like the program; only 20, the tool's
    // direct parent, is spared.
    EXPECT_EQ(table.terminated, (std::vector<ProcessId>{10, 40}));
}

TEST(InstanceStop, WithoutOwnEntryOnlyTheToolIsSpared)
{
    FakeProcessTable table(30, {{20, 1, L"VARNEL KORVANE Setup.exe"}, {40, 20, L"VARNEL KORVANE.exe"}});
    procstop::stopInstances(table);
    // The tool 30 has no entry of its own, so its parent cannot be found and setup 20 is ended
    // too.
    EXPECT_EQ(table.terminated, (std::vector<ProcessId>{20, 40}));
}

TEST(InstanceStop, EmptySnapshotEndsNothing)
{
    FakeProcessTable table(30, {});
    procstop::stopInstances(table);
    EXPECT_TRUE(table.terminated.empty());
}

} // namespace
