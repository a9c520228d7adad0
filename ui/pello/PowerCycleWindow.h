#pragma once
// The small modal window in which the user confirms a switch of the PELLO's USB mode, which makes
// the device restart under its other product id. It shows the caller's message and a progress
// bar for four seconds, then "OK" (send the mode command at once and close) and "Cancel".
//
// Lifetime: the window owns itself and its content; it is deleted when its modal state ends
// (OK, Cancel or the title bar's close button, or the main component dismissing modal windows
// on a device change), always after
// the click handler that ended it has returned. It keeps the page only through a SafePointer:
// a page deleted meanwhile makes "OK" send nothing.

#include "app/toolkit/Component.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/TextButton.h"
#include "device/pello/PelloDevice.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component::pello
{
class PelloComponent;

class PowerCycleComponent : public Component, public juce::Timer, public DeviceRootReferrer
{
public:
    static constexpr int tickIntervalMs = 100;
    static constexpr int ticksBeforeChoice = 40; // the buttons appear after four seconds

    // Starts the progress at once.
    PowerCycleComponent(DeviceRoot* page, VRN::Pello::PelloDeviceMode requestedMode, const juce::String& message);
    ~PowerCycleComponent() override;

    // One tick of the progress; the counter belongs to this window alone.
    void timerCallback() override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    // "OK": sends the mode command when the device runs in the other mode, then closes the
    // window. A device that does not take the command keeps the window open with the error.
    void onConfirm();
    // "Cancel": closes the window.
    void onCancel();

    VRN::Pello::PelloDeviceMode getRequestedMode() const noexcept { return requestedMode; }
    double getProgress() const noexcept { return progress; }
    bool isChoiceShown() const noexcept { return okButton.getParentComponent() == this; }
    const juce::Label& getMessageLabel() const noexcept { return messageLabel; }
    juce::ProgressBar& getProgressBar() noexcept { return progressBar; }
    VarnelTextButton& getOkButton() noexcept { return okButton; }
    VarnelTextButton& getCancelButton() noexcept { return cancelButton; }

private:
    void showChoice();
    // Ends the window once the running handler has returned.
    void closeWindow();

    VRN::Pello::PelloDeviceMode requestedMode;
    juce::Component::SafePointer<PelloComponent> page;
    double progress = 0.0;
    int ticks = 0;
    bool closing = false;
    juce::Label messageLabel;
    juce::ImageComponent icon;
    juce::ProgressBar progressBar{progress};
    VarnelTextButton okButton;
    VarnelTextButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PowerCycleComponent)
};

class PowerCycleWindow final : public juce::DocumentWindow
{
public:
    static constexpr int width = 350;
    static constexpr int height = 160;

    // "macOS streaming mode", centred, modal with the keyboard focus; deleted when dismissed.
    PowerCycleWindow(DeviceRoot* page, VRN::Pello::PelloDeviceMode requestedMode, const juce::String& message);

    PowerCycleComponent& getContent() noexcept { return *content; }

    // The title bar's close button (the system draws one on the native title bar): as Cancel.
    void closeButtonPressed() override;

    // Ends the window; it is deleted asynchronously, never inside the caller.
    void dismiss();

private:
    PowerCycleComponent* content; // owned by the window

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PowerCycleWindow)
};
} // namespace varnel::component::pello
