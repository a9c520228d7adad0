/*
 * Builds one form row from two plain labels that share a 15 pixel left-aligned style: a fixed
 * caption in the secondary text colour and an in-place editable field in the standard colour.
 */
#include "app/toolkit/LabelAndEdit.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"

namespace varnel::component
{
namespace
{
// The colours go on the TextEditor colour ids so that the editor the label opens for editing takes
// them over; a horizontal scale of 1.0 keeps text from being squeezed to fit.
void setUp(juce::Label& label, palette::ColourId textColourId)
{
    label.setFont(regularFont(15.0f));
    label.setJustificationType(juce::Justification::left);
    label.setColour(juce::TextEditor::textColourId, label.findColour(textColourId));
    label.setColour(juce::TextEditor::backgroundColourId, label.findColour(palette::transparent));
    label.setMinimumHorizontalScale(1.0f);
}
} // namespace

LabelAndEdit::LabelAndEdit(const juce::String& captionText, const juce::String&)
{
    addAndMakeVisible(caption);
    addAndMakeVisible(field);

    setUp(caption, palette::secondaryText);
    caption.setEditable(false, false, false);
    caption.setText(captionText, juce::dontSendNotification);

    setUp(field, palette::standardText);
    // A single click opens the editor, and losing focus keeps the typed text rather than
    // discarding it.
    field.setEditable(true, false, false);
}

void LabelAndEdit::resized()
{
    caption.setBoundsRelative(0.0f, 0.0f, 0.5f, 1.0f);
    field.setBoundsRelative(0.5f, 0.0f, 0.5f, 1.0f);
}
} // namespace varnel::component
