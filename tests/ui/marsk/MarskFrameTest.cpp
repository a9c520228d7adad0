// A frame in which the MARSK page's meters and mix rings all changed is drawn by those widgets
// alone and shows exactly what the framework's walk of the page shows, at scale 1 and 2.
#include "MarskPageTestSupport.h"
#include "app/toolkit/Meter.h"
#include "app/toolkit/RotaryMeter.h"
#include "ui/page/FrameDrawing.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
using namespace marskpage;
using L = api::iface_levels_t;

TEST_F(MarskPageTest, AFrameOfMovingMetersAndRingsIsDrawnByThemAloneAsTheFrameworkDrawsIt)
{
    openPage();
    meterLevels();
    for (const auto field : {offsetof(api::level_reading_t, in_level), offsetof(api::level_reading_t, gain)})
    {
        changeOnHardware(levelsId, offsetof(L, mixA_maximizer) + field, std::int16_t{-15 * 256});
        changeOnHardware(levelsId, offsetof(L, mixB_maximizer) + field, std::int16_t{-30 * 256});
    }
    tick();
    std::vector<juce::Component*> changed;
    for (auto* meter : widgetsOf<component::Meter>(*page))
        changed.push_back(meter);
    for (auto* ring : widgetsOf<component::RotaryMeter>(*page))
        changed.push_back(ring);
    ASSERT_GE(changed.size(), 32u) << "28 meters and four rings";
    for (const float scale : {1.0f, 2.0f})
        EXPECT_EQ(frameOfChangedWidgetsAgainstTheWalk(*page, changed, scale), "") << "scale " << scale;
}
} // namespace
} // namespace varnel::testing
