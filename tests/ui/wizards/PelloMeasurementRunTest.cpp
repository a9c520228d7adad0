// One measurement run as the windows and pages judge it, poll by poll, on a clock the test
// moves: skipped polls, the earlier run's 100 before the device shows this run under way, the
// time limit, and progress no device should give.
#include "ui/wizards/PelloMeasurementRun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace varnel::testing
{
namespace
{
using component::pello::MeasurementRun;
using Verdict = MeasurementRun::Verdict;

struct RunCase
{
    const char* name;
    MeasurementRun::Rules rules;
    std::vector<double> readings; // one per poll, 200 ms apart
    Verdict verdict;              // of the last reading
    int skipped;                  // polls that read nothing
};

const RunCase kCases[] = {
    {"a reading below 100 then 100 finishes", {0, 0}, {0, 30, 60, 99.5, 100}, Verdict::finished, 0},
    {"the earlier run's 100 is waited out", {0, 0}, {100, 100, 100, 100}, Verdict::waiting, 0},
    {"100 after the earlier run's 100 and a reset finishes", {0, 0}, {100, 100, 0, 100}, Verdict::finished, 0},
    {"skipped polls read nothing", {5, 0}, {0, 0, 0, 0, 0, 40, 100}, Verdict::finished, 5},
    {"above 100 keeps polling", {0, 0}, {10, 40, 101, 120}, Verdict::waiting, 0},
    {"100 after a reading above 100 finishes", {0, 0}, {10, 40, 101, 100}, Verdict::finished, 0},
    {"a dip is waited out", {0, 0}, {10, 40, 35, 60, 100}, Verdict::finished, 0},
    {"no 100 within the limit times out", {0, 1000}, {0, 10, 20, 30, 40}, Verdict::timedOut, 0},
    {"the earlier run's 100 until the limit times out", {0, 1000}, {100, 100, 100, 100, 100}, Verdict::timedOut, 0},
    {"a dip that never recovers times out", {0, 1000}, {10, 60, 5, 5, 5}, Verdict::timedOut, 0},
    {"above 100 until the limit is an invalid progress",
     {0, 1000},
     {10, 40, 101, 101, 101},
     Verdict::invalidProgress,
     0},
    {"within the limit it waits", {0, 1000}, {0, 10, 20, 30}, Verdict::waiting, 0},
};

class MeasurementRunTest : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(MeasurementRunTest, JudgesEveryPoll)
{
    const auto& c = GetParam();
    juce::uint32 now = 5000;
    MeasurementRun run([&now] { return now; });
    run.start(c.rules);
    Verdict last = Verdict::waiting;
    int skipped = 0;
    for (std::size_t i = 0; i < c.readings.size(); ++i)
    {
        now += MeasurementRun::pollIntervalMs;
        if (run.skipPoll())
        {
            ++skipped;
            continue;
        }
        last = run.judge(c.readings[i]);
        if (i + 1 < c.readings.size())
        {
            ASSERT_EQ(last, Verdict::waiting) << "reading " << i;
        }
    }
    EXPECT_EQ(last, c.verdict);
    EXPECT_EQ(skipped, c.skipped);
    EXPECT_EQ(run.isRunning(), c.verdict == Verdict::waiting);
}

INSTANTIATE_TEST_SUITE_P(Readings, MeasurementRunTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p != '\0'; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    return name;
});

// Mended: the skip counter used to be shared by all runs of the program, so a second run skipped
// nothing; and a run took the 100 it read first as its own, though the device shows the earlier
// run's 100 until the start reaches it.
TEST(MeasurementRunRestart, EveryStartSkipsAgainAndWaitsForItsOwnStartAgain)
{
    juce::uint32 now = 0;
    MeasurementRun run([&now] { return now; });
    run.start({5, 0});
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(run.skipPoll());
    EXPECT_EQ(run.judge(50), Verdict::waiting); // abandoned here, under way
    EXPECT_TRUE(run.hasStarted());
    run.start({5, 0});
    EXPECT_FALSE(run.hasStarted());
    EXPECT_EQ(run.getSkippedPolls(), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(run.skipPoll());
    EXPECT_FALSE(run.skipPoll());
    EXPECT_EQ(run.judge(100), Verdict::waiting) << "not shown under way yet";
    EXPECT_EQ(run.judge(3), Verdict::waiting);
    EXPECT_EQ(run.judge(100), Verdict::finished);
}

TEST(MeasurementRunRestart, AStoppedRunJudgesNothing)
{
    MeasurementRun run([] { return juce::uint32{0}; });
    run.start({0, 0});
    run.stop();
    EXPECT_FALSE(run.skipPoll());
    EXPECT_EQ(run.judge(100), Verdict::waiting);
}

TEST(MeasurementRunRestart, TheTimeLimitSurvivesTheClocksWrapAround)
{
    juce::uint32 now = 0xFFFFFF00u;
    MeasurementRun run([&now] { return now; });
    run.start({0, 1000});
    now += 600; // wrapped
    EXPECT_EQ(run.judge(10), Verdict::waiting);
    now += 400;
    EXPECT_EQ(run.judge(20), Verdict::timedOut);
}
} // namespace
} // namespace varnel::testing
