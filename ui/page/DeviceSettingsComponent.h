#pragma once
// What the settings windows of both pages share. Left: the concertina of the device's sections,
// at most one open, an unnamed filler taking the room of the closed ones. Right: the program and
// firmware versions, the update buttons, four switches kept in the settings file and the web
// links. Above both: the title strip. Each window adds its sections and anything of its own.
//
// Lifetime: owned by its settings window, which the page closes before any of its own parts go,
// so the page, its update state included, outlives it. An update check started here goes with
// it (clearing the page's update flag it held); update windows opened from here live on their
// own and clear that flag when they close.

#include "app/toolkit/CapsuleToggleButton.h"
#include "app/toolkit/ConcertinaHeader.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/SeparatorLine.h"
#include "app/toolkit/TextButton.h"
#include "app/toolkit/WindowSlot.h"
#include "app/update/UpdateChecker.h"
#include "app/update/UpdateServer.h"
#include "model/Identity.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <span>

namespace VRN
{
class VarnelDevice;
}

namespace varnel::update
{
class UpdatablePage;
}

namespace varnel::component
{
// The switches of the right area, top to bottom, each a bool of the section "general".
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

// What the window needs of its page, taken once when it opens; empty without a page.
struct SettingsPageFacts
{
    update::UpdatablePage* page = nullptr;
    VRN::VarnelDevice* device = nullptr;
    juce::String applicationVersion;
    juce::String firmwareVersion;
    juce::String updateSite{update::baseUrl};
};

class DeviceSettingsComponent : public juce::Component,
                                public ref::Identity,
                                public juce::ChangeListener,
                                public DeviceRootReferrer
{
public:
    static constexpr int width = 900;
    static constexpr int height = 550;
    static constexpr int headerHeight = 45;

    ~DeviceSettingsComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    // A section header was clicked: opens its section, or closes it when it is open.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    // ---- handlers ----
    // Starts a check whose end opens the update window also when nothing is newer, to say so, or
    // to say that the check failed; nothing while the page's update flag is set or without a device.
    void onCheckForUpdatesClicked();
    void onManualUpdateClicked();
    void onFirmwareFileChosen(const juce::FileChooser& chooser);
    // The four switches: each stores its state under its key of the section "general".
    void onAutomaticUpdatesToggled();
    void onSendUsageDataToggled();
    void onShowTooltipsToggled();
    // Switched on, it also starts the page's first-run tour and closes this window.
    void onRetriggerOnboardingToggled();

    // ---- for the tests ----
    juce::ConcertinaPanel& getSections() noexcept { return sections; }
    CapsuleToggleButton& getSwitch(GeneralSwitch which) noexcept { return *switches[static_cast<std::size_t>(which)]; }
    juce::Label& getSwitchLabel(GeneralSwitch which) noexcept { return switchLabels[static_cast<std::size_t>(which)]; }
    juce::HyperlinkButton& getLink(WebLink which) noexcept { return links[static_cast<std::size_t>(which)]; }
    VarnelTextButton& getCheckForUpdatesButton() noexcept { return checkForUpdatesButton; }
    VarnelTextButton& getManualUpdateButton() noexcept { return manualUpdateButton; }
    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }
    const juce::Label& getApplicationVersionLabel() const noexcept { return applicationVersionLabel; }
    const juce::Label& getModelLabel() const noexcept { return modelLabel; }
    const juce::Label& getFirmwareVersionLabel() const noexcept { return firmwareVersionLabel; }
    update::UpdateChecker& getUpdateChecker() noexcept { return *updateChecker; }

protected:
    // The device's side of the window.
    struct Model
    {
        const char* name; // the model label
        update::DeviceModel kind;
        std::span<const WebLinkRow> links; // in the order of WebLink
        int sectionsInset;                 // of the concertina from the window's left and its column's right
    };
    // One section of the concertina; the last is the filler, with an empty name.
    struct Section
    {
        const char* name;
        juce::Component* panel; // the concertina owns it
    };

    DeviceSettingsComponent(ref::PropertyPathList paths, ref::Identity* parent, DeviceRoot* page,
                            SettingsPageFacts facts, Model model, std::function<void()> startOnboarding);

    // Puts the sections in the concertina, each under its header; decorate sees each named
    // header before it goes on the concertina.
    void buildSections(std::span<const Section> sectionList,
                       const std::function<void(int index, ConcertinaHeader& header)>& decorate = {});
    ConcertinaHeader& headerAt(int index) noexcept { return *headers[index]; }
    juce::Component& sectionAt(int index) noexcept { return *sections.getPanel(index); }
    // The open section's index, or the filler's when none is.
    int openSectionIndex() const;
    // Closes the settings window once the running handler has returned.
    virtual void closeWindowLater() = 0;

    // Closes the window of the given class around the content once the running handler has
    // returned (closeSoon); nothing when the content is in no such window.
    template <typename Window>
    void deleteWindowLater()
    {
        if (auto* window = findParentComponentOfClass<Window>())
            closeSoon(*window);
    }

    const SettingsPageFacts& pageFacts() const noexcept { return facts; }

private:
    // Stores the switch's state under its key and returns it.
    bool storeSwitch(GeneralSwitch which);

    SettingsPageFacts facts;
    Model model;
    SeparatorLine titleSeparator{false};
    SeparatorLine columnSeparator{true};
    juce::Label titleLabel;
    SeparatorLine updateSeparator{false};
    juce::Label applicationVersionLabel;
    juce::Label modelLabel;
    juce::Label firmwareVersionLabel;
    VarnelTextButton checkForUpdatesButton;
    VarnelTextButton manualUpdateButton;
    std::array<juce::Label, 4> switchLabels;
    std::array<std::unique_ptr<CapsuleToggleButton>, 4> switches;
    std::array<juce::HyperlinkButton, 4> links;
    juce::String settingsSection;
    std::function<void()> startOnboarding;
    std::unique_ptr<juce::FileChooser> firmwareChooser;
    std::unique_ptr<update::UpdateChecker> updateChecker;
    juce::ConcertinaPanel sections;
    juce::OwnedArray<ConcertinaHeader> headers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeviceSettingsComponent)
};
} // namespace varnel::component
