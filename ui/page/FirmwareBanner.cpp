/*
 * Builds and places the children of a device page's firmware banner and reads the device's
 * firmware version. The constructor creates the three buttons with their translated texts. show
 * adds the tiles and then the buttons, the title and the three advice lines to the page with their
 * final fonts, and hands the actions to the buttons. place sets each child's bounds from the
 * page's Places, and readFirmwareVersion turns a device answer of 1, 4, 2 into "1.4.2".
 */
#include "ui/page/FirmwareBanner.h"

#include "app/toolkit/Fonts.h"
#include "device/VarnelDevice.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace varnel::component
{
FirmwareBanner::FirmwareBanner()
    : updateFirmwareButton(VarnelTextButton::Style::action, juce::translate("Update firmware"), regularFont(13.0f)),
      cancelButton(VarnelTextButton::Style::secondary, juce::translate("Cancel"), regularFont(13.0f)),
      manualUpdateButton(VarnelTextButton::Style::secondary, juce::translate("Manual update"), regularFont(13.0f))
{
}

void FirmwareBanner::show(juce::Component& page, std::span<DarkOverlay> tiles, Actions actions)
{
    // Tiles the tour already put on the page keep their place.
    for (auto& tile : tiles)
        page.addAndMakeVisible(tile);
    // These are added after the tiles, so the buttons, title and lines lie above them; bold 20
    // replaces the regular 13 font set in the constructor.
    for (auto* button : {&updateFirmwareButton, &manualUpdateButton, &cancelButton})
    {
        button->setFont(boldFont(20.0f));
        page.addAndMakeVisible(button);
    }
    title.setText(juce::translate("Firmware update required"), juce::dontSendNotification);
    title.setFont(boldFont(33.0f));
    page.addAndMakeVisible(title);
    // One text per label; lines holds three labels to match.
    const char* texts[] = {"Please disconnect or turn off any", "speakers and headphones before",
                           "updating to the latest firmware"};
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        lines[i].setText(juce::translate(texts[i]), juce::dontSendNotification);
        lines[i].setFont(regularFont(25.0f));
        page.addAndMakeVisible(lines[i]);
    }
    // The actions are moved in, so each call to show replaces the buttons' earlier handlers.
    updateFirmwareButton.onClick = std::move(actions.updateFirmware);
    cancelButton.onClick = std::move(actions.cancel);
    manualUpdateButton.onClick = std::move(actions.manualUpdate);
}

void FirmwareBanner::place(const Places& places)
{
    updateFirmwareButton.setBounds(places.updateFirmware);
    manualUpdateButton.setBounds(places.manualUpdate);
    cancelButton.setBounds(places.cancel);
    title.setBounds(places.title);
    // The lines take places.lines in the same order as the advice texts.
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].setBounds(places.lines[i]);
}

juce::String readFirmwareVersion(const VRN::VarnelDevice& device, const juce::String& unknown, const char* modelName)
{
    try
    {
        const auto info = device.getDeviceInfo();
        return juce::String(info.firmwareMajor) + "." + juce::String(info.firmwareMinor) + "."
               + juce::String(info.firmwarePatch);
    }
    catch (const std::runtime_error& error)
    {
        // Only a runtime_error is turned into the fallback text; any other exception passes out of
        // this function.
        spdlog::warn("{}: no firmware version ({})", modelName, error.what());
        return unknown;
    }
}
} // namespace varnel::component
