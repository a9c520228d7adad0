#pragma once
// The pop-up windows that the PELLO page's buttons open (the denoise and auto-gain measurements,
// the auto-setup wizard, the settings), and the makers of what the measurement and wizard
// windows show.
//
// The page and its strips own the opening: the command sequence around a measurement, the
// measurement banner, one window of each kind for the whole page, the binding of the window's
// content to the page's tree. What a window shows comes from the page's own makers
// (PelloComponent::windowContents): the real measurements and wizard unless a test sets others.

#include "app/toolkit/PopupWindow.h"
#include "model/Identity.h"
#include "model/TreeNodes.h"

#include <functional>
#include <memory>

namespace varnel::component
{
class DeviceRoot;
}

namespace varnel::component::pello
{
class PelloComponent;

// Distinct classes, so that the page's pointers tell which kind of window is open.
class DenoiseWindow final : public PopupWindow
{
public:
    // "Denoise", without title-bar buttons: the measurement closes it.
    explicit DenoiseWindow(std::unique_ptr<juce::Component> content);
};

class AutoGainWindow final : public PopupWindow
{
public:
    // "Autogain", without title-bar buttons: the measurement closes it.
    explicit AutoGainWindow(std::unique_ptr<juce::Component> content);
};

class AutoSetupWindow : public PopupWindow
{
public:
    // "Autosetup wizard", with a close button; keeps the page it was opened for.
    AutoSetupWindow(std::unique_ptr<juce::Component> content, DeviceRoot* page);
    // However the wizard ends (its close button, "Finish", a new wizard, the page going): the
    // page's next poll tells the device that the wizard closed, and the measurement banner
    // goes. Nothing of the page is touched when the page is gone.
    ~AutoSetupWindow() override;

    DeviceRoot* getDeviceRoot() const noexcept { return deviceRoot; }

private:
    DeviceRoot* deviceRoot;
    juce::Component::SafePointer<juce::Component> pageComponent;
};

class SettingsWindow final : public PopupWindow
{
public:
    // "Settings", with a close button.
    explicit SettingsWindow(std::unique_ptr<juce::Component> content);
};

// The makers of the windows' contents. An empty maker (or one that makes nothing) opens no
// window: the measurement or the wizard then ends at once, as a measurement that did not succeed.
struct WindowContents
{
    // The strip's identity (the content's parent in the tree) and the strip's callback.
    std::function<std::unique_ptr<juce::Component>(ref::Identity& strip, std::function<void(bool keep)> finished)>
        denoise;
    std::function<std::unique_ptr<juce::Component>(ref::Identity& strip, std::function<void()> finished)> autoGain;
    // The caption's identity and the page.
    std::function<std::unique_ptr<juce::Component>(ref::Identity& caption, PelloComponent& page)> autoSetup;
};

// The program's makers: the denoise and auto-gain measurements and the two-channel wizard.
WindowContents realWindowContents();
} // namespace varnel::component::pello
