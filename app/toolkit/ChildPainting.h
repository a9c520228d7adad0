#pragma once
// Painting a component outside the framework's walk of its parent, exactly as the walk paints it.

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component
{
// Paints the child at the position (in the graphics' coordinates) as the framework paints a child:
// from its origin, with its own children, within its bounds (a child that paints unclipped is
// trusted to stay inside them, and the clip is left as it is); the graphics' state is kept.
inline void paintAsChild(juce::Graphics& g, juce::Component& child, juce::Point<int> position)
{
    const juce::Graphics::ScopedSaveState state(g);
    const auto bounds = child.getLocalBounds() + position;
    if (child.isPaintingUnclipped() ? g.clipRegionIntersects(bounds) : g.reduceClipRegion(bounds))
    {
        g.setOrigin(position);
        child.paintEntireComponent(g, false);
    }
}
} // namespace varnel::component
