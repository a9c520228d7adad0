// The wizard's tables: its pages (held against an independent list of what each index is) and
// its images (each loads at both resolutions with the size the pages give it).
#include "MarskAutoSetupTestSupport.h"

#include "ui/wizards/MarskAutoSetupImages.h"
#include "ui/wizards/MarskAutoSetupMeasurementPages.h"
#include "ui/wizards/MarskAutoSetupPages.h"
#include "ui/wizards/MarskAutoSetupQuestionPages.h"
#include "ui/wizards/MarskAutoSetupSummaryPage.h"
#include "ui/wizards/MarskAutoSetupSwitchPages.h"

#include <typeinfo>

namespace varnel::testing::marskwizard
{
namespace
{
namespace marsk = component::marsk;
namespace images = marsk::autoSetupImages;

TEST(MarskAutoSetupTables, EachIndexBuildsItsPageWithItsTitle)
{
    DefaultLookAndFeel lookAndFeel;
    // usesParameters holds whether the page is a ListeningPropertyBinder, that is, whether it
    // binds to the parameter tree.
    struct Oracle
    {
        const std::type_info& type;
        const char* title;
        bool usesParameters;
    };
    const Oracle oracle[] = {
        {typeid(marsk::AutoSetupConnectPanel), "What did you connect?", true},
        {typeid(marsk::AutoSetupAdvancedOrBasicPanel), "Which settings do you want to optimize?", false},
        {typeid(marsk::AutoSetupSingOrTalkPanel), "What would you like to do?", false},
        {typeid(marsk::AutoSetupLowCutPanel), "Would you like to use a low-cut filter?", true},
        {typeid(marsk::AutoSetupSoundTestPanel), "Let's test your sound!", true},
        {typeid(marsk::AutoSetupCompressorPanel), "Would you like to use a compressor?", true},
        {typeid(marsk::AutoSetupExpanderPanel), "Would you like to use an expander?", true},
        {typeid(marsk::AutoSetupAmbientNoiseTestPanel), "Now test your ambient noise", true},
        {typeid(marsk::AutoSetupConfirmationPanel), "Autosetup has optimized these settings for you:", true},
    };
    // The pages table and the oracle must have the same length; the loop then walks every index up
    // to autoSetupPageCount.
    ASSERT_EQ(marsk::autoSetupPages().size(), std::size(oracle));
    for (int index = 0; index < marsk::autoSetupPageCount; ++index)
    {
        SCOPED_TRACE(index);
        const auto& expected = oracle[index];
        // Pages are built with a null second argument, so building a page and reading its title
        // must work without it.
        const auto page = marsk::makeAutoSetupPage(index, nullptr);
        ASSERT_NE(page, nullptr);
        // typeid of the dereferenced page gives its dynamic type, since the pages are polymorphic.
        EXPECT_EQ(typeid(*page), expected.type);
        EXPECT_EQ(page->getTitleLabel().getText(), expected.title);
        EXPECT_EQ(dynamic_cast<ref::ListeningPropertyBinder*>(page.get()) != nullptr, expected.usesParameters);
    }
    // Indexes outside the table, both -1 and 9, one past the last page, build nothing instead of
    // failing.
    EXPECT_EQ(marsk::makeAutoSetupPage(-1, nullptr), nullptr);
    EXPECT_EQ(marsk::makeAutoSetupPage(9, nullptr), nullptr);
}

TEST(MarskAutoSetupTables, EveryImageLoadsAtBothSizesWithTheSizeThePagesGiveIt)
{
    DefaultLookAndFeel lookAndFeel;
    for (const auto& spec : images::table.singleImages())
    {
        SCOPED_TRACE(std::string(spec.name));
        const auto image = images::image(spec.name);
        // Two images per entry: index 0 at the page size and index 1 at twice the width and
        // height, for display scale 2.
        ASSERT_EQ(image.getImages().size(), 2u);
        EXPECT_EQ(image.getImages()[0].getBounds(), juce::Rectangle<int>(spec.width, spec.height));
        EXPECT_EQ(image.getImages()[1].getBounds(), juce::Rectangle<int>(2 * spec.width, 2 * spec.height));
        // An image as wide as the frame counts as a background, so its top-left pixel must be
        // opaque; any narrower image must be transparent there.
        const bool background = spec.width == AutoSetupBaseComponent::frameWidth;
        EXPECT_EQ(image.getImages()[0].getPixelAt(0, 0).isOpaque(), background)
            << "backgrounds cover the page, indicators show the row behind them";
    }
    // An unknown image name throws std::logic_error rather than returning an empty image.
    EXPECT_THROW(images::image("marsk-autosetup-nothing"), std::logic_error);
}
} // namespace
} // namespace varnel::testing::marskwizard
