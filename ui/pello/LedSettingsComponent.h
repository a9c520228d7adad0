#pragma once
// The "LEDs" section of the PELLO settings window: the LED brightness, the colour of each of the
// five LED groups and the button that resets the colours; every control bound to a leaf of
// Main/HardwareBox (the section is no identity: its paths resolve against the settings page).

#include "app/toolkit/ColorButton.h"
#include "app/toolkit/ComboBox.h"
#include "app/toolkit/DeviceRoot.h"
#include "ui/pello/SettingsWidgets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <span>

namespace varnel::component::pello
{
struct LedColourRow
{
    const char* label;
    const juce::Identifier* property;
};

// Icons, metering, mute, parameter, gain reduction.
std::span<const LedColourRow> ledColourRows();

// A colour leaf holds 0xRRGGBB; bits above the low 24 are no part of the colour.
juce::Colour colourFromLedValue(const juce::var& value);
juce::var ledValueFromColour(juce::Colour colour);

class LEDsSettingsComponent : public juce::Component, public DeviceRootReferrer
{
public:
    static constexpr int colourCount = 5;

    explicit LEDsSettingsComponent(DeviceRoot* page);

    void paint(juce::Graphics& g) override;
    void resized() override;

    ComboBox& getBrightnessBox() noexcept { return brightnessBox; }
    ColorButton& getColourButton(std::size_t row) noexcept { return *colourButtons[row]; }
    juce::Label& getColourLabel(std::size_t row) noexcept { return *colourLabels[row]; }
    CommandButton& getResetColoursButton() noexcept { return resetColorsButton; }

private:
    juce::Label brightnessLabel;
    ComboBox brightnessBox;
    juce::Label colorsLabel;
    std::array<std::unique_ptr<juce::Label>, colourCount> colourLabels;
    std::array<std::unique_ptr<ColorButton>, colourCount> colourButtons;
    CommandButton resetColorsButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LEDsSettingsComponent)
};
} // namespace varnel::component::pello
