#pragma once
// The pop-up windows a channel strip opens (DSP editors, the auto-setup wizard): one window of a
// kind per reference, brought to the front instead of opened twice, its content bound to the
// page's parameter tree, and deleted when its holder goes.

#include "app/toolkit/DeviceRoot.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component::marsk
{
// Binds every identity of the window's content (the content, then everything below it, depth
// first) to the root of the page's tree. Nothing when the page has no root yet or the content is
// no identity: the window then stays unbound.
void bindWindowContent(juce::Component* content, DeviceRoot* page);

// Brings the window the reference points to to the front (with the keyboard focus); otherwise
// makes one with make(), lets the reference point to it and binds its content.
template <typename Window, typename Make>
void openOrRaise(juce::Component::SafePointer<Window>& reference, DeviceRoot* page, Make&& make)
{
    if (auto* open = reference.getComponent())
    {
        open->toFront(true);
        return;
    }
    Window* window = make();
    reference = window;
    bindWindowContent(window->getContentComponent(), page);
}

// Deletes the window the reference still points to. Holders call it in their destructors, while
// the page's tree the window is bound to still exists.
template <typename Window>
void deleteWindow(juce::Component::SafePointer<Window>& reference)
{
    delete reference.getComponent();
    reference = nullptr;
}
} // namespace varnel::component::marsk
