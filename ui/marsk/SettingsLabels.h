#pragma once
// The safe form of a channel name the user typed, for the MARSK settings window's sections (with
// the look of their labels, shared with the PELLO window).

#include "ui/page/SettingsLabelStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component::marsk
{
// A stored channel name as one line of text: line breaks become spaces. Empty when the name is
// empty or only white space, so the caller falls back to the channel's own name.
juce::String singleLineName(const juce::String& stored);

// The user's name of a channel (section "ChannelNames", the key), or the default when none.
juce::String channelName(const juce::String& nameKey, const juce::String& defaultName);
} // namespace varnel::component::marsk
