/*
 * Checks the window-size arithmetic: the largest and smallest window for a page on a given
 * display, the clamping applied before limits reach a constrainer, the aspect ratio of a size, and
 * the scale a resized page takes. Each group is a table of inputs and expected outputs, with cases
 * named by index.
 */
#include "app/shell/WindowGeometry.h"

#include <gtest/gtest.h>

namespace varnel
{
namespace
{
struct LimitsCase
{
    const char* what;
    PixelSize display;
    PixelSize content;
    WindowLimits expected;
    PixelSize contentAfter;
};

class WindowLimitsTest : public ::testing::TestWithParam<LimitsCase>
{
};

TEST_P(WindowLimitsTest, KeepsTheAspectRatioWithinNinetyPercentOfTheDisplay)
{
    const auto& c = GetParam();
    // The maximum is the content's aspect ratio fitted into 90 percent of the display and rounded
    // down: 1920 x 1040 gives 1728 x 936, and 936 times 1304/730 is 1671.98, kept as 1671. The
    // minimum is half the content, 652 x 365, with 773 halving to 386.
    const auto limits = windowLimitsFor(c.display, c.content);
    EXPECT_EQ(limits.maximum, c.expected.maximum) << c.what;
    EXPECT_EQ(limits.minimum, c.expected.minimum) << c.what;
    // Content larger than the maximum is reduced to it, as in the small-display case where 1304 x
    // 730 becomes 1093 x 612; content that already fits is kept.
    EXPECT_EQ(contentWithinLimits(c.content, limits), c.contentAfter) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowLimitsTest,
    ::testing::Values(
        // Height-bound: 1728 / (1304/730) = 967 is above 936.
        LimitsCase{"six-channel page, full HD", {1920, 1040}, {1304, 730}, {{1671, 936}, {652, 365}}, {1304, 730}},
        // The page does not fit: the content shrinks to the maximum.
        LimitsCase{"six-channel page, small display", {1280, 680}, {1304, 730}, {{1093, 612}, {652, 365}}, {1093, 612}},
        // Width-bound: 1728 / (773/396) = 885 stays below 936.
        LimitsCase{"two-channel page, full HD", {1920, 1040}, {773, 396}, {{1728, 885}, {386, 198}}, {773, 396}},
        LimitsCase{"label, full HD", {1920, 1080}, {600, 300}, {{1728, 864}, {300, 150}}, {600, 300}},
        // Only one dimension too big still reduces to the maximum.
        LimitsCase{"narrow display", {800, 1200}, {773, 396}, {{720, 368}, {386, 198}}, {720, 368}},
        // No usable content size: the display alone limits.
        LimitsCase{"empty content", {1000, 500}, {0, 0}, {{900, 450}, {0, 0}}, {0, 0}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(ConstrainerLimits, NeverNegativeAndMaximumNotBelowMinimum)
{
    // A negative minimum is clamped to 0. A minimum wider than the maximum raises the maximum
    // width to 300 while its height keeps 50. Limits already in order pass through unchanged.
    EXPECT_EQ(constrainerLimits({{100, 50}, {-4, -2}}), (WindowLimits{{100, 50}, {0, 0}}));
    EXPECT_EQ(constrainerLimits({{100, 50}, {300, 20}}), (WindowLimits{{300, 50}, {300, 20}}));
    EXPECT_EQ(constrainerLimits({{1671, 936}, {652, 365}}), (WindowLimits{{1671, 936}, {652, 365}}));
}

TEST(AspectRatio, IsWidthOverHeightOrNoneWhenNotPositive)
{
    // A zero or negative width or height yields 0 instead of a division by zero or a negative
    // ratio.
    EXPECT_DOUBLE_EQ(aspectRatioOf({1304, 730}), 1304.0 / 730.0);
    EXPECT_DOUBLE_EQ(aspectRatioOf({600, 300}), 2.0);
    EXPECT_DOUBLE_EQ(aspectRatioOf({600, 0}), 0.0);
    EXPECT_DOUBLE_EQ(aspectRatioOf({0, 300}), 0.0);
    EXPECT_DOUBLE_EQ(aspectRatioOf({-600, 300}), 0.0);
}

struct ScaleCase
{
    const char* what;
    PixelSize current;
    PixelSize previous;
    float expected;
};

class PageScaleTest : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P(PageScaleTest, TheChangedDimensionDecides)
{
    const auto& c = GetParam();
    // Every case scales against the base size 1304 x 730. A grown width decides first, then a
    // grown height; with nothing grown, the shrunk dimension decides. An unchanged size falls back
    // to height, giving 547/730.
    EXPECT_FLOAT_EQ(pageScaleFor(c.current, c.previous, {1304, 730}), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Resizes, PageScaleTest,
    ::testing::Values(ScaleCase{"wider", {1956, 730}, {1304, 730}, 1956.0f / 1304.0f},
                      ScaleCase{"only taller", {1304, 1095}, {1304, 730}, 1095.0f / 730.0f},
                      ScaleCase{"wider and shorter: width first", {1400, 600}, {1304, 730}, 1400.0f / 1304.0f},
                      ScaleCase{"narrower and taller: height grew", {1000, 800}, {1304, 730}, 800.0f / 730.0f},
                      ScaleCase{"only narrower", {652, 730}, {1304, 730}, 0.5f},
                      ScaleCase{"only shorter", {1304, 365}, {1304, 730}, 0.5f},
                      ScaleCase{"unchanged", {978, 547}, {978, 547}, 547.0f / 730.0f}),
    [](const auto& info) { return std::to_string(info.index); });
} // namespace
} // namespace varnel
