/*
 * Makes the stereo-link button and the cover over the second input strip; both bind to
 * Input12StereoLinked, and each gives its own page rectangle so the page places it without
 * measuring.
 */
#include "ui/marsk/StereoLink.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"
#include "model/StateIds.h"
#include "ui/marsk/StripImages.h"

namespace varnel::component::marsk
{
namespace
{
constexpr float buttonTextHeight = 12.0f;
constexpr float coverTextHeight = 13.0f;
// The button's image is centred on the point (137 + 1/2, 184 + 1/2), on the strips' border.
constexpr int centreX = 137, centreY = 184;
// The second input strip lies at (138, 99, 138, 607).
const juce::Rectangle<int> secondInputStrip{138, 99, 138, 607};
} // namespace

StereoLinkButton::StereoLinkButton(tooltips::TooltipKey key)
    : Button(key, ref::PropertyPathList(tree::ids::Input12StereoLinked),
             stripImages::buttonImages(stripImages::names::stereoLinkButton), true, false, juce::String(),
             {palette::standardText, palette::transparent, palette::transparent, palette::transparent},
             regularFont(buttonTextHeight), 0)
{
}

juce::Rectangle<int> StereoLinkButton::pageBounds()
{
    const auto& image = stripImages::table.buttonSpecOf(stripImages::names::stereoLinkButton);
    // The 1 keeps the half-pixel centre: for an image 24 wide, (1 - 24) / 2 truncates to -11,
    // giving x 126.
    return {centreX + (1 - image.width) / 2, centreY + (1 - image.height) / 2, image.width, image.height};
}

StereoLinkCover::StereoLinkCover()
    : Label({}, juce::String(), juce::String(), juce::Justification::centredLeft, regularFont(coverTextHeight))
{
    // The colour is read once, at construction.
    setColour(juce::Label::backgroundColourId, findColour(palette::stereoLinkLabelBackground));
    addBoundPath(ref::PropertyPath(tree::ids::Input12StereoLinked));
}

juce::Rectangle<int> StereoLinkCover::pageBounds()
{
    // One pixel in on each side: (139, 100, 136, 605).
    return secondInputStrip.reduced(1);
}
} // namespace varnel::component::marsk
