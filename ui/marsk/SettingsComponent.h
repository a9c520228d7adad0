#pragma once
// The content of the MARSK settings window: the shared settings window with the device's
// sections ("General", "Channel mapping info") and its links.
//
// The page is its identity's explicit parent and its first path is HardwareBox, so every binder
// in the window, the sections' included, resolves below Main/HardwareBox. The header binds the
// window's content to the page's tree after making it.
//
// Lifetime: owned by its SettingsWindow, which the header deletes with the page, so the page
// outlives it.

#include "app/toolkit/DeviceRoot.h"
#include "model/Identity.h"
#include "ui/page/DeviceSettingsComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <span>

namespace varnel::component::marsk
{
// The concertina's sections, top to bottom; the filler takes the room of the closed ones.
enum class SettingsSection
{
    general,
    channelMapping,
    filler,
};

using component::GeneralSwitch;
using component::GeneralSwitchRow;
using component::generalSwitchRows;
using component::WebLink;
using component::WebLinkRow;

std::span<const WebLinkRow> webLinkRows();

class SettingsComponent_Marsk : public DeviceSettingsComponent
{
public:
    SettingsComponent_Marsk(ref::Identity* parent, DeviceRoot* page, std::function<void()> startOnboarding);

    // ---- for the tests ----
    ConcertinaHeader& getHeader(SettingsSection section) noexcept { return headerAt(static_cast<int>(section)); }
    juce::Component& getSection(SettingsSection section) noexcept { return sectionAt(static_cast<int>(section)); }
    // The open section, or the filler when none is.
    SettingsSection openSection() const { return static_cast<SettingsSection>(openSectionIndex()); }

private:
    void closeWindowLater() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SettingsComponent_Marsk)
};

// The settings screen for the page, as the header's settings button asks for it.
std::unique_ptr<juce::Component> makeSettingsContent(ref::Identity& pageIdentity, DeviceRoot* page,
                                                     std::function<void()> startOnboarding);
} // namespace varnel::component::marsk
