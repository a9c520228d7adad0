#pragma once
// The stereo link of inputs 1 and 2 on the MARSK page: the button between the two input strips
// and the cover that lies over the second input strip while the inputs are linked (the first
// strip then serves both). The page holds both and places them over the strips.

#include "app/toolkit/Button.h"
#include "app/toolkit/Label.h"

namespace varnel::component::marsk
{
// Toggles Main/Input12StereoLinked (its one path, relative to the page); no text.
class StereoLinkButton : public Button
{
public:
    explicit StereoLinkButton(tooltips::TooltipKey key);

    // The button's place on the page: its image's size, centred on the border between the two
    // input strips.
    static juce::Rectangle<int> pageBounds();
};

// A plain area of the stereo-link colour, shown while Main/Input12StereoLinked is true; while
// shown it takes the clicks meant for the strip below it.
class StereoLinkCover : public Label
{
public:
    StereoLinkCover();

    // Its place on the page: the second input strip inset by one pixel.
    static juce::Rectangle<int> pageBounds();
};
} // namespace varnel::component::marsk
