// The fixed places and ranges of the PELLO page's header, monitoring panel and input strips,
// held against tables written from the page's description (not from the program's own widget
// tables): a transposed number shows as the widget it belongs to.
#include "PelloPageTestSupport.h"
#include "app/toolkit/RotaryMeter.h"

#include <gtest/gtest.h>

namespace varnel::component::pello
{
namespace
{
class PelloPanelBoundsTest : public testing::PelloPageTest
{
protected:
    // openPage runs before each test body, so every test starts from a freshly opened page and a
    // header resized by one test never reaches another.
    void SetUp() override { openPage(); }
};

TEST_F(PelloPanelBoundsTest, TheHeadersWidgetsLieWhereTheDescriptionPutsThem)
{
    auto& header = page->getHeader();
    EXPECT_EQ(header.getBounds(), juce::Rectangle<int>(0, 0, 773, 50)) << "header";
    // Each row pairs the widget's name, used only in failure messages, with the component under
    // test and the bounds the page's description gives it.
    const struct
    {
        const char* widget;
        juce::Component* component;
        juce::Rectangle<int> bounds;
    } rows[] = {
        {"sample-rate label", &header.getSampleRateLabel(), {500, 10, 90, 29}},
        {"sample-rate box", &header.getSampleRateBox(), {590, 10, 120, 29}},
        {"settings button", &header.getSettingsButton(), {720, 8, 33, 33}},
        {"logo", &header.getLogo(), {12, 11, 390, 28}},
    };
    // The parent check comes first because getBounds is relative to the parent: the same rectangle
    // under another parent would put the widget somewhere else on the page.
    for (const auto& row : rows)
    {
        EXPECT_EQ(row.component->getParentComponent(), &header) << row.widget;
        EXPECT_EQ(row.component->getBounds(), row.bounds) << row.widget;
        EXPECT_TRUE(row.component->isVisible()) << row.widget;
    }
    // The label's text is checked as well as its place, so an empty label at the right bounds
    // still fails.
    EXPECT_EQ(header.getSampleRateLabel().getText(), "Sample rate:");
}

// Narrower than its row, the header gives the sample-rate label and box what is left of its
// width; the row and the settings button stay centred on its height, the logo in its place.
TEST_F(PelloPanelBoundsTest, ANarrowHeaderGivesItsSampleRateRowWhatIsLeft)
{
    auto& header = page->getHeader();
    // Width 560 is 60 short of the label's x of 500 plus its 90: the label keeps x 500 and gets
    // 560 − 500 = 60, and the box at x 560 is left width 0. Height 40 centres the 29-high row at
    // (40 − 29) / 2 = 5 and the 33-high button at (40 − 33) / 2 = 3, matching 10 and 8 in the
    // 50-high header.
    header.setSize(560, 40);
    EXPECT_EQ(header.getSampleRateLabel().getBounds(), juce::Rectangle<int>(500, 5, 60, 29));
    EXPECT_EQ(header.getSampleRateBox().getBounds(), juce::Rectangle<int>(560, 5, 0, 29));
    EXPECT_EQ(header.getSettingsButton().getBounds(), juce::Rectangle<int>(720, 3, 33, 33));
    // The logo's bounds equal those at full size, so narrowing the header must not move or shrink
    // it.
    EXPECT_EQ(header.getLogo().getBounds(), juce::Rectangle<int>(12, 11, 390, 28));
}

TEST_F(PelloPanelBoundsTest, TheInputsCaptionsAutosetupButtonLiesWhereTheDescriptionPutsIt)
{
    auto& caption = page->getInputsCaption();
    // These bounds are relative to the inputs caption, not to the page.
    EXPECT_EQ(caption.getAutosetupButton().getBounds(), juce::Rectangle<int>(14, 5, 77, 22));
    EXPECT_TRUE(caption.getAutosetupButton().isVisible());
}

TEST_F(PelloPanelBoundsTest, TheMonitoringPanelsWidgetsLieWhereTheDescriptionPutsThem)
{
    auto& panel = page->getMonitorPanel();
    // Only the panel's size is fixed here; its position on the page is left to the page layout.
    EXPECT_EQ(panel.getWidth(), 165) << "monitoring panel";
    EXPECT_EQ(panel.getHeight(), 292) << "monitoring panel";
    const struct
    {
        const char* widget;
        MonitorWidget which;
        juce::Rectangle<int> bounds;
    } rows[] = {
        {"balance knob", MonitorWidget::balanceKnob, {26, 77, 112, 110}},
        {"upper picture", MonitorWidget::upperPicture, {68, 14, 28, 24}},
        {"lower picture", MonitorWidget::lowerPicture, {102, 224, 31, 20}},
        {"microphone switch", MonitorWidget::microphoneSwitch, {48, 224, 23, 22}},
        {"instrument switch", MonitorWidget::instrumentSwitch, {21, 224, 23, 22}},
        {"dim switch", MonitorWidget::dimSwitch, {25, 256, 55, 26}},
        {"mono switch", MonitorWidget::monoSwitch, {85, 256, 55, 26}},
        {"\"Input / playback\"", MonitorWidget::mixLabel, {40, 46, 100, 20}},
        {"\"Direct\"", MonitorWidget::directLabel, {26, 195, 40, 14}},
        {"\"input signal\"", MonitorWidget::inputSignalLabel, {13, 208, 70, 14}},
        {"\"Computer\"", MonitorWidget::computerLabel, {89, 195, 60, 14}},
        {"\"audio\"", MonitorWidget::audioLabel, {100, 208, 40, 14}},
    };
    for (const auto& row : rows)
    {
        // widget(row.which) selects the panel's child by enum, so a swapped enum entry shows up as
        // the wrong bounds under that row's name.
        EXPECT_EQ(panel.widget(row.which).getParentComponent(), &panel) << row.widget;
        EXPECT_EQ(panel.widget(row.which).getBounds(), row.bounds) << row.widget;
    }

    // The balance runs from -100 (direct input, left stop) to 0 (computer, right stop).
    auto& knob = panel.getBalanceKnob();
    EXPECT_DOUBLE_EQ(knob.getMinimum(), -100.0) << "balance knob";
    EXPECT_DOUBLE_EQ(knob.getMaximum(), 0.0) << "balance knob";
    // The shown value is saved and restored at the end, so probing the pointer angle leaves the
    // knob as the page drew it; dontSendNotification keeps these probes from reaching the knob's
    // listeners.
    const auto shown = knob.getValue();
    knob.setValue(-100.0, juce::dontSendNotification);
    // The full range of 100 maps to a sweep of 282 degrees, from −141 at the left stop to +141 at
    // the right.
    EXPECT_FLOAT_EQ(knob.pointerAngle(), -141.0f) << "balance knob at its minimum";
    knob.setValue(0.0, juce::dontSendNotification);
    EXPECT_FLOAT_EQ(knob.pointerAngle(), 141.0f) << "balance knob at its maximum";
    knob.setValue(shown, juce::dontSendNotification);
}

TEST_F(PelloPanelBoundsTest, TheInputStripsWidgetsLieWhereTheDescriptionPutsThem)
{
    // One row carries the expected bounds for both strips; an empty rectangle means the strip must
    // not have that widget at all, so widget() must return null.
    struct Row
    {
        const char* widget;
        InputWidget which;
        juce::Rectangle<int> microphone; // empty: not on that strip
        juce::Rectangle<int> instrument;
    };
    // Some rows share bounds on purpose: the gain-reduction ring lies over the gain knob, and each
    // lock lies exactly over its Denoise or Comp button.
    const Row rows[] = {
        {"phantom power", InputWidget::phantomPower, {81, 48, 31, 22}, {}},
        {"low cut", InputWidget::lowCut, {47, 48, 31, 22}, {64, 48, 31, 22}},
        {"Clean", InputWidget::clean, {33, 192, 43, 22}, {33, 192, 43, 22}},
        {"Warm", InputWidget::warm, {76, 192, 43, 22}, {76, 192, 43, 22}},
        {"Vivid", InputWidget::vivid, {119, 192, 43, 22}, {119, 192, 43, 22}},
        {"Denoise", InputWidget::denoise, {32, 224, 63, 22}, {32, 224, 63, 22}},
        {"Comp", InputWidget::compress, {98, 224, 63, 22}, {98, 224, 63, 22}},
        {"MUTE", InputWidget::mute, {62, 256, 69, 26}, {62, 256, 69, 26}},
        {"gain knob", InputWidget::gainKnob, {51, 86, 92, 94}, {51, 86, 92, 94}},
        {"Autogain", InputWidget::autogain, {37, 159, 19, 21}, {37, 159, 19, 21}},
        {"gain-reduction ring", InputWidget::gainReduction, {51, 86, 92, 94}, {51, 86, 92, 94}},
        {"level scale", InputWidget::levelScale, {2, 50, 13, 196}, {2, 50, 13, 196}},
        {"level meter", InputWidget::levelMeter, {18, 48, 9, 198}, {18, 48, 9, 198}},
        {"clip mark", InputWidget::clipMark, {18, 43, 9, 4}, {18, 43, 9, 4}},
        {"clipguard", InputWidget::clipguard, {115, 48, 31, 22}, {98, 48, 31, 22}},
        {"channel icon", InputWidget::channelIcon, {91, 11, 10, 27}, {83, 12, 27, 25}},
        {"denoise lock", InputWidget::denoiseLock, {32, 224, 63, 22}, {32, 224, 63, 22}},
        {"compress lock", InputWidget::compressLock, {98, 224, 63, 22}, {98, 224, 63, 22}},
    };
    // Channel 0 is the microphone strip and channel 1 the instrument strip; rows whose two
    // rectangles differ, such as low cut and clipguard, catch a swapped strip.
    for (int channel = 0; channel < 2; ++channel)
    {
        auto& strip = page->getInputStrip(channel);
        const char* stripName = channel == 0 ? "microphone strip" : "instrument strip";
        for (const auto& row : rows)
        {
            const auto& expected = channel == 0 ? row.microphone : row.instrument;
            auto* widget = strip.widget(row.which);
            // A default-constructed rectangle has zero size, so isEmpty is true only for entries
            // written as {}.
            if (expected.isEmpty())
            {
                EXPECT_EQ(widget, nullptr) << stripName << ": " << row.widget;
                continue;
            }
            // ASSERT stops this test here, so a missing widget is reported once and never
            // dereferenced below.
            ASSERT_NE(widget, nullptr) << stripName << ": " << row.widget;
            EXPECT_EQ(widget->getBounds(), expected) << stripName << ": " << row.widget;
        }
    }
}

TEST_F(PelloPanelBoundsTest, TheGainKnobsSpanSeventyTwoAndSixtyDecibelsOverTheSameArc)
{
    const struct
    {
        const char* strip;
        int channel;
        double maximum;
    } rows[] = {{"microphone strip", 0, 72.0}, {"instrument strip", 1, 60.0}};
    for (const auto& row : rows)
    {
        auto& knob = page->getInputStrip(row.channel).getGainKnob();
        EXPECT_DOUBLE_EQ(knob.getMinimum(), 0.0) << row.strip << ": gain knob";
        EXPECT_DOUBLE_EQ(knob.getMaximum(), row.maximum) << row.strip << ": gain knob";
        const auto shown = knob.getValue();
        const struct
        {
            double value;
            float angle;
        } stops[] = {{0.0, -141.0f}, {row.maximum / 2.0, 0.0f}, {row.maximum, 141.0f}};
        for (const auto& stop : stops)
        {
            knob.setValue(stop.value, juce::dontSendNotification);
            // EXPECT_NEAR allows 0.01 degrees because the midpoint angle is computed from the
            // range, not set directly.
            EXPECT_NEAR(knob.pointerAngle(), stop.angle, 0.01f)
                << row.strip << ": gain knob at " << stop.value << " dB";
        }
        // Restoring after all three stops leaves the knob at the value the page showed before the
        // probe.
        knob.setValue(shown, juce::dontSendNotification);

        // The gain-reduction ring over it counts 0 to 20 dB.
        auto& ring = page->getInputStrip(row.channel).getGainReductionRing();
        // The ring's bounds are read as floats, unlike the knob's doubles, so they are compared
        // with EXPECT_FLOAT_EQ.
        EXPECT_FLOAT_EQ(ring.getMinimum(), 0.0f) << row.strip << ": gain-reduction ring";
        EXPECT_FLOAT_EQ(ring.getMaximum(), 20.0f) << row.strip << ": gain-reduction ring";
    }
}
} // namespace
} // namespace varnel::component::pello
