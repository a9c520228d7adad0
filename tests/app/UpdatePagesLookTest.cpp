// The update pages as the user sees them: they are the kit's components,
// their buttons are the kit's text buttons in the pages' styles and fonts,
// and every page and state draws (snapshots are written when
// VARNEL_KIT_SNAPSHOTS names a folder).
#include "app/toolkit/Component.h"
#include "app/toolkit/Fonts.h"
#include "app/update/UpdateComponent.h"
#include "app/update/UpdateComponentNoUpdates.h"
#include "app/update/UpdateComponentUpdateAvailable.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace varnel::component
{
namespace
{
using test::DefaultLookAndFeel;

// The check runs at compile time, so a page type that stops deriving from the kit's Component
// breaks the build before any test runs.
static_assert(std::is_base_of_v<Component, BaseUpdateComponent>);
static_assert(std::is_base_of_v<Component, UpdateComponent>);

// Every page gets the same 420 by 190 size before it is painted over black. The button and title
// bounds checked below, and the pixel areas sampled in ButtonsDrawTheirStyleColours, are those of
// a page at this size.
juce::Image renderPage(juce::Component& page)
{
    page.setSize(420, 190);
    return test::snapshot(page, juce::Colours::black);
}

// Only the typeface name, style and height are compared. The what text names the failing button or
// label in the output.
void expectSameFont(const juce::Font& actual, const juce::Font& expected, const std::string& what)
{
    EXPECT_EQ(actual.getTypefaceName(), expected.getTypefaceName()) << what;
    EXPECT_EQ(actual.getTypefaceStyle(), expected.getTypefaceStyle()) << what;
    EXPECT_FLOAT_EQ(actual.getHeight(), expected.getHeight()) << what;
}

// The button is the kit's button of the style, shown in the bold font of
// height 14, at its place.
void expectPageButton(const VarnelTextButton& button, VarnelTextButton::Style style, juce::Rectangle<int> bounds,
                      const std::string& what)
{
    // The reference is built in a regular 13 font, unlike the pages' buttons, so only its colours,
    // which follow from the style, are used. The font is checked separately against bold 14.
    const VarnelTextButton reference(style, "reference", regularFont(13.0f));
    const auto& colours = button.buttonColours();
    const auto& expected = reference.buttonColours();
    EXPECT_EQ(colours.fill, expected.fill) << what;
    EXPECT_EQ(colours.outline, expected.outline) << what;
    EXPECT_EQ(colours.text, expected.text) << what;
    // A button without its own font stops the helper here rather than dereferencing null. The
    // ASSERT returns only from this helper, and the test goes on.
    ASSERT_NE(button.ownFont(), nullptr) << what;
    expectSameFont(*button.ownFont(), boldFont(14.0f), what);
    EXPECT_EQ(button.getBounds(), bounds) << what;
}

void expectTitle(const juce::Label& title)
{
    // isBold confirms that the Bold style name really yields a bold font, not just a matching
    // style string.
    expectSameFont(title.getFont(), juce::Font(uiTypefaceName(), "Bold", 14.0f), "title");
    EXPECT_TRUE(title.getFont().isBold());
    // Every page puts its title at this same place.
    EXPECT_EQ(title.getBounds(), juce::Rectangle<int>(94, 22, 220, 25));
}

TEST(UpdatePagesLook, PagesUseTheKitsButtonsInTheirStylesAndFonts)
{
    // It is installed before any page is built, so pages draw with the program's look-and-feel. It
    // is reset to none when the test ends.
    DefaultLookAndFeel lookAndFeel;

    UpdateComponentNoUpdates none(nullptr, update::DeviceModel::marsk);
    // The page is rendered before its bounds are checked because renderPage sets its size, which
    // lays out the buttons.
    test::keepSnapshot(renderPage(none), "update-no-updates");
    expectPageButton(none.getActionButton(), VarnelTextButton::Style::action, {258, 134, 152, 32}, "no updates: OK");
    expectTitle(none.getTitleLabel());

    UpdateComponentUpdateAvailable offer(update::Offer::firmwareAndApplication, {"", "2.1.0", "11"},
                                         {"", "1.4.2", "12"}, nullptr, "", nullptr, update::DeviceModel::marsk);
    test::keepSnapshot(renderPage(offer), "update-offer");
    expectPageButton(offer.getActionButton(), VarnelTextButton::Style::action, {258, 134, 152, 32}, "offer: Download");
    ASSERT_NE(offer.getCancelButton(), nullptr);
    // The secondary Cancel button sits to the left of the action button on the same row at y 134.
    // It spans 110 to 244 with a height of 30, while the action button spans 258 to 410 with a
    // height of 32.
    expectPageButton(*offer.getCancelButton(), VarnelTextButton::Style::secondary, {110, 134, 134, 30},
                     "offer: Cancel");
    expectTitle(offer.getTitleLabel());

    // Downloading keeps one action button at the same bounds, now captioned Cancel, and the page
    // is redrawn for its own snapshot.
    offer.setState(UpdateComponentUpdateAvailable::State::downloadingCombinedFirmware);
    test::keepSnapshot(renderPage(offer), "update-downloading");
    expectPageButton(offer.getActionButton(), VarnelTextButton::Style::action, {258, 134, 152, 32},
                     "downloading: Cancel");

    UpdateComponent local;
    local.setSize(420, 190);
    // The button starts hidden. It is shown by hand after the progress is set, so the snapshot
    // holds both the progress and the button.
    EXPECT_FALSE(local.getButton().isVisible());
    local.setProgressPercent(42);
    local.getButton().setVisible(true);
    test::keepSnapshot(test::snapshot(local, juce::Colours::black), "update-local");
    expectPageButton(local.getButton(), VarnelTextButton::Style::action, {258, 134, 152, 32}, "local: Relaunch app");
    expectTitle(local.getTitleLabel());
}

TEST(UpdatePagesLook, ButtonsDrawTheirStyleColours)
{
    DefaultLookAndFeel lookAndFeel;
    UpdateComponentUpdateAvailable offer(update::Offer::firmware, {"", "2.1.0", "11"}, {}, nullptr, "", nullptr,
                                         update::DeviceModel::pello);
    const auto image = renderPage(offer);

    // The main action fills with the style's green, the secondary button
    // with its dark fill; both keep the page's background around them.
    const auto actionFill = offer.getActionButton().buttonColours().fill[0];
    const auto cancelFill = offer.getCancelButton()->buttonColours().fill[0];
    // If both styles shared a fill, the pixel counts could not tell the buttons apart, so the test
    // stops here.
    ASSERT_NE(actionFill, cancelFill);
    // The 20 by 10 area at (270, 140) lies inside the action button, which spans 258 to 410 and
    // 134 to 166. More than 150 of its 200 pixels must be the fill, which leaves room for text and
    // edge blending.
    EXPECT_GT(test::countColour(image, {270, 140, 20, 10}, actionFill), 150);
    // The area at (120, 140) lies inside the Cancel button, which spans 110 to 244 and 134 to 164.
    EXPECT_GT(test::countColour(image, {120, 140, 20, 10}, cancelFill), 150);
    // Not one pixel of the secondary fill may appear inside the action button.
    EXPECT_EQ(test::countColour(image, {270, 140, 20, 10}, cancelFill), 0);
}
} // namespace
} // namespace varnel::component
