// The two-channel wizard's main places, page by page, against its table.
#include "PelloWizardTestSupport.h"
#include "WizardLayoutTestSupport.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
using namespace wizardlayout;

// The WizardRun fixture is used unchanged; the class only names the suite.
class PelloWizardLayout : public WizardRun
{
};

TEST_F(PelloWizardLayout, EveryPageHasItsMainPartsWhereTheDescriptionPutsThem)
{
    // The place tables are copied into vectors, the form PageRow takes.
    const std::vector<juce::Rectangle<int>> three(std::begin(thirds), std::end(thirds));
    const std::vector<juce::Rectangle<int>> two(std::begin(halves), std::end(halves));
    // One row per wizard page, 0 to 10, each checked after goTo; rows holding startOrFinish alone
    // expect a single place.
    const PageRow rows[] = {
        {0, three, 160, false, false, false},
        {1, two, 160, false, false, false},
        {2, two, 160, false, true, false},
        {3, two, 160, false, true, false},
        {4, {startOrFinish}, 0, true, false, true},
        {5, three, 160, false, false, false},
        {6, two, 160, false, false, false},
        {7, two, 160, false, false, false},
        {8, {startOrFinish}, 0, true, false, true},
        {9, two, 160, false, false, false},
        {10, {startOrFinish}, 0, false, false, false},
    };
    openWizard();
    ASSERT_NE(wizard(), nullptr);
    // The wizard is as large as the measurement windows.
    EXPECT_EQ(wizard()->getWidth(), 945);
    EXPECT_EQ(wizard()->getHeight(), 593);
    for (const auto& row : rows)
    {
        wizard()->goTo(row.index);
        // An ASSERT here stops the test before a page that goTo did not reach is checked against
        // the wrong row.
        ASSERT_EQ(pageIndex(), row.index);
        expectPage(*wizard(), *wizard()->getPage(), row, "two-channel wizard");
    }
}
} // namespace
} // namespace varnel::testing
