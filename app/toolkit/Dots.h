#pragma once
// A centred row of dots: those before `filled` are filled, the others
// outlined (the progress of a guided tour).

#include "app/toolkit/Component.h"

namespace varnel::component
{
class Dots : public Component
{
public:
    Dots(float radius, float spacing);

    // The owner sets these directly and repaints.
    int count = 3;
    int filled = 0;

    // Stores the colour of the dots and repaints.
    void setColour(juce::Colour colourToUse);
    juce::Colour getColour() const noexcept { return colour; }

    void paint(juce::Graphics& g) override;

private:
    float radius;
    float spacing;
    juce::Colour colour{0xFFFFFFFF};
};
} // namespace varnel::component
