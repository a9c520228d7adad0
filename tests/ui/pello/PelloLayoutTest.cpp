// The PELLO page's layout table held against what does not come from it: every panel must get
// the size of its own background image (the artwork's pixels, loaded from the build) and the
// panels cover the page below the header exactly once. (The overlay tiles and the banner, shared
// with the other page, are held against the page in ui/page.)
#include "app/toolkit/WidgetTestSupport.h"
#include "app/toolkit/EmbeddedIcons.h"
#include "ui/pello/PelloImages.h"
#include "ui/pello/PelloLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace varnel::component::pello
{
namespace
{
using layout::Area;

// The whole page at its design size with its origin at 0,0. The panel bounds below are computed
// inside it, so a panel's pixel coordinates can be used directly as indices in coverage.
const juce::Rectangle<int> fullPage{0, 0, layout::pageWidth, layout::pageHeight};

// Each area's background as the artwork has it (the measurement banner has none).
const std::map<Area, std::string_view> kBackgrounds = {
    {Area::inputsCaption, pageImages::names::inputsCaption},
    {Area::outputsCaption, pageImages::names::outputsCaption},
    {Area::monitoringCaption, pageImages::names::monitoringCaption},
    {Area::microphoneStrip, pageImages::names::microphoneStrip},
    {Area::instrumentStrip, pageImages::names::instrumentStrip},
    {Area::loopbackStrip, pageImages::names::loopbackStrip},
    {Area::speakerStrip, pageImages::names::speakerStrip},
    {Area::headphoneStrip, pageImages::names::headphoneStrip},
    {Area::monitorPanel, pageImages::names::monitorPanel},
    {Area::statusBar, pageImages::names::statusBar},
};

// Counts, for each pixel of page, how many pieces cover it. The counts are stored row by row at
// index y * width + x, and pixels of a piece that fall outside page are skipped. The index is only
// right for a page whose origin is 0,0, as fullPage's is. For example, a 2 by 3 piece lying wholly
// inside the page adds one to six entries.
std::vector<int> coverage(juce::Rectangle<int> page, const std::vector<juce::Rectangle<int>>& pieces)
{
    // One counter per pixel, all starting at zero. An uncovered pixel therefore stays 0.
    std::vector<int> count(static_cast<std::size_t>(page.getWidth() * page.getHeight()), 0);
    for (const auto& piece : pieces)
        for (int y = piece.getY(); y < piece.getBottom(); ++y)
            for (int x = piece.getX(); x < piece.getRight(); ++x)
                if (page.contains(x, y))
                    ++count[static_cast<std::size_t>(y * page.getWidth() + x)];
    return count;
}

// Only the areas in kBackgrounds are checked, so the measurement banner's size is left to the
// banner test below. The background's name is streamed with each failure to show which panel is
// wrong.
TEST(PelloLayoutTest, EveryPanelGetsTheSizeOfItsBackground)
{
    for (const auto& [area, background] : kBackgrounds)
    {
        const auto image = embeddedImage(background);
        const auto bounds = layout::boundsOf(area, fullPage);
        EXPECT_EQ(bounds.getWidth(), image.getWidth()) << background;
        EXPECT_EQ(bounds.getHeight(), image.getHeight()) << background;
    }
}

// Every placed area except the measurement banner is collected. The banner lies over the input
// strips, so it would count their pixels twice. With the header band added, every pixel of the
// page must be counted exactly once: a 0 means a gap and a 2 or more means an overlap.
TEST(PelloLayoutTest, PanelsOfTheFullPageNeitherOverlapNorLeaveAGapBelowTheHeader)
{
    std::vector<juce::Rectangle<int>> panels;
    for (const auto& placement : layout::placements())
        if (placement.area != Area::measurementBanner)
            panels.push_back(layout::boundsOf(placement.area, fullPage));
    // The header is not among the placements. It is given here as a full-width band 50 pixels high
    // at the top.
    panels.push_back({0, 0, layout::pageWidth, 50}); // the header places itself there
    const auto count = coverage(fullPage, panels);
    // The test passes only when the number of entries equal to 1 is the number of all entries, so
    // a single pixel counted 0 or twice fails it.
    EXPECT_EQ(std::count(count.begin(), count.end(), 1), static_cast<long>(count.size()));
}

// getUnion yields the smallest rectangle holding both strips, so the banner must match that
// bounding box exactly.
TEST(PelloLayoutTest, TheMeasurementBannerCoversExactlyTheTwoInputStrips)
{
    const auto banner = layout::boundsOf(Area::measurementBanner, fullPage);
    EXPECT_EQ(
        banner,
        layout::boundsOf(Area::microphoneStrip, fullPage).getUnion(layout::boundsOf(Area::instrumentStrip, fullPage)));
}

TEST(PelloLayoutTest, ABandTakesWhatIsLeftWhenThePageIsTooSmall)
{
    // 60 high: header 50, status line 10, no room for captions or strips.
    const juce::Rectangle<int> page(0, 0, 773, 60);
    // The header's 50 rows come first, so the status bar gets the 10 rows that remain, at y 50,
    // and the captions and panels above it are left empty.
    EXPECT_EQ(layout::boundsOf(Area::statusBar, page), juce::Rectangle<int>(0, 50, 773, 10));
    EXPECT_TRUE(layout::boundsOf(Area::inputsCaption, page).isEmpty());
    EXPECT_TRUE(layout::boundsOf(Area::monitorPanel, page).isEmpty());
    // 500 wide: the strips from the left take their widths until nothing is left.
    const juce::Rectangle<int> narrow(0, 0, 500, 396);
    // The speaker strip is cut off at the page's right edge, 500. The headphone strip, which comes
    // after it, is left with a width of 0.
    EXPECT_EQ(layout::boundsOf(Area::speakerStrip, narrow).getRight(), 500);
    EXPECT_EQ(layout::boundsOf(Area::headphoneStrip, narrow).getWidth(), 0);
}

// ---- artwork ----

TEST(PelloImagesTest, EveryImageOfThePageLoadsAtBothSizesWithTheSizeTheLayoutGivesIt)
{
    testing::DefaultLookAndFeel lookAndFeel;
    for (const auto& spec : pageImages::table.singleImages())
    {
        SCOPED_TRACE(std::string(spec.name));
        const auto image = pageImages::image(spec.name);
        // Index 0 is the image at its table size and index 1 the image at twice that size. Both
        // are checked below.
        ASSERT_EQ(image.getImages().size(), 2u);
        const auto& plain = image.getImages()[0];
        const auto& twice = image.getImages()[1];
        EXPECT_EQ(plain.getWidth(), spec.width);
        EXPECT_EQ(plain.getHeight(), spec.height);
        EXPECT_EQ(twice.getWidth(), 2 * spec.width);
        EXPECT_EQ(twice.getHeight(), 2 * spec.height);
        // Only two opposite corners are sampled: the top-left one and the bottom-right one.
        const bool cornersOpaque =
            plain.getPixelAt(0, 0).isOpaque() && plain.getPixelAt(spec.width - 1, spec.height - 1).isOpaque();
        // An image with an opaque edge must have both sampled corners opaque. Any other image must
        // have a top-left alpha below 0x40, so that the panel under it shows through.
        if (spec.edge == ImageEdge::opaque)
            EXPECT_TRUE(cornersOpaque) << "a background or meter must cover its area";
        else
            EXPECT_LT(plain.getPixelAt(0, 0).getAlpha(), 0x40) << "drawn over a panel: its corners show the panel";
    }
}

TEST(PelloImagesTest, EveryButtonSetHasFourStatesOfOneSizeWithTransparentCorners)
{
    for (const auto& set : pageImages::table.buttonImageSets())
    {
        SCOPED_TRACE(std::string(set.base));
        const auto states = pageImages::buttonImages(set.base);
        // Each of the four states must have both sizes and the set's size. For the doubled image,
        // only its width is checked.
        for (const auto* state : {&states.defaultImage, &states.pressed, &states.hover, &states.active})
        {
            ASSERT_EQ(state->getImages().size(), 2u);
            EXPECT_EQ(state->getWidth(), set.width);
            EXPECT_EQ(state->getHeight(), set.height);
            EXPECT_EQ(state->getImages()[1].getWidth(), 2 * set.width);
            EXPECT_LT(state->getImages()[0].getPixelAt(0, 0).getAlpha(), 0x40) << "rounded corners";
        }
        // Each state looks different from the default one.
        const auto& plain = states.defaultImage.getImages()[0];
        // Each state other than the default one is compared with the default pixel by pixel at the
        // plain size. The loops stop at the first pixel that differs.
        for (const auto* state : {&states.pressed, &states.hover, &states.active})
        {
            const auto& other = state->getImages()[0];
            bool differs = false;
            for (int y = 0; y < plain.getHeight() && !differs; ++y)
                for (int x = 0; x < plain.getWidth() && !differs; ++x)
                    differs = plain.getPixelAt(x, y) != other.getPixelAt(x, y);
            EXPECT_TRUE(differs);
        }
    }
}

// The error must name the missing image. An exception of another type escapes the catch and fails
// the test, and no exception at all reaches FAIL.
TEST(PelloImagesTest, ANameOutsideTheTableIsAFaultOfTheProgramNamingTheImage)
{
    try
    {
        pageImages::image("pello-no-such-image");
        FAIL() << "no error";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_NE(std::string(error.what()).find("pello-no-such-image"), std::string::npos);
    }
    EXPECT_THROW(pageImages::buttonImages("pello-no-such-set"), std::logic_error);
}
} // namespace
} // namespace varnel::component::pello
