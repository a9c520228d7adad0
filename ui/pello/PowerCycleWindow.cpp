/*
 * The window creates its content, puts itself on the desktop and goes modal. The content's 100 ms
 * timer advances the progress, then swaps the bar for OK and Cancel. OK asks the page's device for
 * the mode and closes on success. Cancel and the title bar close at once. Every close sets the
 * closing flag and goes through PowerCycleWindow::dismiss, which either ends the modal state or
 * schedules the deletion, so the window is never deleted inside a click handler.
 */
#include "ui/pello/PowerCycleWindow.h"

#include "app/ApplicationIcon.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"
#include "ui/pello/PelloComponent.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace varnel::component::pello
{
namespace
{
// Coordinates are in the content's space. The progress bar and Cancel share the same left edge and
// top; this works because showChoice hides the bar before the buttons appear.
const juce::Rectangle<int> messageBounds{94, 5, 350, 100};
const juce::Rectangle<int> iconBounds{24, 22, 48, 48};
const juce::Rectangle<int> progressBounds{50, 110, 250, 6};
const juce::Rectangle<int> okBounds{200, 110, 105, 25};
const juce::Rectangle<int> cancelBounds{50, 110, 105, 25};
} // namespace

// The page is held through a SafePointer, so a page deleted later reads as null in onConfirm.
PowerCycleComponent::PowerCycleComponent(DeviceRoot* pageRoot, VRN::Pello::PelloDeviceMode mode,
                                         const juce::String& message)
    : DeviceRootReferrer(pageRoot), requestedMode(mode), page(asPelloComponent(pageRoot)),
      okButton(VarnelTextButton::Style::action, juce::translate("OK"), boldFont(14.0f)),
      cancelButton(VarnelTextButton::Style::standard, juce::translate("Cancel"), boldFont(14.0f))
{
    messageLabel.setText(message, juce::dontSendNotification);
    messageLabel.setFont(regularFont(14.0f));
    messageLabel.setColour(juce::Label::textColourId, findColour(palette::standardText));
    messageLabel.setJustificationType(juce::Justification::centredLeft);

    icon.setImage(applicationIcon(), juce::RectanglePlacement::centred);

    progressBar.setPercentageDisplay(false);
    progressBar.setColour(juce::ProgressBar::backgroundColourId, juce::Colours::white);
    progressBar.setColour(juce::ProgressBar::foregroundColourId, findColour(palette::greenAccent));

    addAndMakeVisible(icon);
    addAndMakeVisible(messageLabel);
    addAndMakeVisible(progressBar);
    // The handlers are set now, but the buttons are added only in showChoice, so they cannot be
    // clicked during the progress.
    okButton.onClick = [this] { onConfirm(); };
    cancelButton.onClick = [this] { onCancel(); };

    setSize(PowerCycleWindow::width, PowerCycleWindow::height);
    startTimer(tickIntervalMs);
}

PowerCycleComponent::~PowerCycleComponent()
{
    stopTimer();
}

void PowerCycleComponent::timerCallback()
{
    ++ticks;
    // The bar was built on the progress field and reads it itself. Example: tick 20 of 40 gives
    // 0.5. The 40th tick shows the buttons instead, so the progress runs from 0.025 to 0.975 and
    // never reaches 1.
    if (ticks < ticksBeforeChoice)
    {
        progress = static_cast<double>(ticks) / static_cast<double>(ticksBeforeChoice);
        return;
    }
    showChoice();
}

void PowerCycleComponent::showChoice()
{
    stopTimer();
    progressBar.setVisible(false);
    addAndMakeVisible(okButton);
    addAndMakeVisible(cancelButton);
    ticks = 0;
    progress = 0.0;
}

void PowerCycleComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::windowBackground));
}

void PowerCycleComponent::resized()
{
    messageLabel.setBounds(messageBounds);
    icon.setBounds(iconBounds);
    progressBar.setBounds(progressBounds);
    okButton.setFont(boldFont(14.0f));
    cancelButton.setFont(boldFont(14.0f));
    okButton.setBounds(okBounds);
    cancelButton.setBounds(cancelBounds);
}

void PowerCycleComponent::onConfirm()
{
    if (closing)
        return; // a second click before the window has gone
    // When the page is gone or has no device, no command is sent and the window just closes.
    auto* device = page != nullptr ? page->getDevice() : nullptr;
    if (device != nullptr)
    {
        try
        {
            // Nothing is sent when the device already runs in the requested mode.
            device->setDeviceMode(requestedMode);
        }
        catch (const std::exception& error)
        {
            // The window stays open: the user may try again or cancel.
            spdlog::warn("PELLO: the USB mode switch failed ({})", error.what());
            // The error text replaces the caller's message for the rest of the window's life.
            messageLabel.setText(juce::translate("The device did not take the mode change.") + "\n"
                                     + juce::translate("Please check the USB connection and try again.") + "\n"
                                     + juce::String(error.what()),
                                 juce::dontSendNotification);
            return;
        }
    }
    closeWindow();
}

void PowerCycleComponent::onCancel()
{
    if (!closing)
        closeWindow();
}

void PowerCycleComponent::closeWindow()
{
    // The flag is set before dismiss, so a further OK or Cancel click before the deletion does
    // nothing.
    closing = true;
    if (auto* window = findParentComponentOfClass<PowerCycleWindow>())
        window->dismiss();
}

PowerCycleWindow::PowerCycleWindow(DeviceRoot* page, VRN::Pello::PelloDeviceMode requestedMode,
                                   const juce::String& message)
    : juce::DocumentWindow(
        juce::translate("macOS streaming mode"),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId), 0, false),
      content(new PowerCycleComponent(page, requestedMode, message))
{
    setUsingNativeTitleBar(true);
    // The window owns and deletes the content. False means the window does not follow later
    // changes of the content's size.
    setContentOwned(content, false);
    setResizable(false, false);
    centreWithSize(width, height);
    // On the desktop only now, configured: there a change of title bar or resizing would make
    // a new native window and show it.
    addToDesktop();
    setVisible(true);
    // The arguments mean: take the keyboard focus, no callback, and let the modal manager delete
    // the window once its modal state ends.
    enterModalState(true, nullptr, true);
}

void PowerCycleWindow::closeButtonPressed()
{
    // Going through onCancel lets the closing flag guard this button too.
    content->onCancel();
}

void PowerCycleWindow::dismiss()
{
    setVisible(false);
    if (isCurrentlyModal(false))
    {
        // The modal manager deletes the window on its next asynchronous update.
        exitModalState(0);
        return;
    }
    // A window that is not modal is deleted later on the message thread. If something else deleted
    // it first, the SafePointer yields null and deleting null does nothing.
    juce::MessageManager::callAsync(
        [window = juce::Component::SafePointer<juce::Component>(this)] { delete window.getComponent(); });
}
} // namespace varnel::component::pello
