#pragma once
// The PELLO page's top band: the product logo, the device's sample-rate selector and the button
// that opens the settings window. The header is no identity: its selector's relative path
// resolves against the page ("Main").

#include "app/Tooltips.h"
#include "app/toolkit/Button.h"
#include "app/toolkit/ComboBox.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/Panel.h"
#include "app/toolkit/WindowSlot.h"
#include "ui/pello/PelloWindows.h"

#include <functional>
#include <memory>

namespace varnel::component::pello
{
class MainHeaderPanel : public Panel
{
public:
    static constexpr int width = 773;
    static constexpr int height = 50;

    // Sizes itself to 773 x 50 at its position; the page does not lay it out.
    MainHeaderPanel(tooltips::TooltipKey section, DeviceRoot* page, MultiRes background,
                    std::function<void()> startTour);
    ~MainHeaderPanel() override;

    void resized() override;

    // Brings the open settings window forward, or opens a new one bound to the page's tree.
    void onSettingsClicked();

    Button& getSettingsButton() noexcept { return settingsButton; }
    ComboBox& getSampleRateBox() noexcept { return sampleRateBox; }
    juce::Label& getSampleRateLabel() noexcept { return sampleRateLabel; }
    Picture& getLogo() noexcept { return *logo; }
    SettingsWindow* getSettingsWindow() const noexcept { return settingsWindow.getComponent(); }
    // Deletes the open settings window, if any: the page does so first when it goes, since the
    // window's end touches the page's update state, which goes before the header.
    void closeSettingsWindow() { settingsWindow.close(); }

private:
    DeviceRoot* deviceRoot;
    tooltips::TooltipKey tooltipSection;
    Button settingsButton;
    std::unique_ptr<Picture> logo;
    ComboBox sampleRateBox;
    juce::Label sampleRateLabel;
    std::function<void()> startTour;
    WindowSlot<SettingsWindow> settingsWindow; // last: the window goes first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainHeaderPanel)
};
} // namespace varnel::component::pello
