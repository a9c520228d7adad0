// Starting another program: the arguments arrive unchanged, no shell reads them.
#include "platform/ProcessStart.h"
#include "support/ReactionDeadline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#if !defined(_WIN32)
#include <sys/stat.h>

namespace varnel::platform
{
namespace
{
class ProcessStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and test name in the folder name keep parallel runs and separate tests
        // from sharing a script or output file.
        folder = std::filesystem::temp_directory_path()
                 / ("process-start-" + std::to_string(::getpid()) + "-"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // The space in the script name checks that the program path is also passed without word
        // splitting.
        script = folder / "record args.sh";
        output = folder / "args.txt";
        // The script prints each argument on its own line into a temporary file and only then
        // renames it to the output name. The output file therefore appears complete in one step,
        // and awaitOutput never reads a half-written list.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                              << (folder / "args.tmp").string() << "\"\nmv \"" << (folder / "args.tmp").string()
                              << "\" \"" << output.string() << "\"\n";
        ::chmod(script.c_str(), 0755);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Polls every 10 ms until the output exists or the deadline passes, then reads whatever is
    // there. A file that never appeared reads as an empty string, which fails the caller's
    // comparison.
    std::string awaitOutput()
    {
        // The started program writes it soon; the deadline only ends a test whose program never ran.
        const auto end = std::chrono::steady_clock::now() + testing::reactionDeadline;
        while (!std::filesystem::exists(output) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::stringstream text;
        text << std::ifstream(output).rdbuf();
        return text.str();
    }

    std::filesystem::path folder, script, output;
};

TEST_F(ProcessStart, ArgumentsArriveAsGiven)
{
    // Spaces, quotes and shell syntax in the arguments would change the output lines, or create a
    // file named pwned in the working folder, if any shell interpreted them.
    const std::vector<std::string> arguments{"7C3F0B2E-58D4-4A1B-9E6F-2D81A45C90B3", "two words", "$(touch pwned)",
                                             "; rm -rf x", "'quoted'"};
    ASSERT_TRUE(startDetachedProcess(script, arguments));
    EXPECT_EQ(awaitOutput(), "7C3F0B2E-58D4-4A1B-9E6F-2D81A45C90B3\ntwo words\n$(touch pwned)\n; rm -rf x\n'quoted'\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
}

// A missing path, a folder and a script without execute permission must all be reported as
// failures by the return value.
TEST_F(ProcessStart, MissingOrNonExecutableProgramIsNotStarted)
{
    EXPECT_FALSE(startDetachedProcess(folder / "missing", {}));
    EXPECT_FALSE(startDetachedProcess(folder, {}));
    ::chmod(script.c_str(), 0644);
    EXPECT_FALSE(startDetachedProcess(script, {}));
}
} // namespace
} // namespace varnel::platform
#endif

namespace varnel::platform
{
namespace
{
TEST(WindowsCommandLine, QuotesEveryArgumentSoItSplitsBackUnchanged)
{
    // An empty argument still yields a pair of quotes, while no arguments at all give an empty
    // line.
    const std::pair<std::vector<std::wstring>, std::wstring> cases[] = {
        {{L"7C3F0B2E-58D4-4A1B-9E6F-2D81A45C90B3"}, L"\"7C3F0B2E-58D4-4A1B-9E6F-2D81A45C90B3\""},
        {{L"a b", L"c"}, L"\"a b\" \"c\""},
        {{L""}, L"\"\""},
        {{L"say \"hi\""}, L"\"say \\\"hi\\\"\""},
        {{L"C:\\dir\\"}, L"\"C:\\dir\\\\\""},
        {{L"a\\\\\"b"}, L"\"a\\\\\\\\\\\"b\""},
        {{L"a\\b"}, L"\"a\\b\""},
        {{}, L""},
    };
    for (const auto& [arguments, line] : cases)
        EXPECT_EQ(windowsCommandLineOf(arguments), line);
}
} // namespace
} // namespace varnel::platform
