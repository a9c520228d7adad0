#pragma once
// What the Mix A and Mix B faders of the MARSK's input and common strips share: each is bound to
// its own level, its partner's and the strip's link flag (linked faders move together), and
// holds still while a preset is applied to the page.

#include "app/toolkit/DeviceRoot.h"
#include "model/Identity.h"

namespace varnel::component::marsk
{
// own, partner and the link flag, relative to the strip.
ref::PropertyPathList mixFaderPaths(const juce::Identifier& own, const juce::Identifier& partner);

// The page's flag that is set while a preset is applied; null without a page.
const bool* presetFlagOf(DeviceRoot* page);
} // namespace varnel::component::marsk
