#pragma once
// Painting a component outside the framework's walk of its parent, exactly as the walk paints it.

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component
{
// Paints the child at the position (in the graphics' coordinates) as the framework paints a child:
// within its bounds, from its origin, with its own children; the graphics' state is kept.
inline void paintAsChild(juce::Graphics& g, juce::Component& child, juce::Point<int> position)
{
    const juce::Graphics::ScopedSaveState state(g);
    if (g.reduceClipRegion(child.getLocalBounds() + position))
    {
        g.setOrigin(position);
        child.paintEntireComponent(g, false);
    }
}
} // namespace varnel::component
