// One measurement run as the windows and pages judge it, poll by poll, on a clock the test
// moves: skipped polls, a first poll that still reads the earlier run, the time limit, and
// progress no device gives.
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
    {"100 after the skipped polls finishes", {5, false, 0}, {100, 100, 100, 100, 100, 100}, Verdict::finished, 5},
    {"rising progress finishes at exactly 100", {0, false, 0}, {0, 30, 60, 99.5, 100}, Verdict::finished, 0},
    {"above 100 is invalid", {0, false, 0}, {10, 40, 101}, Verdict::invalidProgress, 0},
    {"going backwards is invalid", {0, false, 0}, {10, 40, 35}, Verdict::invalidProgress, 0},
    {"the first reading may be the earlier run's", {0, false, 0}, {70, 0, 20}, Verdict::waiting, 0},
    {"a first 100 is stale where the rules say so", {0, true, 0}, {100}, Verdict::staleFinish, 0},
    {"a later 100 is this run's", {0, true, 0}, {0, 100}, Verdict::finished, 0},
    {"no 100 within the limit times out", {0, false, 1000}, {0, 10, 20, 30, 40}, Verdict::timedOut, 0},
    {"within the limit it waits", {0, false, 1000}, {0, 10, 20, 30}, Verdict::waiting, 0},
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

// Mended: the skip counter and the stale-first-poll check used to be shared by all runs of the
// program, so a second run skipped nothing and took an abandoned run's 100 as its own.
TEST(MeasurementRunRestart, EveryStartSkipsAgainAndChecksItsFirstPollAgain)
{
    juce::uint32 now = 0;
    MeasurementRun run([&now] { return now; });
    run.start({5, true, 0});
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(run.skipPoll());
    EXPECT_EQ(run.judge(50), Verdict::waiting); // abandoned here
    run.start({5, true, 0});
    EXPECT_EQ(run.getSkippedPolls(), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(run.skipPoll());
    EXPECT_FALSE(run.skipPoll());
    EXPECT_EQ(run.judge(100), Verdict::staleFinish);
}

TEST(MeasurementRunRestart, AStoppedRunJudgesNothing)
{
    MeasurementRun run([] { return juce::uint32{0}; });
    run.start({0, false, 0});
    run.stop();
    EXPECT_FALSE(run.skipPoll());
    EXPECT_EQ(run.judge(100), Verdict::waiting);
}

TEST(MeasurementRunRestart, TheTimeLimitSurvivesTheClocksWrapAround)
{
    juce::uint32 now = 0xFFFFFF00u;
    MeasurementRun run([&now] { return now; });
    run.start({0, false, 1000});
    now += 600; // wrapped
    EXPECT_EQ(run.judge(10), Verdict::waiting);
    now += 400;
    EXPECT_EQ(run.judge(20), Verdict::timedOut);
}
} // namespace
} // namespace varnel::testing
