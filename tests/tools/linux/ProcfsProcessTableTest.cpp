/*
 * Checks ProcfsProcessTable against a throw-away /proc tree and against the real /proc. FakeProc
 * makes a temporary folder with mkdtemp and deletes it, with everything in it, on destruction. Its
 * add writes one entry's stat, comm and, when given, exe symlink. Each test lays out exactly the
 * entries it needs, then builds a table over the folder and calls snapshot.
 */
#include "ProcfsProcessTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// A stand-in for /proc in a temporary folder.
class FakeProc
{
public:
    FakeProc()
    {
        std::string pattern = (fs::temp_directory_path() / "procstop-proc-XXXXXX").string();
        // mkdtemp fills in the XXXXXX of the pattern in place, which is why pattern is a mutable
        // string.
        root = ::mkdtemp(pattern.data());
    }
    ~FakeProc() { fs::remove_all(root); }

    // exeTarget empty: the executable link is missing (as for kernel threads).
    void add(const std::string& id, const std::string& stat, const std::string& exeTarget, const std::string& comm)
    {
        const fs::path dir = root / id;
        fs::create_directories(dir);
        std::ofstream(dir / "stat") << stat;
        // comm gets a trailing newline, as the kernel writes it; stat is written without one.
        std::ofstream(dir / "comm") << comm << "\n";
        if (!exeTarget.empty())
            fs::create_symlink(exeTarget, dir / "exe");
    }

    fs::path root;
};

TEST(ProcfsProcessTable, ReadsIdsParentsAndExecutableNames)
{
    FakeProc proc;
    proc.add("812", "812 (VARNEL KORVANE) S 77 812 812 0 -1", "/opt/varnel/VARNEL KORVANE", "VARNEL KORVANE");
    proc.add("2", "2 (kthreadd) S 0 0 0 0 -1", "", "kthreadd");
    // The name in stat holds ')' characters, so the parent 812 is found only by reading the fields
    // after the last ')'.
    proc.add("1300", "1300 (a) b) (c) R 812 1 1 0", "/usr/bin/odd) name", "a) b) (c");
    // The exe target ends in " (deleted)", which must not reach the expected name.
    proc.add("1301", "1301 (VARNEL KORVANE) S 1 1 1 0", "/opt/varnel/VARNEL KORVANE (deleted)", "VARNEL KORVANE");
    // There is no exe link and the stat name differs from comm, so the expected name comes from
    // comm.
    proc.add("45", "45 (short name for a long one) S 1 1 1", "", "VARNEL KORVANE.");
    proc.add("self", "1 (x) S 0", "/bin/x", "x");
    proc.add("1302", "garbage", "/bin/y", "y"); // unreadable stat: gone
    fs::create_directories(proc.root / "sys");

    procstop::ProcfsProcessTable table(proc.root);
    const std::vector<procstop::ProcessEntry> processes = table.snapshot();
    // Of the eight folders, self, sys and the unparsable 1302 are dropped.
    ASSERT_EQ(processes.size(), 5u);
    // The expected entries are in ascending id order, which this index-by-index comparison needs
    // from snapshot.
    const std::vector<std::tuple<procstop::ProcessId, procstop::ProcessId, std::wstring>> expected = {
        {2, 0, L"kthreadd"},       {45, 1, L"VARNEL KORVANE."},  {812, 77, L"VARNEL KORVANE"},
        {1300, 812, L"odd) name"}, {1301, 1, L"VARNEL KORVANE"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(processes[i].id, std::get<0>(expected[i])) << i;
        EXPECT_EQ(processes[i].parentId, std::get<1>(expected[i])) << i;
        EXPECT_EQ(processes[i].executableName, std::get<2>(expected[i])) << i;
    }
}

TEST(ProcfsProcessTable, NonAsciiNamesKeepTheAsciiText)
{
    FakeProc proc;
    proc.add("10", "10 (x) S 1", "/opt/Störung VARNEL KORVANE ü", "x");
    procstop::ProcfsProcessTable table(proc.root);
    const auto processes = table.snapshot();
    ASSERT_EQ(processes.size(), 1u);
    // Only the ASCII run is checked, so how the non-ASCII letters come out is left open.
    EXPECT_NE(processes[0].executableName.find(L"VARNEL KORVANE"), std::wstring::npos);
}

TEST(ProcfsProcessTable, RealProcListsThisProcessWithItsParent)
{
    procstop::ProcfsProcessTable table;
    const auto self = table.currentProcessId();
    EXPECT_EQ(self, static_cast<procstop::ProcessId>(::getpid()));
    const auto processes = table.snapshot();
    const auto own = std::find_if(processes.begin(), processes.end(), [self](const auto& p) { return p.id == self; });
    ASSERT_NE(own, processes.end());
    EXPECT_EQ(own->parentId, static_cast<procstop::ProcessId>(::getppid()));
    EXPECT_EQ(own->executableName, L"tools_tests");
}

} // namespace
