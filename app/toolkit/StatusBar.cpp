/*
 * Sets up one label for a single line of text, 15 points, left-aligned and not editable. It paints
 * the panel's image beneath the label, or the window background colour when the panel has no
 * image.
 */
#include "app/toolkit/StatusBar.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"

namespace varnel::component
{
StatusBar::StatusBar(MultiRes background)
    : Panel(std::move(background), true), label(std::make_unique<juce::Label>("Status Text", juce::String()))
{
    addAndMakeVisible(*label);
    label->setFont(regularFont(15.0f));
    label->setJustificationType(juce::Justification::centredLeft);
    label->setEditable(false, false, false);
    label->setColour(juce::TextEditor::textColourId, findColour(palette::standardText));
    label->setColour(juce::TextEditor::backgroundColourId, findColour(palette::transparent));
    // A scale of 1 keeps long text from being squeezed to fit.
    label->setMinimumHorizontalScale(1.0f);
    setSize(1304, 24);
}

void StatusBar::setText(const juce::String& text)
{
    label->setText(text, juce::sendNotification);
}

void StatusBar::paint(juce::Graphics& g)
{
    if (!getImage().isEmpty())
        Picture::paint(g);
    else
        g.fillAll(findColour(palette::windowBackground));
}

void StatusBar::resized()
{
    // An 8 pixel inset on each side; jmax keeps the width at 0 for a bar narrower than 16.
    label->setBounds(8, 0, juce::jmax(getWidth() - 16, 0), getHeight());
}
} // namespace varnel::component
