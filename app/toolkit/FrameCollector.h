#pragma once
// Repaints that wait for the next frame.
//
// A device page's poll tick changes many meters at once, fifty times a second; repainted as they
// change, every tick would become a frame of its own with a dirty rectangle per meter. While a
// collector is open (a page opens its own around the part of a tick that moves its widgets), the
// often-changing widgets hand their repaints to it through repaintInFrame; the page lets them
// through together when it wants a frame, and keeps them while nothing of it can be seen. Outside
// an open collector repaintInFrame repaints at once. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace varnel::component
{
class FrameCollector
{
public:
    // Room for this many widgets before the collector grows.
    explicit FrameCollector(std::size_t widgets = 128);
    ~FrameCollector();
    FrameCollector(const FrameCollector&) = delete;
    FrameCollector& operator=(const FrameCollector&) = delete;

    // Makes the collector the one that repaintInFrame hands to, until the scope ends (the one
    // open before it is open again then).
    class Open
    {
    public:
        explicit Open(FrameCollector& collector);
        ~Open();
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;

    private:
        FrameCollector* outer;
    };

    // Keeps the area (in the component's own coordinates) until the next flush; a component's
    // areas are joined into one.
    void add(juce::Component& component, juce::Rectangle<int> area);
    // Repaints every kept area of the components still alive, hands each of those components to
    // repainted (when given), and forgets them.
    void flush(const std::function<void(juce::Component&)>& repainted = {});
    bool isEmpty() const noexcept { return entries.empty(); }
    std::size_t size() const noexcept { return entries.size(); }

    // The open collector, or null.
    static FrameCollector* current() noexcept;

private:
    struct Entry
    {
        // The address is compared when looking for a component; only a match is asked whether
        // the component is still the one that was added (a new one may have its address).
        juce::Component* address;
        juce::Component::SafePointer<juce::Component> component;
        juce::Rectangle<int> area;
    };
    std::vector<Entry> entries;
};

// Repaints the area of the component with the next frame of the open collector, or at once when
// none is open.
void repaintInFrame(juce::Component& component, juce::Rectangle<int> area);
} // namespace varnel::component
