#pragma once
// The "General" section of the MARSK settings window: the device-wide settings of
// Main/HardwareBox (what the computer's volume controls drive, the ASIO buffer size, the LED
// brightness, the mobile streaming mode) and the source that may replace inputs 1/2 on the
// USB channels 1/2.
//
// The section's first path is empty, so it keeps the identity of the settings window
// (Main/HardwareBox) and its widgets resolve below it; binding index 1 is Input12Source.
// The overwrite switch is bound to nothing: it shows whether a source replaces inputs 1/2
// (Input12Source other than 0) and follows that value also when the device changes it, so a
// later click never writes back a source the device has left. Turning it off remembers the
// source it replaces, turning it on restores it (Mix A before anything was remembered).
//
// Lifetime: a panel of the settings window's concertina; the page and its tree outlive it.

#include "app/toolkit/CapsuleToggleButton.h"
#include "app/toolkit/ComboBox.h"
#include "app/toolkit/Component.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/Overlays.h"
#include "model/ListeningPropertyBinder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

namespace varnel::component::marsk
{
// The source that the overwrite switch restores before it has remembered one: Mix A.
inline constexpr std::uint8_t initialRememberedSource = 4;

// The choices of the source box: every channel pair of the USB mapping that can replace
// inputs 1/2, with the user's name of the channel where there is one.
OptionList input12SourceOptions();

class GeneralSettingsComponent : public Component, public ref::ListeningPropertyBinder, public DeviceRootReferrer
{
public:
    static constexpr int width = 400;
    static constexpr int height = 200;

    explicit GeneralSettingsComponent(DeviceRoot* page);

    void paint(juce::Graphics& g) override;
    void resized() override;

    // ---- binder ----
    void bindingsComplete() override;
    void refresh(juce::Value& value) override;

    // The overwrite switch was clicked (its state has flipped already).
    void onOverwriteToggled();

    // ---- for the tests ----
    ComboBox& getVolumeMapBox() noexcept { return *combos[0]; }
    ComboBox& getBufferSizeBox() noexcept { return *combos[1]; }
    ComboBox& getBrightnessBox() noexcept { return *combos[2]; }
    ComboBox& getSourceBox() noexcept { return *sourceBox; }
    CapsuleToggleButton& getMobileStreamingSwitch() noexcept { return *mobileStreamingSwitch; }
    CapsuleToggleButton& getOverwriteSwitch() noexcept { return *overwriteSwitch; }
    const juce::Component& getOverlay() const noexcept { return overlay; }
    std::uint8_t getRememberedSource() const noexcept { return rememberedSource; }
    const juce::Label& getComboLabel(std::size_t row) const noexcept { return comboLabels[row]; }

protected:
    void valueChanged(juce::Value& value) override;

private:
    // Switch and overlay show the bound source.
    void followSource();
    int boundSource() const;

    std::uint8_t rememberedSource = initialRememberedSource;
    std::array<juce::Label, 3> comboLabels;
    std::array<std::unique_ptr<ComboBox>, 3> combos;
    juce::Label mobileStreamingLabel;
    std::unique_ptr<CapsuleToggleButton> mobileStreamingSwitch;
    juce::Label mobileStreamingNote;
    juce::Label overwriteLabel;
    std::unique_ptr<CapsuleToggleButton> overwriteSwitch;
    std::unique_ptr<ComboBox> sourceBox;
    std::array<juce::Label, 3> overwriteNotes;
    ButtonDisabledOverlay overlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GeneralSettingsComponent)
};
} // namespace varnel::component::marsk
