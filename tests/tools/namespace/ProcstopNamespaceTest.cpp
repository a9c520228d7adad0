// Runs the real procstop against real processes. procstop ends processes all over the
// machine, so this program runs only as the first process of a PID namespace of its own
// (unshare --pid --fork --mount-proc), where it can see nothing but what it started.
#include "support/ReactionDeadline.h"
#include "tools/ToolCases.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace varnel::testing
{
// Test names in reports: the case's title.
inline void PrintTo(const ProcstopScenario& c, std::ostream* os)
{
    *os << c.title;
}
} // namespace varnel::testing

namespace
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* SleepMode = "--sleep";
constexpr const char* RunMode = "--run";

pid_t spawn(const fs::path& executable, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    std::string program = executable.string();
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return child;
}

// Exit code of a normal end, 128 + signal number of an end by signal.
int waitForExitCode(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The end of a child within the time limit, if it ended.
std::optional<int> waitForEnd(pid_t child, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do
    {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(5ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

// Waits until the child runs its own executable, so a walk of /proc sees its real name.
bool waitForExec(pid_t child, const fs::path& executable)
{
    const fs::path link = "/proc/" + std::to_string(child) + "/exe";
    const auto deadline = std::chrono::steady_clock::now() + varnel::testing::reactionDeadline;
    do
    {
        std::error_code error;
        if (fs::read_symlink(link, error) == executable)
            return true;
        std::this_thread::sleep_for(5ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

fs::path copyExecutable(const fs::path& from, const fs::path& folder, const std::string& name)
{
    fs::create_directories(folder);
    const fs::path to = folder / name;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_all);
    return to;
}

class ProcstopInNamespace : public testing::TestWithParam<varnel::testing::ProcstopScenario>
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "procstop-ns-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        for (const pid_t pid : survivors)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        fs::remove_all(folder);
    }

    fs::path folder;
    std::vector<pid_t> survivors;
};

TEST_P(ProcstopInNamespace, EndsExactlyTheInstancesAndNeverItsCaller)
{
    const varnel::testing::ProcstopScenario& scenario = GetParam();
    const fs::path self = fs::read_symlink("/proc/self/exe");

    std::vector<pid_t> running;
    for (std::size_t i = 0; i < scenario.running.size(); ++i)
    {
        const fs::path executable = copyExecutable(self, folder / ("p" + std::to_string(i)), scenario.running[i].name);
        const pid_t pid = spawn(executable, {SleepMode});
        ASSERT_GT(pid, 0);
        running.push_back(pid);
        survivors.push_back(pid);
        ASSERT_TRUE(waitForExec(pid, executable)) << scenario.running[i].name;
    }

    const fs::path tool = copyExecutable(PROCSTOP_PATH, folder / "tool", scenario.toolName);
    int exitCode = -1;
    if (scenario.callerName.empty())
    {
        exitCode = waitForExitCode(spawn(tool, {}));
    }
    else
    {
        // The caller passes on the tool's exit code; ended itself, it would report 128 + 9.
        const fs::path caller = copyExecutable(self, folder / "caller", scenario.callerName);
        exitCode = waitForExitCode(spawn(caller, {RunMode, tool.string()}));
    }
    EXPECT_EQ(exitCode, 0) << "0 from the tool; 137 if the tool or its caller was ended";

    for (std::size_t i = 0; i < running.size(); ++i)
    {
        // The tool has ended, so whatever it sent has arrived: a process it must spare is checked
        // to stay alive a short while longer, one it ends is waited for generously.
        const auto end =
            waitForEnd(running[i], scenario.running[i].expectedEnded ? varnel::testing::reactionDeadline : 100ms);
        if (end)
            std::erase(survivors, running[i]);
        if (scenario.running[i].expectedEnded)
            EXPECT_EQ(end, std::optional<int>(128 + SIGKILL)) << scenario.running[i].name;
        else
            EXPECT_EQ(end, std::nullopt) << scenario.running[i].name << " was ended";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ProcstopInNamespace, testing::ValuesIn(varnel::testing::ProcstopScenarios),
                         [](const auto& info) { return "scenario" + std::to_string(info.index); });

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], SleepMode) == 0)
    {
        for (;;)
            ::pause();
    }
    if (argc >= 3 && std::strcmp(argv[1], RunMode) == 0)
        return waitForExitCode(spawn(argv[2], {}));

    if (::getpid() != 1)
    {
        std::fprintf(stderr,
                     "%s must be the first process of its own PID namespace, e.g.\n"
                     "  unshare --user --map-root-user --pid --fork --mount-proc %s\n",
                     argv[0], argv[0]);
        return 2;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
