#pragma once
// The base of the kit's own widgets and panels.

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component
{
// A juce::Component that names the kit's own widgets and panels; it adds
// nothing, so any juce::Component behaviour applies.
class Component : public juce::Component
{
public:
    using juce::Component::Component;
};
} // namespace varnel::component
