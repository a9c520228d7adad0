#pragma once
// The window of the MARSK's settings, opened by the header's settings button, and the kind of
// maker that supplies what the window shows.

#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/PopupWindow.h"
#include "model/Identity.h"

#include <functional>
#include <memory>

namespace varnel::component::marsk
{
// A distinct class, so that the header's reference tells that the settings window is open.
class SettingsWindow final : public PopupWindow
{
public:
    // "Settings", with a close button; deletes itself when closed.
    explicit SettingsWindow(std::unique_ptr<juce::Component> content);
};

// The maker of the settings screen for the page (its identity, the page and the page's call
// that starts the first-run tour); the header's is the MARSK settings screen unless a test
// sets its own.
using SettingsContentMaker = std::function<std::unique_ptr<juce::Component>(
    ref::Identity& pageIdentity, DeviceRoot* page, std::function<void()> startOnboarding)>;
} // namespace varnel::component::marsk
