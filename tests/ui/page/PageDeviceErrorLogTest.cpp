// The device-error streak of both pages' poll cycle: a device that stops answering fails every
// tick until it answers again or the page goes, and the log says so once per streak, naming the
// model, and once that the device answers again.
#include "device/DeviceTestSupport.h"
#include "ui/marsk/MarskPageTestSupport.h"
#include "ui/pello/PelloPageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>

namespace varnel::testing
{
namespace
{
template <typename PageTest>
class PageDeviceErrorLogTest : public PageTest
{
protected:
    static constexpr const char* model = std::is_same_v<PageTest, marskpage::MarskPageTest> ? "MARSK" : "PELLO";

    // The captured lines that begin with the text.
    int linesStartingWith(const std::string& start) const
    {
        const auto lines = log.lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& line) { return line.starts_with(start); }));
    }
    int failureLines() const { return linesStartingWith(std::string("warning ") + model + ": device did not answer"); }
    int recoveryLines() const { return linesStartingWith(std::string("info ") + model + ": device answers again"); }

    LogCapture log;
};

using Pages = ::testing::Types<marskpage::MarskPageTest, PelloPageTest>;
TYPED_TEST_SUITE(PageDeviceErrorLogTest, Pages);

TYPED_TEST(PageDeviceErrorLogTest, EachStreakOfFailedTicksIsLoggedOnceAndSoIsItsEnd)
{
    this->openPage();
    this->tick(2);
    ASSERT_EQ(this->failureLines(), 0);

    this->bus.injectFault(standin::Function::AudioControlRequestGet, standin::Fault{});
    this->tick(5);
    EXPECT_EQ(this->failureLines(), 1);
    EXPECT_EQ(this->recoveryLines(), 0);

    this->bus.clearFaults();
    this->tick(3);
    EXPECT_EQ(this->failureLines(), 1);
    EXPECT_EQ(this->recoveryLines(), 1);

    this->bus.injectFault(standin::Function::AudioControlRequestGet, standin::Fault{});
    this->tick(2);
    EXPECT_EQ(this->failureLines(), 2) << "a new streak is logged again";
}
} // namespace
} // namespace varnel::testing
