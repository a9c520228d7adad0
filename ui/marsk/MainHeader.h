#pragma once
// The strip across the top of the MARSK page: the maker's logo, the preset selector of the
// page's presets (scope "main": the whole tree), the device's sample rate and the button that
// opens the settings window. The header is no identity: its selector's relative path resolves
// against the page ("Main").
//
// Lifetime: the header holds the preset store its selector works on (the selector goes first)
// and the one open settings window, which its page closes before anything of the page goes (the
// header deletes one still open when it goes itself).

#include "app/Tooltips.h"
#include "app/toolkit/Button.h"
#include "app/toolkit/ComboBox.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/Panel.h"
#include "app/toolkit/WindowSlot.h"
#include "ui/marsk/SettingsComponent.h"
#include "ui/marsk/SettingsWindow.h"
#include "ui/plugins/PresetComboBox.h"
#include "ui/plugins/PresetManager.h"

#include <functional>
#include <memory>

namespace varnel::component::marsk
{
class MainHeader : public Panel
{
public:
    static constexpr int width = 1304;
    static constexpr int height = 68;

    // Of the page's key {1001, 1010} the header uses the first number; it sizes itself to
    // 1304 x 68 at its position.
    MainHeader(tooltips::TooltipKey section, DeviceRoot* page, std::function<void()> startOnboarding);
    ~MainHeader() override;

    void resized() override;

    // Brings the open settings window forward, or opens a new one bound to the page's tree.
    void onSettingsClicked();

    juce::Drawable* getLogo() const noexcept { return logo.get(); }
    juce::Label& getPresetLabel() noexcept { return presetLabel; }
    PresetComboBox& getPresetBox() noexcept { return presetBox; }
    PresetManager& getPresetStore() noexcept { return presetStore; }
    juce::Label& getSampleRateLabel() noexcept { return sampleRateLabel; }
    ComboBox& getSampleRateBox() noexcept { return sampleRateBox; }
    Button& getSettingsButton() noexcept { return settingsButton; }
    SettingsWindow* getSettingsWindow() const noexcept { return settingsWindow.getComponent(); }
    // Deletes the open settings window, if any: the page does so first when it goes, since the
    // window's end touches the page's update state, which goes before the header.
    void closeSettingsWindow() { settingsWindow.close(); }

    // What the settings window shows: the MARSK settings screen unless a test sets its own on
    // the page it builds. An empty maker (or one that makes nothing) opens no window.
    SettingsContentMaker settingsContent = makeSettingsContent;

private:
    DeviceRoot* page;
    std::unique_ptr<juce::Drawable> logo;
    PresetManager presetStore;
    juce::Label presetLabel;
    PresetComboBox presetBox;
    juce::Label sampleRateLabel;
    ComboBox sampleRateBox;
    Button settingsButton;
    std::function<void()> startOnboarding;
    WindowSlot<SettingsWindow> settingsWindow; // last: the window goes first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainHeader)
};
} // namespace varnel::component::marsk
