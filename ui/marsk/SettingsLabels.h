#pragma once
// The look shared by the labels of the MARSK settings window and its sections, and the safe
// form of a channel name the user typed.

#include "app/toolkit/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component::marsk
{
// The translated text, regular 14, a border of 5 on the right only, not editable, in the
// palette colour.
void styleSettingsLabel(juce::Label& label, const char* text, palette::ColourId colour = palette::standardText,
                        juce::Justification justification = juce::Justification::centredLeft);

// A stored channel name as one line of text: line breaks become spaces. Empty when the name is
// empty or only white space, so the caller falls back to the channel's own name.
juce::String singleLineName(const juce::String& stored);

// The user's name of a channel (section "ChannelNames", the key), or the default when none.
juce::String channelName(const juce::String& nameKey, const juce::String& defaultName);
} // namespace varnel::component::marsk
