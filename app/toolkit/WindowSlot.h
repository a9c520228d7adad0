#pragma once
// The one holder of a pop-up window that a page, a strip or a header opens: at most one window
// per slot, brought to the front instead of opened twice, replaced or closed on request and
// closed when the slot goes. The holder of the slot is the only one that deletes the window;
// the window may still delete itself (its close button), and the slot then finds itself empty.
//
// A slot lives as long as what its window's content points to (the strip, the page), and is
// declared after it, so the window goes first.

#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/PopupWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace varnel::component
{
// Binds every identity of the window's content (the content, then everything below it, depth
// first) to the root of the page's tree. A page without a tree yet binds the content as soon as
// it builds its tree (DeviceRoot::bindWaitingWindows). Nothing when the content is no identity
// or there is no page.
void bindWindowContent(juce::Component* content, DeviceRoot* page);

// Closes the window as its close button does, but not inside the handler that runs now: the
// window hides at once and closes itself with the message loop's next round.
void closeSoon(PopupWindow& window);
// The same for the pop-up window the component lies in; nothing when it lies in none.
void closeWindowSoon(juce::Component& inside);

template <typename Window>
class WindowSlot
{
public:
    WindowSlot() = default;
    ~WindowSlot() { close(); }
    WindowSlot(const WindowSlot&) = delete;
    WindowSlot& operator=(const WindowSlot&) = delete;

    // The open window; null when none is open.
    Window* getComponent() const noexcept { return window.getComponent(); }
    operator Window*() const noexcept { return getComponent(); }
    Window* operator->() const noexcept { return getComponent(); }
    bool isOpen() const noexcept { return getComponent() != nullptr; }

    // Brings the open window to the front with the keyboard focus; otherwise holds the window
    // make() opens (a std::unique_ptr of Window) and binds its content to the page's tree
    // (bindWindowContent; nothing without a page). Returns the window shown.
    template <typename Make>
    Window& raiseOrOpen(Make&& make, DeviceRoot* page = nullptr)
    {
        if (auto* open = getComponent())
        {
            open->toFront(true);
            return *open;
        }
        return hold(make(), page);
    }

    // Closes the open window, if any, then holds the window make() opens and binds it as
    // raiseOrOpen does.
    template <typename Make>
    Window& replace(Make&& make, DeviceRoot* page = nullptr)
    {
        close();
        return hold(make(), page);
    }

    // Deletes the open window, if any. The slot is empty while the window goes, so whatever the
    // window's end does finds no window here.
    void close()
    {
        std::unique_ptr<Window> closing(getComponent());
        window = nullptr;
    }

private:
    Window& hold(std::unique_ptr<Window> opened, DeviceRoot* page)
    {
        jassert(opened != nullptr);
        window = opened.get();
        auto& shown = *opened.release(); // the slot deletes it, or the window itself when closed
        bindWindowContent(shown.getContentComponent(), page);
        return shown;
    }

    juce::Component::SafePointer<Window> window;
};
} // namespace varnel::component
