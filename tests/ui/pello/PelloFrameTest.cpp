// A frame in which all the PELLO page's meters changed is drawn by the meters alone and shows
// exactly what the framework's walk of the page shows, at scale 1 and 2.
#include "PelloPageTestSupport.h"
#include "app/toolkit/Meter.h"
#include "ui/page/FrameDrawing.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{

TEST_F(PelloPageTest, AFrameOfMovingMetersIsDrawnByThemAloneAsTheFrameworkDrawsIt)
{
    openPage();
    meterLevels();
    tick();
    std::vector<juce::Component*> changed;
    for (auto* meter : widgetsOf<component::Meter>(*page))
        changed.push_back(meter);
    ASSERT_EQ(changed.size(), 8u);
    for (const float scale : {1.0f, 2.0f})
        EXPECT_EQ(frameOfChangedWidgetsAgainstTheWalk(*page, changed, scale), "") << "scale " << scale;
}
} // namespace
} // namespace varnel::testing
