/*
 * Collects repaint areas per component and sends them out together. A file-scope pointer names the
 * open collector, and each Open scope swaps itself in and puts the outer one back. add merges
 * areas, flush repaints and empties, and repaintInFrame chooses between the open collector and an
 * immediate repaint.
 */
#include "app/toolkit/FrameCollector.h"

namespace varnel::component
{
namespace
{
FrameCollector* openCollector = nullptr;
} // namespace

FrameCollector::FrameCollector(std::size_t widgets)
{
    entries.reserve(widgets);
}

FrameCollector::~FrameCollector()
{
    // A collector that goes while open leaves no dangling pointer behind.
    if (openCollector == this)
        openCollector = nullptr;
}

FrameCollector::Open::Open(FrameCollector& collector) : outer(openCollector)
{
    openCollector = &collector;
}

FrameCollector::Open::~Open()
{
    openCollector = outer;
}

FrameCollector* FrameCollector::current() noexcept
{
    return openCollector;
}

void FrameCollector::add(juce::Component& component, juce::Rectangle<int> area)
{
    // Empty areas would repaint nothing, so they are never stored.
    if (area.isEmpty())
        return;
    // A widget changes once per tick at most and is looked for among the last ones first.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (entry->address == &component && entry->component.getComponent() == &component)
        {
            // One rectangle covering both: (0,0,10,10) and (20,0,5,5) become (0,0,25,10).
            entry->area = entry->area.getUnion(area);
            return;
        }
    entries.push_back({&component, &component, area});
}

void FrameCollector::flush(const std::function<void(juce::Component&)>& repainted)
{
    for (auto& entry : entries)
        if (auto* component = entry.component.getComponent())
        {
            component->repaint(entry.area);
            if (repainted)
                repainted(*component);
        }
    // Entries of deleted components are dropped here too.
    entries.clear();
}

void repaintInFrame(juce::Component& component, juce::Rectangle<int> area)
{
    if (auto* collector = FrameCollector::current())
        collector->add(component, area);
    else
        component.repaint(area);
}
} // namespace varnel::component
