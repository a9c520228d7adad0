#pragma once
// The content of the PELLO settings window: the shared settings window with the device's sections
// ("Audio", "LEDs", "Custom button"), its links and the factory reset, which asks before it erases
// the device's settings.
//
// The page is its identity's explicit parent, and its first path is HardwareBox, so every binder
// in the window, the sections' included, resolves below Main/HardwareBox. The header binds the
// window's content to the page's tree after making it.
//
// Lifetime: owned by its SettingsWindow, which the header deletes with the page, so the page
// outlives it. Windows opened from here (restart, update) live on their own.

#include "app/toolkit/DeviceRoot.h"
#include "model/Identity.h"
#include "ui/page/DeviceSettingsComponent.h"
#include "ui/pello/PowerCycleWindow.h"
#include "ui/pello/SettingsWidgets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <span>

namespace varnel::component::pello
{
class PelloComponent;

// The concertina's sections, top to bottom; the filler takes the room of the closed ones.
enum class SettingsSection
{
    audio,
    leds,
    customButton,
    filler,
};

using component::GeneralSwitch;
using component::GeneralSwitchRow;
using component::generalSwitchRows;
using component::WebLink;
using component::WebLinkRow;

std::span<const WebLinkRow> webLinkRows();

class SettingsComponent : public DeviceSettingsComponent
{
public:
    SettingsComponent(ref::Identity* parent, DeviceRoot* page, std::function<void()> onRetriggerOnboarding);

    void resized() override;

    // ---- handlers ----
    // Asks first; "Yes" runs performFactoryReset.
    void onFactoryResetClicked();
    // Queues the factory-reset command once and, in macOS streaming mode, asks for the restart
    // into the normal mode.
    void performFactoryReset();

    // ---- for the tests ----
    ConcertinaHeader& getHeader(SettingsSection section) noexcept { return headerAt(static_cast<int>(section)); }
    juce::Component& getSection(SettingsSection section) noexcept { return sectionAt(static_cast<int>(section)); }
    // The open section, or the filler when none is.
    SettingsSection openSection() const { return static_cast<SettingsSection>(openSectionIndex()); }
    CommandButton& getFactoryResetButton() noexcept { return factoryResetButton; }
    PowerCycleWindow* getRestartWindow() const noexcept { return restartWindow.getComponent(); }

private:
    PelloComponent* pelloPage() const;
    void closeWindowLater() override;

    CommandButton factoryResetButton;
    // The last restart window opened here; it deletes itself.
    juce::Component::SafePointer<PowerCycleWindow> restartWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SettingsComponent)
};
} // namespace varnel::component::pello
