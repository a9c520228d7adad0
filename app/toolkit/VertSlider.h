#pragma once
// The vertical fader of the channel strips, drawn from images: the track
// above the thumb, the filled track below it, the thumb on top. A linked
// partner fader follows it at a kept distance while the link button is on;
// Ctrl-click on the thumb resets it to 0 dB.

#include "app/toolkit/ImageButtonPictures.h"
#include "app/toolkit/Slider.h"

#include <optional>

namespace varnel::component
{
struct ThumbImages
{
    MultiRes thumb;
    MultiRes pressed;  // while the mouse button is held on the fader; may be empty
    MultiRes disabled; // while disabled; may be empty
};

class VertSlider : public Slider
{
public:
    // track: {track, disabled track}; filledTrack: {filled track, unused}.
    // Linked faders have three paths (own value, partner's value, link flag),
    // each other as partners, and the tree's applyingPreset flag.
    VertSlider(ref::PropertyPathList paths, double minimum, double maximum, ImageButtonPictures track,
               ImageButtonPictures filledTrack, ThumbImages thumbs, VertSlider* partner, juce::Button* linkButton,
               const bool* presetFlag);

    // The fader is enabled exactly while the leaf of this path is false.
    void addDisablingPath(ref::PropertyPath path);

    void refresh(juce::Value& value) override;
    virtual void updateEnabledFromProperty(juce::Value& value);

    // The partner's value minus this fader's, as last taken.
    double getLinkOffset() const noexcept { return linkOffset; }

    // Geometry of the current value: the thumb's centre line and its top.
    int centreLine() const;
    int thumbTop() const;

    using Slider::valueChanged;
    // The framework slider's change callback: moves a linked partner.
    void valueChanged() override;
    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;

private:
    std::optional<double> proportion() const;

    const bool* presetFlag;
    MultiRes trackImage;
    MultiRes disabledTrackImage;
    MultiRes filledTrackImage;
    MultiRes thumbImage;
    MultiRes pressedThumbImage;
    MultiRes disabledThumbImage;
    VertSlider* partner = nullptr;
    juce::Button* linkButton = nullptr;
    double linkOffset = 0.0;
    int enableIndex = -1;
    bool enableInversion = false;
    // Set by the partner when it moves this fader after itself.
    bool awaitingFollow = false;
    double followedValue = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VertSlider)
};
} // namespace varnel::component
