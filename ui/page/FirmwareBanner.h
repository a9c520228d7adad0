#pragma once
// The firmware banner of a device page: when the device runs its firmware-download image or
// firmware not newer than the page expects, dark tiles cover the page and a title, three lines
// of advice and the buttons "Update firmware", "Manual update" and "Cancel" stand on them.
//
// Lifetime: a member of its page; its children sit on the page and leave it when the banner
// goes. Message thread only.

#include "app/toolkit/Overlays.h"
#include "app/toolkit/TextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <span>

namespace VRN
{
class VarnelDevice;
}

namespace varnel::component
{
class FirmwareBanner
{
public:
    // Where the page puts the banner's children.
    struct Places
    {
        juce::Rectangle<int> updateFirmware, manualUpdate, cancel, title;
        std::array<juce::Rectangle<int>, 3> lines;
    };
    // What the buttons do.
    struct Actions
    {
        std::function<void()> updateFirmware, manualUpdate, cancel;
    };

    FirmwareBanner();

    // Shows the tiles and puts the banner's children on the page, above what is there.
    void show(juce::Component& page, std::span<DarkOverlay> tiles, Actions actions);
    void place(const Places& places);

    VarnelTextButton& getUpdateFirmwareButton() noexcept { return updateFirmwareButton; }
    VarnelTextButton& getManualUpdateButton() noexcept { return manualUpdateButton; }
    VarnelTextButton& getCancelButton() noexcept { return cancelButton; }
    const juce::Label& getTitle() const noexcept { return title; }
    const std::array<juce::Label, 3>& getLines() const noexcept { return lines; }

private:
    VarnelTextButton updateFirmwareButton;
    VarnelTextButton cancelButton;
    VarnelTextButton manualUpdateButton;
    juce::Label title;
    std::array<juce::Label, 3> lines;

    JUCE_DECLARE_NON_COPYABLE(FirmwareBanner)
};

// The device's firmware version as "major.minor.patch"; the given text when the device does not
// answer (logged under the model's name).
juce::String readFirmwareVersion(const VRN::VarnelDevice& device, const juce::String& unknown, const char* modelName);
} // namespace varnel::component
