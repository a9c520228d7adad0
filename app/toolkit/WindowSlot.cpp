/*
 * Binds a new window's content to a page's parameter tree, and closes a pop-up window later
 * through the message loop rather than inside the handler that runs now.
 */
#include "app/toolkit/WindowSlot.h"

#include "model/Binding.h"

namespace varnel::component
{
void bindWindowContent(juce::Component* content, DeviceRoot* page)
{
    auto* identity = dynamic_cast<ref::Identity*>(content);
    if (identity == nullptr || page == nullptr)
        return;
    // Without a tree root yet, the page keeps the content and binds it once its tree is built.
    if (auto* root = page->getParameterTree().root.get())
        tree::bindComponentTree(identity, root);
    else
        page->bindWhenTreeExists(*content);
}

void closeSoon(PopupWindow& window)
{
    window.setVisible(false);
    // Through the SafePointer, the queued call does nothing when the window was deleted before the
    // message loop runs it.
    juce::MessageManager::callAsync([pending = juce::Component::SafePointer<PopupWindow>(&window)] {
        if (auto* closing = pending.getComponent())
            closing->closeButtonPressed();
    });
}

void closeWindowSoon(juce::Component& inside)
{
    if (auto* window = dynamic_cast<PopupWindow*>(inside.getTopLevelComponent()))
        closeSoon(*window);
}
} // namespace varnel::component
