/*
 * Builds the LEDs section of the PELLO settings window: a brightness combo box, one label and
 * colour button per LED group taken from a five-row table, and a reset button, each bound by path
 * to its leaf. Colour buttons convert between a leaf's integer and a juce::Colour through the two
 * functions below, which keep only the low 24 bits. resized lays the controls out in a fixed row
 * grid inside a margin.
 */
#include "ui/pello/LedSettingsComponent.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/LayoutHelpers.h"
#include "app/toolkit/OptionTables.h"
#include "model/Binding.h"
#include "model/StateIds.h"

namespace varnel::component::pello
{
namespace
{
namespace ids = tree::ids;

constexpr int ledSectionWidth = 400;
constexpr int ledSectionHeight = 200;
constexpr int ledMargin = 20;
constexpr int ledLabelColumn = 260;
constexpr int comboHeight = 27;
constexpr int ledRowHeight = 30;
constexpr int firstColourRow = 67;
constexpr int buttonWidth = 60;
constexpr int ledButtonHeight = 26;
constexpr int resetRow = 235;
// Keeps the 0xRRGGBB part of a value and drops the alpha byte or any higher bits.
constexpr int colourMask = 0xFFFFFF;

// clang-format off
const LedColourRow kColourRows[] = {
    {"Icons",          &ids::Icons},
    {"Metering",       &ids::Metering},
    {"Mute",           &ids::Mute},
    {"Parameter",      &ids::Parameter},
    {"Gain reduction", &ids::GainReduction},
};
// clang-format on
static_assert(std::size(kColourRows) == LEDsSettingsComponent::colourCount);
} // namespace

// The static_assert above ties this table's length to colourCount, so the arrays in the component
// can be indexed by row.
std::span<const LedColourRow> ledColourRows()
{
    return kColourRows;
}

// Masks the value to 24 bits and forces full opacity; for example, 0x12FF8800 becomes the colour
// 0xFFFF8800.
juce::Colour colourFromLedValue(const juce::var& value)
{
    const auto rgb = static_cast<juce::uint32>(ref::intFromVar(value)) & static_cast<juce::uint32>(colourMask);
    return juce::Colour(0xFF000000u | rgb);
}

// Drops the alpha byte: opaque 0xFFFF8800 becomes 0xFF8800, so a round trip through both functions
// keeps the RGB.
juce::var ledValueFromColour(juce::Colour colour)
{
    return static_cast<int>(colour.getARGB() & static_cast<juce::uint32>(colourMask));
}

LEDsSettingsComponent::LEDsSettingsComponent(DeviceRoot* page)
    : DeviceRootReferrer(page), brightnessBox(ref::PropertyPathList(ids::LEDBrightness), ledBrightnessOptions(), false),
      resetColorsButton(ref::PropertyPathList(ids::ResetLedColors), VarnelTextButton::Style::standard, {},
                        regularFont(13.0f))
{
    styleSettingsLabel(brightnessLabel, "LED brightness:");
    styleSettingsLabel(colorsLabel, "LED colors:");
    addAndMakeVisible(brightnessLabel);
    addAndMakeVisible(brightnessBox);
    addAndMakeVisible(colorsLabel);
    for (std::size_t i = 0; i < colourLabels.size(); ++i)
    {
        colourLabels[i] = std::make_unique<juce::Label>();
        styleSettingsLabel(*colourLabels[i], kColourRows[i].label);
        colourButtons[i] = std::make_unique<ColorButton>(ref::PropertyPathList(*kColourRows[i].property),
                                                         colourFromLedValue, ledValueFromColour);
        addAndMakeVisible(*colourLabels[i]);
        addAndMakeVisible(*colourButtons[i]);
    }
    resetColorsButton.setFont(boldFont(14.0f));
    resetColorsButton.setButtonText(juce::translate("Reset LED colors"));
    addAndMakeVisible(resetColorsButton);
    setSize(ledSectionWidth, ledSectionHeight);
}

void LEDsSettingsComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::windowBackground));
}

void LEDsSettingsComponent::resized()
{
    // `a` is the content width, never negative, and the label column is at most 260 wide; at width
    // 400, `a` is 360, so the combo box starts at x 280 and is 100 wide.
    const int a = juce::jmax(getWidth() - 2 * ledMargin, 0);
    const int m = juce::jmin(a, ledLabelColumn);
    brightnessLabel.setBounds(ledMargin, 0, m, comboHeight);
    brightnessBox.setBounds(ledMargin + m, 0, a - m, comboHeight);
    colorsLabel.setBounds(ledMargin, 37, a, ledRowHeight);
    for (std::size_t i = 0; i < colourLabels.size(); ++i)
    {
        // Colour rows start at y 67 and step by 30 (67, 97 … 187); each 26-high button sits 2
        // below its row's top, centred in the 30-high row.
        const int y = firstColourRow + static_cast<int>(i) * ledRowHeight;
        colourLabels[i]->setBounds(ledMargin, y, a - buttonWidth, ledRowHeight);
        colourButtons[i]->setBounds(ledMargin + a - buttonWidth, y + 2, buttonWidth, ledButtonHeight);
    }
    placeTextButtonRightAligned(resetColorsButton, {ledMargin, resetRow, a, ledRowHeight});
}
} // namespace varnel::component::pello
