/*
 * Draws a round radio button that stands for one integer value of the leaf at binder index 0. It
 * is shown selected while the leaf holds that value. refresh compares each change of that leaf
 * with the value, and a click writes the value and marks the button selected. Buttons bound to the
 * same leaf therefore act as one group through the leaf alone.
 */
#include "app/toolkit/CircleRadioButton.h"

#include "app/toolkit/Palette.h"

namespace varnel::component
{
CircleRadioButton::CircleRadioButton(ref::PropertyPathList paths, int selectValue)
    : juce::Button(juce::String()), ref::ListeningPropertyBinder(std::move(paths)), value(selectValue)
{
    setClickingTogglesState(true);
    setToggleable(false);
}

void CircleRadioButton::refresh(juce::Value& changed)
{
    if (indexOf(changed) != 0)
        return;
    // With a select value of 2, a leaf holding 2 selects this button and a leaf holding 3
    // deselects it.
    const bool on = static_cast<int>(changed.getValue()) == value;
    if (on != getToggleState())
        setToggleState(on, juce::dontSendNotification);
}

void CircleRadioButton::clicked()
{
    const auto& bound = getBoundProperties();
    if (!bound.empty() && bound.front() != nullptr)
        bound.front()->getValue().setValue(value);
    // A click has already flipped the toggle state before clicked() runs; setting it back to true
    // keeps a click on the selected button from showing it deselected.
    setToggleState(true, juce::dontSendNotification);
}

void CircleRadioButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    // The circle is drawn inside a 3-pixel margin. For 26 x 20: w 20, h 14, radius 7, s 14, x 6, y
    // 3.
    const float w = juce::jmax(static_cast<float>(getWidth()) - 6.0f, 0.0f);
    const float h = juce::jmax(static_cast<float>(getHeight()) - 6.0f, 0.0f);
    const float radius = juce::jmin(h / 2.0f, w / 2.0f);
    const float s = 2.0f * radius;
    const float x = (w - s) / 2.0f + 3.0f;
    const float y = (h - s) / 2.0f + 3.0f;
    const bool selected = getToggleState();

    if (selected)
    {
        g.setColour(findColour(palette::radioFillSelected));
        g.fillRoundedRectangle(x, y, s, s, radius);
    }

    g.setColour(findColour(palette::radioRing));
    // The 2-pixel ring is inset by 1 so its stroke stays within the circle.
    g.drawRoundedRectangle(x + 1.0f, y + 1.0f, juce::jmax(s - 2.0f, 0.0f), juce::jmax(s - 2.0f, 0.0f), radius, 2.0f);

    if (selected)
    {
        g.setColour(findColour(down          ? palette::radioDotDown
                               : highlighted ? palette::radioDotHighlighted
                                             : palette::radioDot));
        // The dot sits 4 pixels inside the circle, with its corner radius reduced to match.
        g.fillRoundedRectangle(x + 4.0f, y + 4.0f, juce::jmax(s - 8.0f, 0.0f), juce::jmax(s - 8.0f, 0.0f),
                               radius - 4.0f);
    }
}
} // namespace varnel::component
