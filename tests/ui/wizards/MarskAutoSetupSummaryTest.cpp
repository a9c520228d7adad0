// The summary page: what it shows of the input's parameters on each path, the gain that
// follows the device, and the indicators that keep what they found.
#include "MarskAutoSetupTestSupport.h"

#include "ui/wizards/MarskAutoSetupSummaryPage.h"

namespace varnel::testing::marskwizard
{
namespace
{
using component::marsk::AutoSetupConfirmationPanel;

// summary() casts the shown page by reference, so it throws std::bad_cast on any page but the
// summary; call it only after goTo(8).
class MarskAutoSetupSummary : public MarskAutoSetupTest
{
public:
    AutoSetupConfirmationPanel& summary() { return dynamic_cast<AutoSetupConfirmationPanel&>(shownPage()); }
};

TEST_F(MarskAutoSetupSummary, TheBasicPathShowsOnlyTheGain)
{
    open(input1);
    frame().goTo(8);
    std::vector<juce::String> visible;
    // Only direct children of the page are read, in child order, so the expectation below also
    // fixes the order of the three labels and rules out any other visible label.
    for (auto* child : shownPage().getChildren())
        if (child->isVisible())
            if (auto* label = dynamic_cast<juce::Label*>(child))
                visible.push_back(label->getText());
    EXPECT_EQ(visible,
              (std::vector<juce::String>{"Autosetup has optimized these settings for you:", "Gain level", "20 dB"}));
    EXPECT_TRUE(summary().getFinishButton().isVisible());
    // The basic path keeps advancedFlag false, so the rows of the advanced path, such as the
    // compressor indicator, stay hidden.
    EXPECT_FALSE(summary().getCompressorIndicator().isVisible());
}

TEST_F(MarskAutoSetupSummary, TheAdvancedPathShowsWhatTheTreeHoldsWhenThePageIsShown)
{
    // The values are set and polled before the wizard opens; with the advanced flag set, the
    // summary is expected to show them once goTo(8) puts its page on screen.
    page->leaf("Main/Input1/PhantomPower").getValue() = true;
    page->leaf("Main/Input1/Compressor/Active").getValue() = true;
    page->leaf("Main/Input1/Expander/Active").getValue() = false;
    page->leaf("Main/Input1/HighPassFilter").getValue() = false;
    page->leaf("Main/Input1/Equalizer/Active").getValue() = false;
    page->tick();
    open(input1);
    frame().advancedFlag() = true;
    frame().goTo(8);
    EXPECT_TRUE(summary().getPhantomPowerIndicator().getToggleState());
    EXPECT_FALSE(summary().getLowCutIndicator().getToggleState());
    EXPECT_FALSE(summary().getExpanderIndicator().getToggleState());
    EXPECT_TRUE(summary().getCompressorIndicator().getToggleState());
    // The equalizer leaf is false above, yet its indicator is checked: on this page the check
    // stands for the equalizer being off.
    EXPECT_TRUE(summary().getEqualizerIndicator().getToggleState()) << "the check stands for the equalizer off";
    EXPECT_TRUE(summary().getEqualizerIndicator().isVisible());

    // Later changes on the device: the gain follows, the indicators keep what they found.
    page->setGainOnHardware(0, 35.5);
    const std::uint8_t phantomOff[] = {0};
    // Phantom power is cleared on the device itself; after the poll the indicator must still show
    // what it found when the page was shown.
    standin::bus().changeOnHardware(page->busId, settingsAddress, offsetof(api::iface_settings_t, gen.phantom_power),
                                    phantomOff);
    page->tick();
    EXPECT_EQ(summary().getGainValue().getText(), "36 dB");
    EXPECT_TRUE(summary().getPhantomPowerIndicator().getToggleState());
}

TEST(MarskAutoSetupGainText, WholeDecibelsWithHalvesToTheEvenNeighbour)
{
    // Halves go to the even whole number: 34.5 gives 34 and 35.5 gives 36, -5.5 gives -6, while
    // 34.49 is below the half and gives 34.
    const std::pair<double, const char*> cases[] = {
        {34.5, "34 dB"}, {35.5, "36 dB"}, {34.49, "34 dB"}, {-5.5, "-6 dB"}, {0.0, "0 dB"}, {71.6, "72 dB"},
    };
    for (const auto& [gain, text] : cases)
        EXPECT_EQ(component::marsk::gainText(gain), text) << gain;
}
} // namespace
} // namespace varnel::testing::marskwizard
