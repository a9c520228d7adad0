#include "ui/marsk/SettingsLabels.h"

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/Fonts.h"

namespace varnel::component::marsk
{
void styleSettingsLabel(juce::Label& label, const char* text, palette::ColourId colour,
                        juce::Justification justification)
{
    label.setText(juce::translate(text), juce::dontSendNotification);
    label.setFont(regularFont(14.0f));
    label.setColour(juce::Label::textColourId, label.findColour(colour));
    label.setJustificationType(justification);
    label.setBorderSize({0, 0, 0, 5});
    label.setEditable(false);
}

juce::String singleLineName(const juce::String& stored)
{
    return stored.replaceCharacters("\r\n\t", "   ").trim();
}

juce::String channelName(const juce::String& nameKey, const juce::String& defaultName)
{
    if (nameKey.isEmpty())
        return defaultName;
    const auto name = singleLineName(getStringSetting(keys::channelNames, nameKey, {}));
    return name.isEmpty() ? defaultName : name;
}
} // namespace varnel::component::marsk
