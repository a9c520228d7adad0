#pragma once
// The "Custom button" section of the PELLO settings window: what a short press on the device's
// custom button does, one of eight actions, chosen with round radio buttons that all select a
// value of the one leaf Main/HardwareBox/CustomButton (the leaf alone makes them a group).

#include "app/toolkit/CircleRadioButton.h"
#include "app/toolkit/DeviceRoot.h"
#include "device/pello/PelloApiV1.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <span>

namespace varnel::component::pello
{
using CustomButtonAction = VRN::Pello::APIv1::CustomButtonShortPress;

struct CustomButtonRow
{
    const char* label;
    CustomButtonAction action;
    int y;
};

// Bullet lines that explain the two "Toggle" actions.
struct CustomButtonNote
{
    const char* text; // after the bullet; its two leading spaces belong to the translated text
    int y;
};

std::span<const CustomButtonRow> customButtonRows();
std::span<const CustomButtonNote> customButtonNotes();

class CustomSettingsComponent : public juce::Component, public DeviceRootReferrer
{
public:
    static constexpr int actionCount = 8;
    static constexpr int noteCount = 4;

    explicit CustomSettingsComponent(DeviceRoot* page);

    void paint(juce::Graphics& g) override;
    void resized() override;

    EnumCircleRadioButton<CustomButtonAction>& getRadio(std::size_t row) noexcept { return *radios[row]; }
    juce::Label& getLabel(std::size_t row) noexcept { return *labels[row]; }
    juce::Label& getNote(std::size_t note) noexcept { return *notes[note]; }

private:
    std::array<std::unique_ptr<juce::Label>, actionCount> labels;
    std::array<std::unique_ptr<EnumCircleRadioButton<CustomButtonAction>>, actionCount> radios;
    std::array<std::unique_ptr<juce::Label>, noteCount> notes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomSettingsComponent)
};
} // namespace varnel::component::pello
