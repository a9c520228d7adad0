/*
 * Applies the shared settings-label look to an existing label in one call.
 */
#include "ui/page/SettingsLabelStyle.h"

#include "app/toolkit/Fonts.h"

namespace varnel::component
{
void styleSettingsLabel(juce::Label& label, const char* text, palette::ColourId colour,
                        juce::Justification justification)
{
    label.setText(juce::translate(text), juce::dontSendNotification);
    label.setFont(regularFont(14.0f));
    // The palette colour is looked up once on the label and fixed as its text colour.
    label.setColour(juce::Label::textColourId, label.findColour(colour));
    label.setJustificationType(justification);
    label.setBorderSize({0, 0, 0, 5});
    label.setEditable(false);
}
} // namespace varnel::component
