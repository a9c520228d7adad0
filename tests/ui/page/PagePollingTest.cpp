// The pause of both pages' poll cycle, which lets the device settle when polling stops or resumes:
// 40 ms on the steady clock, ending at the clock's end rather than overflowing near it.
#include "ui/page/PagePolling.h"

#include <gtest/gtest.h>

#include <chrono>

namespace varnel::testing
{
namespace
{
using component::PagePolling;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

struct PauseCase
{
    const char* name;
    Clock::time_point now;
    Clock::time_point end;
};

void PrintTo(const PauseCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr auto clockEnd = Clock::time_point::max();

const PauseCase kPauses[] = {
    {"AtTheClocksStart", Clock::time_point{}, Clock::time_point{} + milliseconds(40)},
    {"AnOrdinaryMoment", Clock::time_point{} + milliseconds(123456), Clock::time_point{} + milliseconds(123496)},
    {"JustBeforeTheLastWholePause", clockEnd - milliseconds(40) - nanoseconds(1), clockEnd - nanoseconds(1)},
    {"ExactlyOnePauseBeforeTheEnd", clockEnd - milliseconds(40), clockEnd},
    {"LessThanAPauseBeforeTheEnd", clockEnd - milliseconds(1), clockEnd},
    {"AtTheClocksEnd", clockEnd, clockEnd},
};

class PagePollingPauseTest : public ::testing::TestWithParam<PauseCase>
{
};

TEST_P(PagePollingPauseTest, EndsFortyMillisecondsLaterOrAtTheClocksEnd)
{
    EXPECT_EQ(PagePolling::pauseEnd(GetParam().now).time_since_epoch().count(),
              GetParam().end.time_since_epoch().count());
}

INSTANTIATE_TEST_SUITE_P(Moments, PagePollingPauseTest, ::testing::ValuesIn(kPauses),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
} // namespace varnel::testing
