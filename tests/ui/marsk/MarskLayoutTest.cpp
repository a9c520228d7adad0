// The MARSK page's children held against one table written from the page's description, not
// from the page's own tables: every child's bounds at 1304 x 730, its tooltip block, its group
// and its default name; and what no table lists: a page too small for the rule gets no child
// outside it. (The dark tiles and the banner, shared with the other page, are held against the
// page in ui/page.)
#include "MarskPageTestSupport.h"
#include "app/toolkit/Button.h"
#include "app/toolkit/NamedPanel.h"
#include "ui/marsk/MarskLayout.h"
#include "ui/marsk/PageChildren.h"
#include "ui/marsk/PageImages.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
using namespace marskpage;
using component::marsk::layout::Region;

// One expected child of the page. The rows of kChildren run in Region order, because the test
// looks each child up by its region but looks up the page's tiles by row index.
struct ChildRow
{
    Region region;
    // Bounds in the page's coordinates at 1304 x 730; the tile with the same index must have
    // exactly these bounds too.
    juce::Rectangle<int> bounds;
    int tooltipFirst; // 0: the child takes no block of tooltip numbers
    // Compared with 1000 + tooltipTo of the panel's spec. Input1's 1200 is the number Input2
    // starts at, so one row's last and the next row's first can meet.
    int tooltipLast;
    const char* group;       // nullptr: not a channel panel
    const char* defaultName; // the shown name, or the caption's text
};

// The 26 rows tile the page with no gap. Header 68 + captions 31 put the upper row at 99, 99 + 288
// = 387 for the lower captions, 418 + 288 = 706 for the status line, and 706 + 24 = 730. Across
// the upper row 138 + 138 + 157 + 157 = 590, and four 170-wide outputs reach 1270, where fillerA's
// 34 ends at 1304. Below, the mixes run from 276 to 590, and seven 102-wide panels then reach
// 1304.
const ChildRow kChildren[] = {
    {Region::header, {0, 0, 1304, 68}, 0, 0, nullptr, nullptr},
    {Region::hardwareInputsCaption, {0, 68, 590, 31}, 0, 0, nullptr, "Hardware inputs"},
    {Region::softwareChannelsCaption, {590, 68, 680, 31}, 0, 0, nullptr, "Software channels"},
    {Region::masterMixesCaption, {276, 387, 314, 31}, 0, 0, nullptr, "Master mixes"},
    {Region::loopbackChannelsCaption, {590, 387, 306, 31}, 0, 0, nullptr, "Loopback channels"},
    {Region::hardwareOutputsCaption, {896, 387, 408, 31}, 0, 0, nullptr, "Hardware outputs"},
    {Region::input1, {0, 99, 138, 607}, 1100, 1200, "Input1", "Input 1"},
    {Region::input2, {138, 99, 138, 607}, 1200, 1300, "Input2", "Input 2"},
    {Region::auxIn, {276, 99, 157, 288}, 1300, 1310, "AuxIn", "Aux in"},
    {Region::mobileIn, {433, 99, 157, 288}, 1310, 1320, "MobileIn", "Mobile in"},
    {Region::out12, {590, 99, 170, 288}, 1320, 1330, "Out12", "Out 1/2"},
    {Region::out34, {760, 99, 170, 288}, 1330, 1340, "Out34", "Out 3/4"},
    {Region::out56, {930, 99, 170, 288}, 1340, 1350, "Out56", "Out 5/6"},
    {Region::out78, {1100, 99, 170, 288}, 1350, 1360, "Out78", "Out 7/8"},
    {Region::mixA, {276, 418, 157, 288}, 1360, 1370, "MixerA", "Mix A"},
    {Region::mixB, {433, 418, 157, 288}, 1370, 1380, "MixerB", "Mix B"},
    {Region::loopback1, {590, 418, 102, 288}, 1380, 1390, "Loopback", nullptr},
    {Region::loopback2, {692, 418, 102, 288}, 1400, 1410, "Loopback2", nullptr},
    {Region::loopback3, {794, 418, 102, 288}, 1410, 1420, "Loopback3", nullptr},
    {Region::speakers, {896, 418, 102, 288}, 1420, 1430, "Speakers", nullptr},
    {Region::headphone1, {998, 418, 102, 288}, 1430, 1440, "Headphone1", nullptr},
    {Region::headphone2, {1100, 418, 102, 288}, 1440, 1450, "Headphone2", nullptr},
    {Region::mobileOut, {1202, 418, 102, 288}, 1450, 1460, "MobileOut", nullptr},
    {Region::statusLine, {0, 706, 1304, 24}, 0, 0, nullptr, nullptr},
    {Region::fillerA, {1270, 99, 34, 288}, 0, 0, nullptr, nullptr},
    {Region::fillerB, {1270, 68, 34, 31}, 0, 0, nullptr, nullptr},
};

// The tests of this fixture build the page themselves, with nullptr, true and unreachableSite,
// instead of opening it over a device, so no device is plugged and no tick runs.
class MarskChildrenTest : public MarskPageTest
{
};

TEST_F(MarskChildrenTest, EveryChildHasTheBoundsTooltipsGroupAndNameOfThePageDescription)
{
    // The expected bounds hold only if the page gives itself 1304 x 730 when it is built.
    page = std::make_unique<MarskComponent>(nullptr, true, unreachableSite);
    // Checked first, so a region added to the layout without a row fails here rather than going
    // unchecked; only equal counts let k index both kChildren and the tiles.
    ASSERT_EQ(std::size(kChildren), static_cast<std::size_t>(component::marsk::layout::regionCount));
    for (std::size_t k = 0; k < std::size(kChildren); ++k)
    {
        const auto& row = kChildren[k];
        SCOPED_TRACE(component::marsk::layout::regionName(row.region));
        auto* child = page->getChild(row.region);
        ASSERT_NE(child, nullptr);
        // Each region's child lies directly on the page, not inside another panel, so its bounds
        // are in page coordinates.
        EXPECT_EQ(child->getParentComponent(), page.get());
        EXPECT_EQ(child->getBounds(), row.bounds);
        EXPECT_EQ(page->getTiles()[k].getBounds(), row.bounds) << "tile " << k << " covers region " << k;
        // Only channel panels carry a group; the header, the captions, the status line and the
        // fillers skip the path and tooltip checks.
        if (row.group != nullptr)
        {
            auto* identity = dynamic_cast<ref::Identity*>(child);
            ASSERT_NE(identity, nullptr);
            // The path is the identity's absolute path joined with "/", so Input1 gives
            // "Main/Input1".
            EXPECT_EQ(identity->getAbsolutePath().toString("/"), juce::String("Main/") + row.group);
            const auto& spec = component::marsk::children::panel(row.region);
            // The spec holds numbers relative to 1000: for Input1, tooltipFrom is 100 and
            // tooltipTo is 200.
            EXPECT_EQ(1000 + spec.tooltipFrom, row.tooltipFirst);
            EXPECT_EQ(1000 + spec.tooltipTo, row.tooltipLast);
        }
        if (row.defaultName != nullptr)
        {
            // A named panel is tried before a caption; a child of any other kind that has a
            // default name in the table fails the test.
            if (auto* panel = dynamic_cast<component::NamedPanel*>(child))
                EXPECT_EQ(panel->getPanelName(), row.defaultName);
            else if (auto* caption = dynamic_cast<component::ChannelsCaption*>(child))
                EXPECT_EQ(caption->getLabel().getText(), row.defaultName);
            else
                ADD_FAILURE() << "neither a named panel nor a caption";
        }
    }
}

// The link button, x 118 to 158, straddles the edge at 138 between the two input strips. The
// cover, 139 to 275 across and 100 to 705 down, lies one pixel inside Input2's region on every
// side.
TEST_F(MarskChildrenTest, TheStereoLinkButtonAndTheLinkCoverLieOverTheInputStrips)
{
    page = std::make_unique<MarskComponent>(nullptr, true, unreachableSite);
    EXPECT_EQ(page->getStereoLinkButton().getBounds(), juce::Rectangle<int>(118, 172, 40, 25));
    EXPECT_EQ(page->getStereoLinkButton().getTooltipKey().first(), 1010);
    EXPECT_EQ(page->getStereoLinkButton().getTooltipKey().last(), 1011);
    EXPECT_EQ(page->getLinkCover().getBounds(), juce::Rectangle<int>(139, 100, 136, 605));
    // The cover is hidden when the page is built, before any link state has been read.
    EXPECT_FALSE(page->getLinkCover().isVisible());
    // The button and the cover lie above the strips, the button above the cover.
    const auto indexOf = [this](juce::Component& c) { return page->getIndexOfChildComponent(&c); };
    // A higher child index is drawn above a lower one, so these two comparisons fix the stacking
    // order.
    EXPECT_GT(indexOf(page->getLinkCover()), indexOf(page->getInputStrip(1)));
    EXPECT_GT(indexOf(page->getStereoLinkButton()), indexOf(page->getLinkCover()));
}

TEST_F(MarskChildrenTest, TheHeaderPlacesItsRowAtTheRightOfTheLogo)
{
    page = std::make_unique<MarskComponent>(nullptr, true, unreachableSite);
    auto& header = page->getHeader();
    // The row runs left to right without gaps, all at y 19 and 29 high: 700 + 62 = 762, 762 + 237
    // = 999, 999 + 112 = 1111 and 1111 + 130 = 1241. A 9-pixel gap follows before the settings
    // button, which ends at 1279, 25 pixels short of the page's 1304.
    EXPECT_EQ(header.getPresetLabel().getBounds(), juce::Rectangle<int>(700, 19, 62, 29));
    EXPECT_EQ(header.getPresetBox().getBounds(), juce::Rectangle<int>(762, 19, 237, 29));
    EXPECT_EQ(header.getSampleRateLabel().getBounds(), juce::Rectangle<int>(999, 19, 112, 29));
    EXPECT_EQ(header.getSampleRateBox().getBounds(), juce::Rectangle<int>(1111, 19, 130, 29));
    EXPECT_EQ(header.getSettingsButton().getBounds(), juce::Rectangle<int>(1250, 19, 29, 29));
    ASSERT_NE(header.getLogo(), nullptr);
    const auto logo = header.getLogo()->getBoundsInParent();
    EXPECT_NEAR(logo.getX(), 10, 1);
    EXPECT_NEAR(logo.getY(), 19, 1);
    EXPECT_NEAR(logo.getWidth(), 411, 2);
    EXPECT_NEAR(logo.getHeight(), 30, 2);
    // 1002 is also one of the numbers the tooltip test requires the page to show when hovered.
    EXPECT_EQ(header.getSettingsButton().getTooltipKey().first(), 1002);
}

TEST_F(MarskChildrenTest, TheMixPanelPlacesItsSwitchKnobAndRings)
{
    page = std::make_unique<MarskComponent>(nullptr, true, unreachableSite);
    // Mix panel 1 is Mix B, whose tooltip block 1370 to 1380 holds the switch's 1372 and the
    // knob's 1373.
    auto& mix = page->getMixPanel(1);
    EXPECT_EQ(mix.getMaximizerSwitch().getBounds(), juce::Rectangle<int>(9, 39, 139, 21));
    // The amount knob and both rings share one rectangle, so the rings are drawn over the knob's
    // area.
    for (juce::Component* part :
         std::initializer_list<juce::Component*>{&mix.getAmountKnob(), &mix.getInputLevelRing(), &mix.getGainRing()})
        EXPECT_EQ(part->getBounds(), juce::Rectangle<int>(22, 87, 112, 111));
    EXPECT_EQ(mix.getMaximizerSwitch().getTooltipKey().first(), 1372);
    EXPECT_EQ(mix.getAmountKnob().getTooltipKey().first(), 1373);
    // Being the last child, the gain ring is drawn after both the knob and the input-level ring.
    EXPECT_EQ(mix.getIndexOfChildComponent(&mix.getGainRing()), mix.getNumChildComponents() - 1) << "on top";
}

// regionBounds cuts the given rectangle into one rectangle per Region, indexed by the
// enumeration's value; regions that find no room come back empty.
TEST(MarskLayoutTest, ACutTakesWhatIsLeftWhenThePageIsTooSmall)
{
    namespace layout = component::marsk::layout;
    // 80 high: header 68, status line 12; nothing else has room.
    const auto low = layout::regionBounds({0, 0, 1304, 80});
    EXPECT_EQ(low[static_cast<std::size_t>(Region::statusLine)], juce::Rectangle<int>(0, 68, 1304, 12));
    EXPECT_TRUE(low[static_cast<std::size_t>(Region::input1)].isEmpty());
    EXPECT_TRUE(low[static_cast<std::size_t>(Region::mixA)].isEmpty());
    // 900 wide: the playback strips from the left take their widths until nothing is left.
    const auto narrow = layout::regionBounds({0, 0, 900, 730});
    // out12 takes 590 to 760, and out34 starts at 760, so its 170 are cut to 140 and it ends at
    // the edge; out56 and fillerA get nothing.
    EXPECT_EQ(narrow[static_cast<std::size_t>(Region::out34)].getRight(), 900);
    EXPECT_EQ(narrow[static_cast<std::size_t>(Region::out56)].getWidth(), 0);
    EXPECT_EQ(narrow[static_cast<std::size_t>(Region::fillerA)].getWidth(), 0);
}

// ---- artwork ----

TEST(MarskPageImagesTest, EveryImageOfThePageLoadsAtBothSizes)
{
    testing::DefaultLookAndFeel lookAndFeel;
    namespace images = component::marsk::pageImages;
    // Each single image comes in two sizes: the plain one, and one twice as large for scale 2.
    for (const auto& spec : images::table.singleImages())
    {
        SCOPED_TRACE(std::string(spec.name));
        const auto image = images::image(spec.name);
        ASSERT_EQ(image.getImages().size(), 2u);
        const auto& plain = image.getImages()[0];
        const auto& twice = image.getImages()[1];
        EXPECT_EQ(plain.getWidth(), spec.width);
        EXPECT_EQ(plain.getHeight(), spec.height);
        EXPECT_EQ(twice.getWidth(), 2 * spec.width);
        EXPECT_EQ(twice.getHeight(), 2 * spec.height);
        const bool cornersOpaque =
            plain.getPixelAt(0, 0).isOpaque() && plain.getPixelAt(spec.width - 1, spec.height - 1).isOpaque();
        // An image with an opaque edge needs both its top-left and bottom-right pixels opaque. Any
        // other edge needs a top-left alpha below 0x40, that is, under 64 of 255.
        if (spec.edge == component::ImageEdge::opaque)
            EXPECT_TRUE(cornersOpaque) << "a background must cover its area";
        else
            EXPECT_LT(plain.getPixelAt(0, 0).getAlpha(), 0x40) << "drawn over a panel: its corners show the panel";
    }
}

TEST(MarskPageImagesTest, EveryButtonSetHasFourDistinctStatesOfOneSizeWithTransparentCorners)
{
    namespace images = component::marsk::pageImages;
    for (const auto& set : images::table.buttonImageSets())
    {
        SCOPED_TRACE(std::string(set.base));
        const auto states = images::buttonImages(set.base);
        // Each of the four states, the default included, needs both sizes and the set's plain
        // width and height.
        for (const auto* state : {&states.defaultImage, &states.pressed, &states.hover, &states.active})
        {
            ASSERT_EQ(state->getImages().size(), 2u);
            EXPECT_EQ(state->getWidth(), set.width);
            EXPECT_EQ(state->getHeight(), set.height);
            EXPECT_EQ(state->getImages()[1].getWidth(), 2 * set.width);
            EXPECT_LT(state->getImages()[0].getPixelAt(0, 0).getAlpha(), 0x40) << "rounded corners";
        }
        const auto& plain = states.defaultImage.getImages()[0];
        // Every other state is compared pixel by pixel with the default's plain image; the loops
        // stop at the first pixel that differs.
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

TEST(MarskPageImagesTest, ANameOutsideTheTableIsAFaultOfTheProgramNamingTheImage)
{
    namespace images = component::marsk::pageImages;
    // A try block rather than EXPECT_THROW, so the message can be searched for the name; the
    // button-set lookup below only needs to throw.
    try
    {
        images::image("marsk-no-such-image");
        FAIL() << "no error";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_NE(std::string(error.what()).find("marsk-no-such-image"), std::string::npos);
    }
    EXPECT_THROW(images::buttonImages("marsk-no-such-set"), std::logic_error);
}
} // namespace
} // namespace varnel::testing
