#pragma once
// The "Audio" section of the PELLO settings window: what the computer's volume control drives,
// the USB buffer size, and the switches of the device's audio behaviour, each bound to a leaf
// of Main/HardwareBox (the section is no identity: its paths resolve against the settings page).
// The macOS streaming switch is bound to nothing: it shows the page's USB mode and only opens
// the restart window, since the mode changes with a restart of the device.

#include "app/toolkit/CapsuleToggleButton.h"
#include "app/toolkit/ComboBox.h"
#include "app/toolkit/DeviceRoot.h"
#include "ui/pello/PowerCycleWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <span>

namespace varnel::component::pello
{
// The section's switches, top to bottom.
enum class AudioSwitch
{
    gainLock,
    mixToSpeakers,
    highImpedanceHeadphone,
    highVolumeSpeaker,
    mobileStreaming,
    macosStreaming,
};

struct AudioSwitchRow
{
    AudioSwitch which;
    const char* label;
    const juce::Identifier* property; // null: bound to nothing
    int y;                            // the label's row
    int height;
};

struct AudioComboRow
{
    const char* label;
    const juce::Identifier* property;
    int y;
};

// A grey note line under a switch.
struct AudioNoteRow
{
    const char* text;
    int y;
};

std::span<const AudioSwitchRow> audioSwitchRows();
std::span<const AudioComboRow> audioComboRows();
std::span<const AudioNoteRow> audioNoteRows();

class AudioSettingsComponent : public juce::Component, public DeviceRootReferrer
{
public:
    static constexpr int rowHeight = 27;
    static constexpr int switchWidth = 34;
    static constexpr int switchHeight = 18;

    explicit AudioSettingsComponent(DeviceRoot* page);

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The macOS streaming switch was clicked (and has flipped): it is set back to the page's
    // mode and the restart window asks for the other mode.
    void onStreamingModeToggled();

    ComboBox& getVolumeMapBox() noexcept { return *combos[0]; }
    ComboBox& getBufferSizeBox() noexcept { return *combos[1]; }
    CapsuleToggleButton& getSwitch(AudioSwitch which) noexcept { return *switches[static_cast<std::size_t>(which)]; }
    juce::Label& getSwitchLabel(AudioSwitch which) noexcept { return *switchLabels[static_cast<std::size_t>(which)]; }
    PowerCycleWindow* getRestartWindow() const noexcept { return restartWindow.getComponent(); }

private:
    std::array<std::unique_ptr<juce::Label>, 2> comboLabels;
    std::array<std::unique_ptr<ComboBox>, 2> combos;
    std::array<std::unique_ptr<juce::Label>, 6> switchLabels;
    std::array<std::unique_ptr<CapsuleToggleButton>, 6> switches;
    std::array<std::unique_ptr<juce::Label>, 4> notes;
    // The last restart window opened here; it deletes itself.
    juce::Component::SafePointer<PowerCycleWindow> restartWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AudioSettingsComponent)
};
} // namespace varnel::component::pello
