/*
 * Tests the level widgets. A bar meter maps a bound level onto rows of a foreground image drawn
 * over a background image. A rotary meter maps its level onto an arc of a ring between a start and
 * an end angle. A clip mark turns red when its bound flag rises and clears on a plain click. Most
 * tests bind fake tree leaves through the page's binding pass and then read the level or render
 * snapshots. Several tests check that the area a widget reports as changed covers every pixel that
 * actually changes.
 */
#include "KitTestSupport.h"
#include "app/toolkit/ClipMark.h"
#include "app/toolkit/Meter.h"
#include "app/toolkit/RotaryMeter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace
{
namespace component = varnel::component;
namespace palette = varnel::palette;
namespace test = varnel::testing;
using test::DefaultLookAndFeel;
using test::FakeLeaf;
using varnel::testing::deliverQueuedMessages;
using varnel::testing::pumpUntil;

// Two distinct solid colours let foregroundRows tell the foreground image from the background
// image pixel by pixel.
const juce::Colour emptyColour(0xFF303030);
const juce::Colour fullColour(0xFF20D040);

// The second picture is the one drawn as the foreground; foregroundRows looks for its colour.
component::ImageButtonPictures meterImages()
{
    return {component::MultiRes{test::solidImage(10, 100, emptyColour)},
            component::MultiRes{test::solidImage(10, 100, fullColour)}};
}

// Rows of the rendered meter that show the foreground.
std::pair<int, int> foregroundRows(component::Meter& meter)
{
    // Only column 5 is read. Every row that is not foreground must show the background colour, so
    // a blend or a gap fails the test. A result of -1 means no foreground row at all.
    const auto image = test::snapshot(meter, juce::Colours::black);
    int first = -1, last = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt(5, y) == fullColour)
        {
            if (first < 0)
                first = y;
            last = y;
        }
        else
        {
            EXPECT_EQ(image.getPixelAt(5, y), emptyColour) << "row " << y;
        }
    return {first, last};
}

TEST(Meter, ShowsTheForegroundUpToTheLevelOrDownFromTheTop)
{
    DefaultLookAndFeel lookAndFeel;
    struct Case
    {
        float level;
        bool fromTop;
        std::pair<int, int> rows; // first and last foreground row, -1 for none
    };
    // Over -60..0 and 100 rows, one row is 0.6 dB. -30 fills 50 rows, so rows 50..99 from the
    // bottom, or rows 0..49 when filled from the top. -59.7 is 0.5 row and shows 1 row; -59.0 is
    // about 1.67 rows and shows 2. Levels outside the range clamp, so from the top -70 fills the
    // whole meter.
    const std::vector<Case> cases{
        {-30.0f, false, {50, 99}}, {-30.0f, true, {0, 49}},   {-70.0f, false, {-1, -1}}, {-70.0f, true, {0, 99}},
        {0.0f, false, {0, 99}},    {0.0f, true, {-1, -1}},    {5.0f, false, {0, 99}},    {-60.0f, false, {-1, -1}},
        {-59.7f, false, {99, 99}}, {-59.0f, false, {98, 99}}, {-45.0f, false, {75, 99}}, {-45.0f, true, {0, 74}},
    };
    for (const auto& c : cases)
    {
        FakeLeaf leaf(static_cast<double>(c.level));
        component::Meter meter({varnel::ref::PropertyPath{"Level"}}, -60.0f, 0.0f, meterImages(), nullptr, c.fromTop);
        meter.setSize(10, 100);
        // Before binding, the level sits at the range minimum.
        EXPECT_EQ(meter.getLevel(), -60.0f); // empty until bound
        test::bindLeaves(meter, {&leaf});
        EXPECT_FLOAT_EQ(meter.getLevel(), c.level);
        EXPECT_EQ(foregroundRows(meter), c.rows) << "level " << c.level << " from top " << c.fromTop;
    }
}

TEST(Meter, RedrawsOnlyTheRowsBetweenTheOldAndTheNewLevel)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        R before;
        R after;
        R changed;
    };
    // The changed area is the strip between the moving edges of the old and new foreground. For
    // example, the top edge moving from 50 to 30 gives y 30, height 20. When the top edges match,
    // a bar filled from the top changes between its bottoms instead, 40..60. Identical rectangles
    // give an empty area.
    const Case cases[] = {
        {{0, 50, 10, 50}, {0, 30, 10, 70}, {0, 30, 10, 20}}, // rising from the bottom
        {{0, 30, 10, 70}, {0, 50, 10, 50}, {0, 30, 10, 20}}, // falling to the bottom
        {{0, 100, 10, 0}, {0, 90, 10, 10}, {0, 90, 10, 10}}, // from nothing
        {{0, 90, 10, 10}, {0, 100, 10, 0}, {0, 90, 10, 10}}, // to nothing
        {{0, 0, 10, 40}, {0, 0, 10, 60}, {0, 40, 10, 20}},   // reduction, from the top
        {{0, 0, 10, 60}, {0, 0, 10, 40}, {0, 40, 10, 20}},
        {{0, 40, 10, 60}, {0, 40, 10, 60}, {}}, // a change smaller than a row: nothing drawn
    };
    for (const auto& c : cases)
        EXPECT_EQ(component::Meter::changedArea(c.before, c.after), c.changed)
            << c.before.toString() << " -> " << c.after.toString();

    // The level moves by less than a row: the shown meter is the same.
    DefaultLookAndFeel lookAndFeel;
    component::Meter meter({varnel::ref::PropertyPath{"Level"}}, -60.0f, 0.0f, meterImages(), nullptr, false);
    meter.setSize(10, 100);
    FakeLeaf leaf(-30.0);
    test::bindLeaves(meter, {&leaf});
    const auto shown = meter.foregroundArea();
    // A move of 0.2 dB is a third of a row at 0.6 dB per row, so the foreground rectangle stays
    // the same.
    leaf.getValue() = -30.2;
    // Calling refresh directly applies the new level without waiting for queued messages.
    meter.refresh(leaf.getValue()); // what the value's listener call does
    EXPECT_FLOAT_EQ(meter.getLevel(), -30.2f);
    EXPECT_EQ(meter.foregroundArea(), shown);
}

// A meter drawn again only where each level change asks, as the page's frames draw it, ends
// showing what a meter drawn whole at the last level shows: rising, falling, across the ends of
// the range, filled from the bottom or the top, with a solid or a translucent foreground, at
// scale 1 and 2.
TEST(Meter, DrawnOnlyWhereEachChangeAsksItEndsAsADrawAtTheLastLevel)
{
    using test::firstDifference;
    using test::patternedImage;
    DefaultLookAndFeel lookAndFeel;
    struct Case
    {
        const char* name;
        bool fromTop;
        bool translucent;
    };
    const Case cases[] = {
        {"from the bottom", false, false},
        {"from the top", true, false},
        {"translucent foreground", false, true},
        {"translucent from the top", true, true},
    };
    // The levels mix rises, falls, repeats, a sub-row step and values beyond both ends of the
    // range, so a partial redraw misses nothing when the level clamps or stays.
    const double levels[] = {-30.0, -10.0, -10.3, -50.0, 0.0, 5.0, -70.0, -59.5, -20.0, -20.0, -45.0};
    for (const auto& c : cases)
        for (const float scale : {1.0f, 2.0f})
        {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
            const auto format = c.translucent ? juce::Image::ARGB : juce::Image::RGB;
            // An alpha of 170 makes the foreground blend with whatever lies beneath it. A changed
            // strip repainted without its background would then differ from a whole draw.
            const juce::uint8 alpha = c.translucent ? 170 : 255;
            component::Meter meter({varnel::ref::PropertyPath{"Level"}}, -60.0f, 0.0f,
                                   {component::MultiRes{patternedImage(10, 100), patternedImage(20, 200)},
                                    component::MultiRes{patternedImage(10, 100, format, alpha, 1),
                                                        patternedImage(20, 200, format, alpha, 1)}},
                                   nullptr, c.fromTop);
            meter.setSize(10, 100);
            FakeLeaf leaf(-60.0);
            test::bindLeaves(meter, {&leaf});
            auto shown = test::snapshot(meter, juce::Colours::black, scale);
            for (const double level : levels)
            {
                const auto before = meter.foregroundArea();
                leaf.getValue() = level;
                meter.refresh(leaf.getValue());
                const auto changed = component::Meter::changedArea(before, meter.foregroundArea());
                // Each change repaints only its changed strip, in logical coordinates under the
                // scale transform, onto the image left by earlier frames.
                juce::Graphics g(shown);
                g.addTransform(juce::AffineTransform::scale(scale));
                // When the changed area is empty the clip becomes empty, reduceClipRegion returns
                // false and nothing is painted.
                if (g.reduceClipRegion(changed))
                    meter.paintEntireComponent(g, false);
            }
            // firstDifference returns an empty string when the two images match.
            EXPECT_EQ(firstDifference(shown, test::snapshot(meter, juce::Colours::black, scale)), "");
        }
}

TEST(Meter, PaintsUnclippedWithinItsBounds)
{
    // The framework paints a meter without narrowing the clip to it: whatever the level, the scale
    // and the stretch of its images, nothing outside the device pixels under its bounds changes.
    DefaultLookAndFeel lookAndFeel;
    const juce::Colour untouched(0xFF123456);
    const juce::Point<int> at(3, 5);
    for (const bool fromTop : {false, true})
        for (const float scale : {1.0f, 1.5f, 2.0f})
            for (const double level : {-60.0, -45.0, -30.3, 0.0, 5.0})
            {
                SCOPED_TRACE(testing::Message()
                             << "from top " << fromTop << ", scale " << scale << ", level " << level);
                // Both pictures carry 10 by 100 and 20 by 200 versions. The foreground's version
                // is translucent, so overdraw outside the meter's bounds would alter the untouched
                // colour.
                component::Meter meter(
                    {varnel::ref::PropertyPath{"Level"}}, -60.0f, 0.0f,
                    {component::MultiRes{test::patternedImage(10, 100), test::patternedImage(20, 200)},
                     component::MultiRes{test::patternedImage(10, 100, juce::Image::ARGB, 170, 1),
                                         test::patternedImage(20, 200, juce::Image::ARGB, 170, 1)}},
                    nullptr, fromTop);
                // A size of 9 by 77 matches neither image size, so the images are drawn stretched.
                meter.setSize(9, 77); // the images stretched
                FakeLeaf leaf(level);
                test::bindLeaves(meter, {&leaf});
                meter.refresh(leaf.getValue());
                ASSERT_TRUE(meter.isPaintingUnclipped());

                juce::Image image(juce::Image::ARGB, 30, 180, true);
                image.clear(image.getBounds(), untouched);
                {
                    juce::Graphics g(image);
                    g.addTransform(juce::AffineTransform::scale(scale));
                    g.setOrigin(at);
                    meter.paintEntireComponent(g, false);
                }
                // This is the device-pixel box under the bounds. At scale 1.5, (3, 5, 9, 77)
                // becomes 4.5..18 by 7.5..123, and the smallest integer box around it is 4..18 by
                // 7..123. The 30 by 180 image leaves room outside this box even at scale 2.
                const auto under = ((meter.getLocalBounds() + at).toFloat() * scale).getSmallestIntegerContainer();
                int changedOutside = 0;
                int changedUnder = 0;
                for (int y = 0; y < image.getHeight(); ++y)
                    for (int x = 0; x < image.getWidth(); ++x)
                        if (image.getPixelAt(x, y) != untouched)
                            ++(under.contains(x, y) ? changedUnder : changedOutside);
                EXPECT_EQ(changedOutside, 0);
                EXPECT_GT(changedUnder, 0);
            }
}

TEST(Meter, FollowsItsLeafAndAskesTheLevelSourceWhenThereIsOne)
{
    DefaultLookAndFeel lookAndFeel;
    FakeLeaf leaf(-60.0);
    component::Meter plain({varnel::ref::PropertyPath{"Level"}}, -60.0f, 0.0f, meterImages(), nullptr, false);
    test::bindLeaves(plain, {&leaf});
    leaf.value = -12.5;
    // A change to the leaf reaches the meter through the message loop, so the test pumps until the
    // level follows.
    pumpUntil([&plain] { return plain.getLevel() == -12.5f; });
    EXPECT_FLOAT_EQ(plain.getLevel(), -12.5f);

    int asked = 0;
    // With a level source, the meter shows whatever the source returns and ignores the leaf's
    // value. A change to the leaf only makes it ask the source again.
    component::Meter sourced(
        {varnel::ref::PropertyPath{"Level"}}, -60.0f, 0.0f, meterImages(),
        [&asked](component::Meter&) {
            ++asked;
            return -6.0f;
        },
        false);
    test::bindLeaves(sourced, {&leaf});
    EXPECT_FLOAT_EQ(sourced.getLevel(), -6.0f);
    leaf.value = -40.0;
    pumpUntil([&asked] { return asked == 2; });
    deliverQueuedMessages();
    EXPECT_FLOAT_EQ(sourced.getLevel(), -6.0f);
    // Binding asks once and the leaf change asks once more. Draining the queue afterwards must not
    // ask again.
    EXPECT_EQ(asked, 2);

    // The meter paints every pixel it covers and does not take mouse clicks on itself.
    EXPECT_TRUE(plain.isOpaque());
    bool interceptsSelf = true, interceptsChildren = true;
    plain.getInterceptsMouseClicks(interceptsSelf, interceptsChildren);
    EXPECT_FALSE(interceptsSelf);
}

TEST(Meter, Snapshot)
{
    DefaultLookAndFeel lookAndFeel;
    juce::Component row;
    row.setSize(50, 100);
    std::vector<std::unique_ptr<component::Meter>> meters;
    const float levels[] = {-60.0f, -45.0f, -30.0f, -10.0f, 0.0f};
    for (int i = 0; i < 5; ++i)
    {
        // These meters are given no property paths and are never bound. refresh sets each level
        // directly from a leaf's value. Only the middle meter fills from the top.
        meters.push_back(std::make_unique<component::Meter>(varnel::ref::PropertyPathList{}, -60.0f, 0.0f,
                                                            meterImages(), nullptr, i == 2));
        meters.back()->setBounds(i * 10, 0, 8, 100);
        FakeLeaf leaf(static_cast<double>(levels[i]));
        meters.back()->refresh(leaf.value);
        row.addAndMakeVisible(*meters.back());
    }
    // The 50 by 100 row is scaled up to 150 by 300 and kept under the name "meters".
    test::keepSnapshot(test::snapshot(row, juce::Colours::black).rescaled(150, 300), "meters");
}

TEST(RotaryMeter, ShowsTheBoundValueOrItsDistanceFromTheReference)
{
    DefaultLookAndFeel lookAndFeel;
    struct Case
    {
        float reference;
        double bound;
        float level;
    };
    // A reference of 0 shows the bound value as it is. Any other reference shows the reference
    // minus the bound value: 100 - 30 = 70, and 20 - 25 = -5.
    for (const auto& c : std::vector<Case>{{0.0f, 30.0, 30.0f}, {100.0f, 30.0, 70.0f}, {20.0f, 25.0, -5.0f}})
    {
        FakeLeaf leaf(c.bound);
        component::RotaryMeter meter({varnel::ref::PropertyPath{"Gain"}}, 0.0f, 100.0f, palette::orangeAccent, 40.0f,
                                     3.0f, -141.0f, 141.0f, false, c.reference);
        // The level stays at 0 until the binding pass runs.
        EXPECT_EQ(meter.level, 0.0f);
        test::bindLeaves(meter, {&leaf});
        EXPECT_FLOAT_EQ(meter.level, c.level) << "reference " << c.reference;
    }
}

// Whether the ring covers the point at an angle (degrees, 0 at twelve o'clock, clockwise).
bool ringCovers(const juce::Path& ring, juce::Point<float> centre, float radius, float degrees)
{
    // The angle runs clockwise from twelve o'clock, and screen y grows downward, hence the sine
    // for x and the minus cosine for y. For example, 90 degrees lands at (centre.x + radius,
    // centre.y).
    const float a = juce::degreesToRadians(degrees);
    return ring.contains(centre.x + radius * std::sin(a), centre.y - radius * std::cos(a));
}

TEST(RotaryMeter, RingGrowsFromTheStartOrReachesBackToTheEnd)
{
    DefaultLookAndFeel lookAndFeel;
    struct Case
    {
        float level;
        bool fromEnd;
        std::vector<float> covered;
        std::vector<float> uncovered;
    };
    // Range 0..100 over the full circle 0..360 degrees.
    const std::vector<Case> cases{
        {25.0f, false, {5.0f, 45.0f, 85.0f}, {95.0f, 180.0f, 355.0f}},
        {75.0f, false, {5.0f, 180.0f, 265.0f}, {275.0f, 355.0f}},
        {25.0f, true, {95.0f, 180.0f, 355.0f}, {5.0f, 45.0f, 85.0f}},
        {150.0f, false, {5.0f, 180.0f, 355.0f}, {}},
        {0.0f, false, {}, {5.0f, 180.0f, 355.0f}},
        {-20.0f, true, {5.0f, 180.0f, 355.0f}, {}},
        {0.0f, true, {5.0f, 180.0f, 355.0f}, {}},
        {100.0f, true, {}, {5.0f, 180.0f, 355.0f}},
    };
    for (const auto& c : cases)
    {
        component::RotaryMeter meter({}, 0.0f, 100.0f, palette::greenAccent, 50.0f, 6.0f, 0.0f, 360.0f, c.fromEnd,
                                     0.0f);
        meter.setSize(120, 120);
        meter.level = c.level;
        const auto ring = meter.segment();
        for (const float angle : c.covered)
            EXPECT_TRUE(ringCovers(ring, {60.0f, 60.0f}, 47.0f, angle)) << c.level << " " << c.fromEnd << " @" << angle;
        for (const float angle : c.uncovered)
            EXPECT_FALSE(ringCovers(ring, {60.0f, 60.0f}, 47.0f, angle))
                << c.level << " " << c.fromEnd << " @" << angle;
        // The centre and the 40-radius probe must stay uncovered while the 47-radius probes are
        // covered, so the shape is a band and not a filled sector.
        EXPECT_FALSE(ring.contains(60.0f, 60.0f)); // a ring, not a pie
        EXPECT_FALSE(ringCovers(ring, {60.0f, 60.0f}, 40.0f, 45.0f));
    }
}

TEST(RotaryMeter, DrawsAgainOnlyWhereTheRingChanges)
{
    DefaultLookAndFeel lookAndFeel;
    struct Case
    {
        float before;
        float after;
        bool fromEnd;
    };
    // Range -60..0 over -141..+141 degrees, as the mix panels' rings.
    const Case cases[] = {
        {-30.0f, -29.0f, false}, {-29.0f, -30.0f, false}, {-60.0f, -55.0f, false}, {-10.0f, -60.0f, false},
        {-30.0f, -29.0f, true},  {-60.0f, -59.0f, true},  {-59.0f, -60.0f, true},  {0.0f, -20.0f, true},
    };
    const auto draw = [](component::RotaryMeter& ring, float level) {
        ring.level = level;
        return test::snapshot(ring, juce::Colours::black);
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.before) + " -> " + juce::String(c.after) + (c.fromEnd ? " from the end" : ""));
        component::RotaryMeter ring({}, -60.0f, 0.0f, palette::orangeAccent, 40.5f, 3.0f, -141.0f, 141.0f, c.fromEnd,
                                    0.0f);
        ring.setSize(112, 111);
        const auto before = draw(ring, c.before);
        const auto after = draw(ring, c.after);
        // Unlike the bar meter's static changedArea, this one is a member working from two levels,
        // so it uses the ring's own size and angles.
        const auto changed = ring.changedArea(c.before, c.after);
        // Every pixel that differs (a shade of rounding aside) lies in the redrawn area.
        constexpr int shade = 2;
        int differing = 0;
        for (int y = 0; y < before.getHeight(); ++y)
            for (int x = 0; x < before.getWidth(); ++x)
                if (!varnel::testing::near(before.getPixelAt(x, y), after.getPixelAt(x, y), shade))
                {
                    ++differing;
                    EXPECT_TRUE(changed.contains(x, y)) << x << ", " << y << " outside " << changed.toString();
                }
        EXPECT_GT(differing, 0);
    }
    component::RotaryMeter ring({}, -60.0f, 0.0f, palette::greenAccent, 35.5f, 3.0f, -141.0f, 141.0f, false, 0.0f);
    ring.setSize(112, 111);
    EXPECT_TRUE(ring.changedArea(-30.0f, -30.0f).isEmpty());
    // Both levels are at or below the minimum, so nothing is drawn before or after and nothing
    // needs redrawing.
    EXPECT_TRUE(ring.changedArea(-70.0f, -60.0f).isEmpty()) << "nothing shown either way";
    EXPECT_LT(ring.changedArea(-30.0f, -29.0f).getWidth(), 20) << "a small step redraws a small part";
}

// Mended: a ring growing from its end showed nothing at its minimum and almost the whole ring
// just above it.
TEST(RotaryMeter, TheArcFollowsTheLevelWithoutAJump)
{
    DefaultLookAndFeel lookAndFeel;
    for (const bool fromEnd : {false, true})
    {
        SCOPED_TRACE(fromEnd ? "from the end" : "from the start");
        // The mix panels' gain ring: -60..0 dB over -141..+141 degrees.
        component::RotaryMeter ring({}, -60.0f, 0.0f, palette::orangeAccent, 40.5f, 3.0f, -141.0f, 141.0f, fromEnd,
                                    0.0f);
        ring.setSize(112, 111);
        const auto lit = [&ring](float level) {
            ring.level = level;
            // The lit count is every pixel of the 112 by 111 snapshot that is not the black
            // background.
            return 112 * 111
                   - test::countColour(test::snapshot(ring, juce::Colours::black), {0, 0, 112, 111},
                                       juce::Colours::black);
        };
        // The full ring is the minimum level when growing from the end, and the maximum when
        // growing from the start. The opposite end must light nothing.
        const int fullRing = lit(fromEnd ? -60.0f : 0.0f);
        EXPECT_GT(fullRing, 500);
        EXPECT_EQ(lit(fromEnd ? 0.0f : -60.0f), 0);
        EXPECT_EQ(lit(fromEnd ? -70.0f : 10.0f), fullRing) << "beyond the range: as at its end";
        int previous = lit(-60.0f);
        // Sweeping -60..0 dB in 240 steps of 0.25 dB, each step may change the lit count by fewer
        // than 30 pixels. The count must also move in one direction only, with 2 pixels of slack
        // for rounding: shrinking when growing from the end, growing otherwise.
        for (int step = 1; step <= 240; ++step)
        {
            const float level = -60.0f + 0.25f * static_cast<float>(step);
            const int now = lit(level);
            EXPECT_LT(std::abs(now - previous), 30) << "at " << level << " dB";
            EXPECT_TRUE(fromEnd ? now <= previous + 2 : now + 2 >= previous) << "at " << level << " dB";
            previous = now;
        }
    }
}

TEST(RotaryMeter, DrawsNothingForAnEmptyRange)
{
    DefaultLookAndFeel lookAndFeel;
    // A maximum equal to the minimum, or below it, leaves no range to map. Even a level above both
    // draws nothing and leaves every pixel black.
    for (const float maximum : {10.0f, 5.0f})
    {
        component::RotaryMeter meter({}, 10.0f, maximum, palette::greenAccent, 30.0f, 3.0f, 0.0f, 360.0f, false, 0.0f);
        meter.setSize(80, 80);
        meter.level = 20.0f;
        EXPECT_TRUE(meter.segment().isEmpty());
        EXPECT_EQ(test::countColour(test::snapshot(meter, juce::Colours::black), {0, 0, 80, 80}, juce::Colours::black),
                  80 * 80);
    }
}

TEST(Meters, ANotANumberLevelOrAnEmptyRangeShowsNoForeground)
{
    DefaultLookAndFeel lookAndFeel;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float minimum;
        float maximum;
        float level;
    };
    // A NaN level, equal bounds and inverted bounds all give an empty foreground in both fill
    // directions. This holds even from the top, where a level below an ordinary range would fill
    // the whole meter.
    for (const auto& c : std::vector<Case>{{-60.0f, 0.0f, nan}, {-10.0f, -10.0f, -10.0f}, {0.0f, -60.0f, -30.0f}})
        for (const bool fromTop : {false, true})
        {
            FakeLeaf leaf(static_cast<double>(c.level));
            component::Meter meter({varnel::ref::PropertyPath{"Level"}}, c.minimum, c.maximum, meterImages(), nullptr,
                                   fromTop);
            meter.setSize(10, 100);
            test::bindLeaves(meter, {&leaf});
            EXPECT_EQ(meter.foregroundArea(), juce::Rectangle<int>())
                << c.minimum << ".." << c.maximum << " level " << c.level << " from top " << fromTop;
            EXPECT_EQ(foregroundRows(meter), std::make_pair(-1, -1));
        }

    component::RotaryMeter ring({}, -60.0f, 0.0f, palette::greenAccent, 30.0f, 3.0f, 0.0f, 360.0f, false, 0.0f);
    ring.setSize(80, 80);
    ring.level = nan;
    EXPECT_TRUE(ring.segment().isEmpty());
}

TEST(ClipMark, TurnsRedWhenTheFlagRisesAndIsClearedByAClick)
{
    DefaultLookAndFeel lookAndFeel;
    const auto red = lookAndFeel.lookAndFeel.findColour(palette::clipIndicatorClipped);
    const auto clear = lookAndFeel.lookAndFeel.findColour(palette::clipIndicatorClear);

    juce::Component parent;
    parent.setSize(50, 50);
    // The flag starts false, so setting it true is a change that notifies the mark.
    FakeLeaf flag(false);
    component::ClipMark mark(varnel::ref::PropertyPathList{varnel::ref::PropertyPath{"Clipping"}});
    parent.addAndMakeVisible(mark);
    mark.setBounds(10, 10, 9, 4);
    EXPECT_FALSE(mark.isClipped());
    EXPECT_EQ(mark.findColour(juce::Label::backgroundColourId), clear);
    EXPECT_TRUE(mark.isOpaque());

    test::bindLeaves(mark, {&flag});
    flag.value = true;
    pumpUntil([&mark] { return mark.isClipped(); });
    EXPECT_TRUE(mark.isClipped());
    EXPECT_EQ(mark.findColour(juce::Label::backgroundColourId), red);
    EXPECT_EQ(test::snapshot(mark, juce::Colours::black).getPixelAt(4, 2), red);

    // A click clears only what is shown. The bound flag keeps its true value.
    mark.mouseUp(test::mouseEventAt(mark, {4.0f, 2.0f}));
    EXPECT_FALSE(mark.isClipped());
    EXPECT_EQ(flag.value.getValue(), juce::var(true)); // cleared on screen only

    // A juce::Value notifies listeners only when its value changes, so assigning true again leaves
    // the mark clear. Only a fall to false followed by a rise to true turns it red again.
    flag.value = true; // stays true: no change, the mark stays clear
    deliverQueuedMessages();
    EXPECT_FALSE(mark.isClipped());

    flag.value = false;
    deliverQueuedMessages();
    flag.value = true;
    pumpUntil([&mark] { return mark.isClipped(); });
    EXPECT_TRUE(mark.isClipped());
}

TEST(ClipMark, OnlyAPlainClickInsideAnEnabledMarkClearsIt)
{
    DefaultLookAndFeel lookAndFeel;
    struct Case
    {
        const char* name;
        std::function<void(juce::Component& parent, component::ClipMark&)> prepare;
        juce::Point<float> at;
        juce::ModifierKeys modifiers;
        bool dragged;
        bool cleared;
    };
    // Only the first case clears the mark. A drag, a click outside the bounds, a right-button
    // click, a disabled mark, a disabled parent and an editable mark each leave it clipped.
    const std::vector<Case> cases{
        {"plain click", [](auto&, auto&) {}, {4.0f, 2.0f}, {}, false, true},
        {"dragged", [](auto&, auto&) {}, {4.0f, 2.0f}, {}, true, false},
        {"outside", [](auto&, auto&) {}, {20.0f, 2.0f}, {}, false, false},
        {"pop-up menu click", [](auto&, auto&) {}, {4.0f, 2.0f}, juce::ModifierKeys::rightButtonModifier, false, false},
        {"disabled", [](auto&, auto& mark) { mark.setEnabled(false); }, {4.0f, 2.0f}, {}, false, false},
        {"parent disabled", [](auto& parent, auto&) { parent.setEnabled(false); }, {4.0f, 2.0f}, {}, false, false},
        {"editable", [](auto&, auto& mark) { mark.setEditable(true); }, {4.0f, 2.0f}, {}, false, false},
    };
    for (const auto& c : cases)
    {
        juce::Component parent;
        parent.setSize(50, 50);
        component::ClipMark mark(varnel::ref::PropertyPathList{});
        parent.addAndMakeVisible(mark);
        mark.setBounds(10, 10, 9, 4);
        // Every case starts from the clipped state, so any clearing comes from the mouse-up alone.
        mark.setClipped(true);
        c.prepare(parent, mark);
        mark.mouseUp(test::mouseEventAt(mark, c.at, c.modifiers, c.dragged));
        EXPECT_EQ(!mark.isClipped(), c.cleared) << c.name;
    }
}
} // namespace
