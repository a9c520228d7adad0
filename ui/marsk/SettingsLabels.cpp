/*
 * Turns a stored channel name into one line and falls back to the default when the key, the
 * setting or the cleaned name is empty.
 */
#include "ui/marsk/SettingsLabels.h"

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"

namespace varnel::component::marsk
{
juce::String singleLineName(const juce::String& stored)
{
    // Each of CR, LF and tab maps to a space: "A\r\nB" becomes "A  B".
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
