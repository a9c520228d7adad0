#pragma once
// Layout rules shared by the DSP editors' panels: labels sized to their text,
// the row of four knob columns under the level graph, the block of three
// meters with its scales, and the places of the dynamics editors' children.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace varnel::component
{
class Knob;

// Sizes the label to its text (plus its border) and centres it horizontally
// at the top of the area.
juce::Rectangle<int> centreLabelOnText(juce::Label& label, juce::Rectangle<int> area);

// Four columns of a caption over a knob between a left margin of 90 and a
// right margin of 70, as wide as the knob with equal gaps between them.
void layoutKnobColumns(juce::Rectangle<int> panel, const std::array<juce::Label*, 4>& captions,
                       const std::array<Knob*, 4>& knobs);

// The block of three meters (13 x 293 each, 124 wide in all) centred in the
// upper part of a meter panel, and the panel's bottom area below it.
struct MeterBlock
{
    static constexpr int width = 124;
    static constexpr int meterHeight = 293;
    static constexpr int middleOffset = 55;
    static constexpr int outputOffset = 111;

    explicit MeterBlock(juce::Rectangle<int> panel);

    int x0;
    int y0;
    int captionTop;
    juce::Rectangle<int> bottomArea; // at most 140 high, at the panel's bottom

    int meterX(int meter) const { return x0 + (meter == 0 ? 0 : meter == 1 ? middleOffset : outputOffset); }
    // The caption over the meters (centred on the whole block).
    juce::Rectangle<int> captionOverMeters() const { return {x0, y0 - 32, width, meterHeight}; }
    // The caption under the first or the last meter.
    juce::Rectangle<int> captionUnderMeter(int meter, int meterWidth) const
    {
        return {meterX(meter), y0 + meterHeight + 8, meterWidth, meterHeight};
    }
    // The left scale right of the first meter, the right scale left of the last one.
    juce::Rectangle<int> leftScale(juce::Point<int> size) const;
    juce::Rectangle<int> rightScale(juce::Point<int> size) const;
};

// The children of the compressor, expander and ducker editors.
struct DynamicsLayout
{
    static constexpr int metersLeft = 752;
    static constexpr int upperHeight = 377;

    DynamicsLayout(int width, int height);

    juce::Rectangle<int> meters;
    juce::Rectangle<int> knobs;
    juce::Rectangle<int> graph; // fixed on the background's frame
};
} // namespace varnel::component
