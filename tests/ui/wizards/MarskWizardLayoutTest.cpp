// The six-channel wizard's main places, page by page, against its table.
#include "MarskAutoSetupTestSupport.h"
#include "WizardLayoutTestSupport.h"

#include <gtest/gtest.h>

namespace varnel::testing::marskwizard
{
namespace
{
using namespace wizardlayout;

// Empty subclass that gives these layout tests their own fixture name while keeping all of
// MarskAutoSetupTest's setup.
class MarskWizardLayout : public MarskAutoSetupTest
{
};

TEST_F(MarskWizardLayout, EveryPageHasItsMainPartsWhereTheDescriptionPutsThem)
{
    // The shared arrays are copied into vectors so they can fill the same field of PageRow as the
    // inline lists of rectangles below.
    const std::vector<juce::Rectangle<int>> three(std::begin(thirds), std::end(thirds));
    const std::vector<juce::Rectangle<int>> two(std::begin(halves), std::end(halves));
    const PageRow rows[] = {
        {0, three, 160, false, false, false},
        {1, areas({{378, 465, 169, 30}, {630, 465, 169, 30}}), 169, false, true, false},
        {2, three, 160, false, false, false},
        {3, two, 160, false, false, false},
        {4, {startOrFinish}, 0, true, false, true},
        {5, two, 160, false, true, false},
        {6, two, 160, false, true, false},
        {7, {startOrFinish}, 0, true, false, true},
        {8, {startOrFinish}, 0, false, false, false},
    };
    // The frame's size is checked once, right after opening and before any page change.
    open(input1);
    EXPECT_EQ(frame().getBounds().getWidth(), 945);
    EXPECT_EQ(frame().getBounds().getHeight(), 593);
    for (const auto& row : rows)
    {
        frame().goTo(row.index);
        // ASSERT ends the test at the first page the frame fails to reach, so no later page is
        // checked against the wrong page's parts.
        ASSERT_EQ(pageIndex(), row.index);
        expectPage(frame(), shownPage(), row, "six-channel wizard");
    }
}

} // namespace
} // namespace varnel::testing::marskwizard
