#pragma once
// The content of the PELLO settings window. Left: the concertina of the device's sections
// ("Audio", "LEDs", "Custom button"), at most one open. Right: the program and firmware versions,
// the update buttons, four switches kept in the settings file, the web links and the factory
// reset, which asks before it erases the device's settings.
//
// The page is its identity's explicit parent, and its first path is HardwareBox, so every binder
// in the window, the sections' included, resolves below Main/HardwareBox. The header binds the
// window's content to the page's tree after making it.
//
// Lifetime: owned by its SettingsWindow, which the header deletes with the page, so the page
// outlives it. Windows opened from here (restart, update) live on their own.

#include "app/toolkit/CapsuleToggleButton.h"
#include "app/toolkit/ConcertinaHeader.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/SeparatorLine.h"
#include "app/toolkit/TextButton.h"
#include "app/update/UpdateChecker.h"
#include "model/Identity.h"
#include "ui/pello/PowerCycleWindow.h"
#include "ui/pello/SettingsWidgets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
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

// The switches of the general area, top to bottom, each a bool of the section "general".
enum class GeneralSwitch
{
    automaticUpdates,
    usageData,
    showTooltips,
    retriggerOnboarding,
};

struct GeneralSwitchRow
{
    GeneralSwitch which;
    const char* label;
    const char* key;   // the name in the settings section
    bool defaultValue; // shown while the settings file lacks the key
};

enum class WebLink
{
    learnMore,
    registerProduct,
    onlineSupport,
    fileBug,
};

struct WebLinkRow
{
    WebLink which;
    const char* text;
    const char* address;
};

std::span<const GeneralSwitchRow> generalSwitchRows();
std::span<const WebLinkRow> webLinkRows();

class SettingsComponent : public juce::Component,
                          public ref::Identity,
                          public juce::ChangeListener,
                          public DeviceRootReferrer
{
public:
    static constexpr int width = 900;
    static constexpr int height = 550;
    static constexpr int headerHeight = 45;

    SettingsComponent(ref::Identity* parent, DeviceRoot* page, std::function<void()> onRetriggerOnboarding);
    ~SettingsComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    // A section header was clicked: opens its section, or closes it when it is open.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    // ---- handlers ----
    void onCheckForUpdatesClicked();
    void onManualUpdateClicked();
    void onFirmwareFileChosen(const juce::FileChooser& chooser);
    void onSwitchToggled(GeneralSwitch which);
    // Asks first; "Yes" runs performFactoryReset.
    void onFactoryResetClicked();
    // Queues the factory-reset command once and, in macOS streaming mode, asks for the restart
    // into the normal mode.
    void performFactoryReset();

    // ---- for the tests ----
    juce::ConcertinaPanel& getSections() noexcept { return sections; }
    ConcertinaHeader& getHeader(SettingsSection section) noexcept { return *headers[static_cast<int>(section)]; }
    juce::Component& getSection(SettingsSection section) noexcept;
    // The open section, or the filler when none is.
    SettingsSection openSection() const;
    CapsuleToggleButton& getSwitch(GeneralSwitch which) noexcept { return *switches[static_cast<std::size_t>(which)]; }
    juce::Label& getSwitchLabel(GeneralSwitch which) noexcept { return switchLabels[static_cast<std::size_t>(which)]; }
    juce::HyperlinkButton& getLink(WebLink which) noexcept { return links[static_cast<std::size_t>(which)]; }
    VarnelTextButton& getCheckForUpdatesButton() noexcept { return checkForUpdatesButton; }
    VarnelTextButton& getManualUpdateButton() noexcept { return manualUpdateButton; }
    CommandButton& getFactoryResetButton() noexcept { return factoryResetButton; }
    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }
    const juce::Label& getApplicationVersionLabel() const noexcept { return applicationVersionLabel; }
    const juce::Label& getModelLabel() const noexcept { return modelLabel; }
    const juce::Label& getFirmwareVersionLabel() const noexcept { return firmwareVersionLabel; }
    PowerCycleWindow* getRestartWindow() const noexcept { return restartWindow.getComponent(); }
    update::UpdateChecker& getUpdateChecker() noexcept { return *updateChecker; }

private:
    void buildSections();
    PelloComponent* pelloPage() const;
    // Deletes the settings window once the running handler has returned.
    void closeWindowLater();

    SeparatorLine titleSeparator{false};
    SeparatorLine columnSeparator{true};
    juce::Label titleLabel;
    juce::ConcertinaPanel sections;
    juce::OwnedArray<ConcertinaHeader> headers;
    SeparatorLine updateSeparator{false};
    juce::Label applicationVersionLabel;
    juce::Label modelLabel;
    juce::Label firmwareVersionLabel;
    VarnelTextButton checkForUpdatesButton;
    VarnelTextButton manualUpdateButton;
    std::array<juce::Label, 4> switchLabels;
    std::array<std::unique_ptr<CapsuleToggleButton>, 4> switches;
    std::array<juce::HyperlinkButton, 4> links;
    CommandButton factoryResetButton;
    juce::String settingsSection;
    std::unique_ptr<juce::FileChooser> firmwareChooser;
    std::unique_ptr<update::UpdateChecker> updateChecker;
    // The last restart window opened here; it deletes itself.
    juce::Component::SafePointer<PowerCycleWindow> restartWindow;
    std::function<void()> onRetriggerOnboarding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SettingsComponent)
};
} // namespace varnel::component::pello
