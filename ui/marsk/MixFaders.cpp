/*
 * Small helpers shared by the linked Mix A and Mix B faders.
 */
#include "ui/marsk/MixFaders.h"

#include "model/StateIds.h"

namespace varnel::component::marsk
{
ref::PropertyPathList mixFaderPaths(const juce::Identifier& own, const juce::Identifier& partner)
{
    return {ref::PropertyPath(own), ref::PropertyPath(partner), ref::PropertyPath(tree::ids::MixABLinked)};
}

const bool* presetFlagOf(DeviceRoot* page)
{
    // Without a page there is no flag, and the result is null.
    return page != nullptr ? &page->getParameterTree().applyingPreset : nullptr;
}
} // namespace varnel::component::marsk
