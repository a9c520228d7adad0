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

constexpr int sectionWidth = 400;
constexpr int sectionHeight = 200;
constexpr int margin = 20;
constexpr int labelColumn = 260;
constexpr int comboHeight = 27;
constexpr int rowHeight = 30;
constexpr int firstColourRow = 67;
constexpr int buttonWidth = 60;
constexpr int buttonHeight = 26;
constexpr int resetRow = 235;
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

std::span<const LedColourRow> ledColourRows()
{
    return kColourRows;
}

juce::Colour colourFromLedValue(const juce::var& value)
{
    const auto rgb = static_cast<juce::uint32>(ref::intFromVar(value)) & static_cast<juce::uint32>(colourMask);
    return juce::Colour(0xFF000000u | rgb);
}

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
    setSize(sectionWidth, sectionHeight);
}

void LEDsSettingsComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::windowBackground));
}

void LEDsSettingsComponent::resized()
{
    const int a = juce::jmax(getWidth() - 2 * margin, 0);
    const int m = juce::jmin(a, labelColumn);
    brightnessLabel.setBounds(margin, 0, m, comboHeight);
    brightnessBox.setBounds(margin + m, 0, a - m, comboHeight);
    colorsLabel.setBounds(margin, 37, a, rowHeight);
    for (std::size_t i = 0; i < colourLabels.size(); ++i)
    {
        const int y = firstColourRow + static_cast<int>(i) * rowHeight;
        colourLabels[i]->setBounds(margin, y, a - buttonWidth, rowHeight);
        colourButtons[i]->setBounds(margin + a - buttonWidth, y + 2, buttonWidth, buttonHeight);
    }
    placeTextButtonRightAligned(resetColorsButton, {margin, resetRow, a, rowHeight});
}
} // namespace varnel::component::pello
