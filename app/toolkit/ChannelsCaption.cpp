/*
 * Builds a 100 x 31 opaque caption whose only child is a non-editable label filling it, in the
 * bold interface font at 13 points, centred, in the standard text colour.
 */
#include "app/toolkit/ChannelsCaption.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"

namespace varnel::component
{
ChannelsCaption::ChannelsCaption(const juce::String& text, MultiRes background)
    : Panel(std::move(background), true), label(juce::String(), text)
{
    setOpaque(true);
    addAndMakeVisible(label);
    label.setFont(juce::Font(uiTypefaceName(), "Bold", 13.0f));
    label.setJustificationType(juce::Justification::centred);
    label.setEditable(false, false, false);
    label.setColour(juce::TextEditor::textColourId, findColour(palette::standardText));
    label.setColour(juce::TextEditor::backgroundColourId, findColour(palette::transparent));
    // A minimum horizontal scale of 1 keeps a long text from being squeezed to fit.
    label.setMinimumHorizontalScale(1.0f);
    setSize(100, 31);
}

void ChannelsCaption::resized()
{
    label.setBounds(getLocalBounds());
}
} // namespace varnel::component
