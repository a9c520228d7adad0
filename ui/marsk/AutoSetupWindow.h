#pragma once
// The window of the MARSK's auto-setup wizard, the page's hold on its one open instance, and the
// hook through which the wizard supplies what the window shows.

#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/PopupWindow.h"
#include "model/Identity.h"

#include <functional>
#include <memory>

namespace varnel::component::marsk
{
// A distinct class, so that the page's reference tells that an auto-setup window is open.
class AutoSetupWindow : public PopupWindow
{
public:
    // With a close button; deletes itself when closed.
    AutoSetupWindow(const juce::String& title, std::unique_ptr<juce::Component> content);
};

// The page keeps the one open auto-setup window, shared by both input strips: a strip that opens
// a new one deletes the one still open. The page deletes a window still open in its destructor,
// before its parameter tree goes (the window's content is bound to it and keeps the page).
class AutoSetupWindowOwner
{
public:
    virtual juce::Component::SafePointer<AutoSetupWindow>& autoSetupWindowReference() = 0;

protected:
    ~AutoSetupWindowOwner() = default;
};

// HOOK: the maker of the wizard's content for an input strip (its identity, Main/Input1 or
// Main/Input2, as the content's parent) and the page. The wizard installs its maker here; until
// then the "Autosetup" button opens no window.
using AutoSetupContentMaker = std::function<std::unique_ptr<juce::Component>(ref::Identity& channel, DeviceRoot* page)>;
AutoSetupContentMaker& autoSetupContentMaker();
} // namespace varnel::component::marsk
