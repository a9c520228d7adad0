#include "app/toolkit/FrameCollector.h"

#include <cstdint>

namespace varnel::component
{
namespace
{
FrameCollector* openCollector = nullptr;
} // namespace

FrameCollector::FrameCollector(std::size_t widgets)
{
    entries.reserve(widgets);
    dirty.reserve(widgets);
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
    if (area.isEmpty())
        return;
    // A widget changes once per tick at most and is looked for among the last ones first.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (entry->component.getComponent() == &component)
        {
            entry->area = entry->area.getUnion(area);
            return;
        }
    entries.push_back({&component, area});
}

void FrameCollector::flush()
{
    dirty.clear();
    for (auto& entry : entries)
    {
        // As the component's own repaint would: nothing for a hidden one, nothing outside it.
        auto* component = entry.component.getComponent();
        if (component == nullptr || !component->isVisible())
            continue;
        const auto area = entry.area.getIntersection(component->getLocalBounds());
        if (area.isEmpty())
            continue;
        auto* window = component->getTopLevelComponent();
        dirty.push_back({window, window->getLocalArea(component, area)});
    }
    entries.clear();
    join(dirty);
    for (const auto& [window, area] : dirty)
        window->repaint(area);
    dirty.clear();
}

void FrameCollector::join(std::vector<Dirty>& areas)
{
    // Two areas become their union when it is not much larger than both together: neighbouring
    // meters join, distant ones stay apart. A frame holds a few dozen areas at most.
    constexpr std::int64_t slackPixels = 256;
    const auto size = [](juce::Rectangle<int> r) { return static_cast<std::int64_t>(r.getWidth()) * r.getHeight(); };
    bool joined = true;
    while (joined)
    {
        joined = false;
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j)
            {
                if (areas[i].window != areas[j].window)
                    continue;
                const auto both = areas[i].area.getUnion(areas[j].area);
                if (4 * size(both) > 5 * (size(areas[i].area) + size(areas[j].area)) + 4 * slackPixels)
                    continue;
                areas[i].area = both;
                areas[j] = areas.back();
                areas.pop_back();
                joined = true;
                --j;
            }
    }
}

void repaintInFrame(juce::Component& component, juce::Rectangle<int> area)
{
    if (auto* collector = FrameCollector::current())
        collector->add(component, area);
    else
        component.repaint(area);
}
} // namespace varnel::component
