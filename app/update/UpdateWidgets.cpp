/*
 * Gives the update pages' buttons, labels and progress bars their fonts and colours, taking the
 * colours from each widget's own look and feel.
 */
#include "app/update/UpdateWidgets.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"

namespace varnel::component
{
std::unique_ptr<VarnelTextButton> makeUpdateButton(VarnelTextButton::Style style, const juce::String& text)
{
    auto button = std::make_unique<VarnelTextButton>(style, text, regularFont(13.0f));
    // The font given at construction is replaced at once, so the button shows bold 14 rather than
    // regular 13.
    button->setFont(boldFont(14.0f));
    return button;
}

void styleUpdateLabel(juce::Label& label, float height)
{
    label.setFont(regularFont(height));
    // The colour is looked up in the label's current look, so it follows whichever look the label
    // has when styled.
    label.setColour(juce::Label::textColourId, label.getLookAndFeel().findColour(palette::standardText));
    label.setJustificationType(juce::Justification::centredLeft);
}

void styleUpdateTitle(juce::Label& label)
{
    // Only font and colour change here; the title keeps its own justification.
    label.setFont(juce::Font(uiTypefaceName(), "Bold", 14.0f));
    label.setColour(juce::Label::textColourId, label.getLookAndFeel().findColour(palette::standardText));
}

void styleUpdateProgressBar(juce::ProgressBar& bar)
{
    bar.setColour(juce::ProgressBar::backgroundColourId, juce::Colours::white);
    bar.setColour(juce::ProgressBar::foregroundColourId, bar.getLookAndFeel().findColour(palette::greenAccent));
    bar.setPercentageDisplay(false);
}
} // namespace varnel::component
