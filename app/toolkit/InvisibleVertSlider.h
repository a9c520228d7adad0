#pragma once
// A transparent fader laid over a meter: only its thumb is drawn, and only a
// press on the thumb starts a drag.

#include "app/toolkit/MultiRes.h"
#include "app/toolkit/Slider.h"

#include <functional>

namespace varnel::component
{
class InvisibleVertSlider : public Slider
{
public:
    // The drag callback gets true when a drag on the thumb starts and false when it ends.
    InvisibleVertSlider(ref::PropertyPathList paths, double minimum, double maximum,
                        std::function<void(bool)> dragCallback, MultiRes thumb);

    // The value maps between the thumb's centre positions.
    juce::Rectangle<int> adjustTrackBounds(juce::Rectangle<int> bounds) const override;

    // Bounds in which the thumb's centre travels along the track's x from its
    // top to its bottom.
    void placeOnTrack(juce::Rectangle<int> track);

    // Where the thumb is drawn for the current value.
    juce::Rectangle<int> thumbBounds() const;
    bool isDragging() const noexcept { return dragging; }

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;

private:
    MultiRes thumbImage;
    std::function<void(bool)> onDrag;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InvisibleVertSlider)
};
} // namespace varnel::component
