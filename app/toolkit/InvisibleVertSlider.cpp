/*
 * A vertical slider with no text box whose thumb image is the only thing painted. The thumb's
 * place comes from the value's share of the range. Presses off that place are ignored, so only a
 * grab on the thumb drags and is reported through onDrag.
 */
#include "app/toolkit/InvisibleVertSlider.h"

#include "app/toolkit/LayoutHelpers.h"

#include <cmath>

namespace varnel::component
{
InvisibleVertSlider::InvisibleVertSlider(ref::PropertyPathList paths, double minimum, double maximum,
                                         std::function<void(bool)> dragCallback, MultiRes thumb)
    : Slider(std::move(paths)), thumbImage(std::move(thumb)), onDrag(std::move(dragCallback))
{
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    setSliderStyle(juce::Slider::LinearVertical);
    // Interval 0 leaves the value continuous.
    setRange(minimum, maximum, 0.0);
    setValue(minimum, juce::dontSendNotification); // the start value is never written
}

juce::Rectangle<int> InvisibleVertSlider::adjustTrackBounds(juce::Rectangle<int> bounds) const
{
    const int thumbH = thumbImage.getHeight();
    // Thumb 20 high, component 220 high: the track starts 10 lower and is 200 high.
    return bounds.withY(bounds.getY() + thumbH / 2).withHeight(getHeight() - thumbH);
}

void InvisibleVertSlider::placeOnTrack(juce::Rectangle<int> track)
{
    const int thumbW = thumbImage.getWidth();
    const int thumbH = thumbImage.getHeight();
    // Thumb 30 × 20 on a track at (100, 50), 200 high: bounds (85, 40, 30, 220).
    setBounds(track.getX() - thumbW / 2, track.getY() - thumbH / 2, thumbW, thumbH + track.getHeight());
}

juce::Rectangle<int> InvisibleVertSlider::thumbBounds() const
{
    const auto share = proportionInRange(getValue(), getMinimum(), getMaximum());
    if (!share)
        return {}; // no place on the track: nothing drawn, nothing to grab
    const double p = *share;
    const int thumbH = thumbImage.getHeight();
    const int travel = getHeight() - thumbH;
    // Nearest, halves to even.
    const int y = (travel - 1) - static_cast<int>(std::nearbyint(p * travel));
    return {0, y, getWidth(), thumbH};
}

void InvisibleVertSlider::mouseDown(const juce::MouseEvent& event)
{
    // Returns before the base class sees the press, so a click beside the thumb neither moves the
    // value nor starts a drag.
    if (!thumbBounds().contains(event.position.roundToInt()))
        return; // only the thumb can be grabbed
    juce::Slider::mouseDown(event);
    dragging = true;
    if (onDrag)
        onDrag(true);
}

void InvisibleVertSlider::mouseDrag(const juce::MouseEvent& event)
{
    // A drag that did not start on the thumb does nothing.
    if (dragging)
        juce::Slider::mouseDrag(event);
}

void InvisibleVertSlider::mouseUp(const juce::MouseEvent& event)
{
    // Always forwarded; onDrag(false) follows only a drag that started on the thumb.
    juce::Slider::mouseUp(event);
    if (dragging)
    {
        dragging = false;
        if (onDrag)
            onDrag(false);
    }
}

void InvisibleVertSlider::paint(juce::Graphics& g)
{
    if (thumbBounds().isEmpty())
        return;
    thumbImage.draw(g, physicalPixelScale(g), thumbBounds().toFloat(), MultiRes::logicalSizeCentred);
}
} // namespace varnel::component
