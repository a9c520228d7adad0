/*
 * Tests a per-name lock that admits one holder at a time: across separate objects in one process,
 * after exit or destruction, and against a forked process. Each test runs with HOME pointed at a
 * fresh temporary folder. Lock files from another test or an earlier run therefore cannot make
 * tryEnter fail, and the last lock test finds its file in that folder. A final test checks that
 * runningProgramFile names this test executable.
 */
#include "platform/InstanceLock.h"
#include "platform/ProgramPath.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using varnel::platform::InstanceLock;

class InstanceLockTest : public ::testing::Test
{
protected:
    // mkdtemp replaces the trailing XXXXXX in place and returns the folder it created, so the
    // pattern must be a writable buffer. HOME is then set through the environment member, so every
    // lock made in a test body lands in this folder.
    InstanceLockTest()
    {
        std::string pattern = (fs::temp_directory_path() / "varnel-lock-XXXXXX").string();
        home = ::mkdtemp(pattern.data());
        environment.set("HOME", home.string());
    }
    ~InstanceLockTest() override { fs::remove_all(home); }

    fs::path home;
    varnel::testing::ScopedEnvironment environment;
};

TEST_F(InstanceLockTest, OneHolderAtATime)
{
    InstanceLock first("7C3F0B2E-58D4-4A1B-9E6F-2D81A45C90B3");
    InstanceLock second("7C3F0B2E-58D4-4A1B-9E6F-2D81A45C90B3");
    ASSERT_TRUE(first.tryEnter());
    EXPECT_TRUE(first.isHeld());
    EXPECT_FALSE(second.tryEnter());
    EXPECT_FALSE(second.isHeld());

    first.exit();
    EXPECT_FALSE(first.isHeld());
    EXPECT_TRUE(second.tryEnter());
    // The lock is now held by second, so the released first object is refused like any other
    // claimant; exit keeps no claim.
    EXPECT_FALSE(first.tryEnter());
}

TEST_F(InstanceLockTest, EnteringTwiceKeepsItAndDestructionReleases)
{
    auto held = std::make_unique<InstanceLock>("A");
    ASSERT_TRUE(held->tryEnter());
    // Entering again on the object that already holds the lock succeeds rather than counting as a
    // second holder. Destroying it through reset frees the name for next.
    EXPECT_TRUE(held->tryEnter());
    held.reset();
    InstanceLock next("A");
    EXPECT_TRUE(next.tryEnter());
}

TEST_F(InstanceLockTest, NamesAreIndependent)
{
    InstanceLock a("A"), b("B");
    EXPECT_TRUE(a.tryEnter());
    EXPECT_TRUE(b.tryEnter());
}

TEST_F(InstanceLockTest, ExcludesOtherProcessesUntilTheyEnd)
{
    // Two pipes order the processes. The child reports through ready whether it took the lock,
    // then blocks on finish, so the parent's refused attempt happens while the child still holds
    // the lock.
    int ready[2];
    int finish[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(finish), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        InstanceLock lock("shared");
        const char result = lock.tryEnter() ? '1' : '0';
        (void)!::write(ready[1], &result, 1);
        char ignored;
        (void)!::read(finish[0], &ignored, 1);
        ::_exit(0);
    }
    char result = 0;
    ASSERT_EQ(::read(ready[0], &result, 1), 1);
    ASSERT_EQ(result, '1');

    InstanceLock mine("shared");
    EXPECT_FALSE(mine.tryEnter());

    (void)!::write(finish[1], "x", 1);
    // waitpid returns only once the child has ended, so the second attempt tests release at
    // process end rather than racing the child's exit.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(mine.tryEnter()); // the system released the ended process's lock
    for (int fd : {ready[0], ready[1], finish[0], finish[1]})
        ::close(fd);
}

TEST_F(InstanceLockTest, LockFileLivesInTheHomeFolder)
{
    InstanceLock lock("NAME");
    ASSERT_TRUE(lock.tryEnter());
    EXPECT_TRUE(fs::exists(home / ".NAME.lock"));
}

// The path must be absolute and name an existing regular file, and the binary must be built under
// the name platform_tests.
TEST(ProgramPath, IsThisTestProgram)
{
    const auto program = varnel::platform::runningProgramFile();
    ASSERT_FALSE(program.empty());
    EXPECT_TRUE(program.is_absolute());
    EXPECT_EQ(program.filename(), "platform_tests");
    EXPECT_TRUE(fs::is_regular_file(program));
}
} // namespace
