#pragma once
// A ring segment that shows a bound level as a share of an arc: the MARSK
// mix panels' input and gain rings and the countdown widgets' ring.

#include "app/toolkit/Component.h"
#include "app/toolkit/KnobArc.h"
#include "app/toolkit/Palette.h"
#include "model/ListeningPropertyBinder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace varnel::component
{
class RotaryMeter : public Component, public ref::ListeningPropertyBinder
{
public:
    // Angles in degrees, 0 at twelve o'clock, clockwise. The arc grows from the
    // start angle with the level, or (fromEnd) reaches from the end angle back
    // to the level's place: the whole ring at the minimum, nothing at the
    // maximum. With a reference other than 0 the shown level is reference minus
    // the bound value. The colour is looked up once, here.
    RotaryMeter(ref::PropertyPathList paths, float minimum, float maximum, palette::ColourId colourId, float radius,
                float thickness, float startAngle, float endAngle, bool fromEnd, float reference);

    // The same arguments by name: RotaryMeter({.paths = ..., .minimum = ..., ...}). Those with a
    // default may be left out: unbound, over the knob arc, growing from its start, reference 0.
    struct Spec
    {
        ref::PropertyPathList paths = {};
        float minimum;
        float maximum;
        palette::ColourId colourId;
        float radius;
        float thickness;
        float startAngle = knobArc.start;
        float endAngle = knobArc.end;
        bool fromEnd = false;
        float reference = 0.0f;
    };
    explicit RotaryMeter(Spec spec);

    // The shown level; owners that drive the ring themselves set it and repaint.
    float level;

    float getMinimum() const noexcept { return minimum; }
    float getMaximum() const noexcept { return maximum; }
    juce::Colour getColour() const noexcept { return colour; }

    // The ring's shape for the current level; empty when nothing is shown.
    juce::Path segment() const;
    // What changes on screen when the shown level goes from one value to the other: the bounds
    // of the ring between the two positions of the arc's moving end; empty when they are equal.
    juce::Rectangle<int> changedArea(float before, float after) const;

    void refresh(juce::Value& value) override;
    void valueChanged(juce::Value& value) override { refresh(value); }
    void paint(juce::Graphics&) override;

    // Makes the ring opaque: each paint first calls the painter, which draws, in the ring's
    // coordinates, everything that lies beneath the ring. An owner whose widgets share the ring's
    // square so has a change of level drawn by this ring alone. An empty painter undoes it.
    void setUnderlay(std::function<void(juce::Graphics&)> painter);

private:
    // Brings the ring's shape and the arc that cuts it up to date with the bounds and the level.
    void updatePaths(float end);

    // The moving end of the arc for a level, in degrees; the fixed end when nothing is shown.
    float movingEnd(float shownLevel) const;
    juce::Rectangle<float> ringSquare() const;

    float minimum;
    float maximum;
    float reference;
    float radius;
    float thickness;
    juce::Colour colour;
    float startAngle;
    float endAngle;
    bool fromEnd;
    // The whole ring for the square it was built for, and the pie that cuts it to the arc for the
    // moving end it was built for: a paint rebuilds only what changed.
    juce::Path ring;
    juce::Rectangle<float> ringBuiltFor;
    juce::Path arc;
    std::optional<float> arcBuiltFor; // none while the arc must be built
    std::function<void(juce::Graphics&)> underlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RotaryMeter)
};
} // namespace varnel::component
