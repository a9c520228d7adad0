#pragma once
// The fixed choices of the device pages' combo boxes. Each table is built on
// first use, with its texts translated then, and lives until the program ends.

#include "app/toolkit/Option.h"

#include <vector>

namespace varnel::component
{
const OptionList& sampleRateOptions();
const OptionList& bufferSizeOptions();
} // namespace varnel::component

namespace varnel::component::marsk
{
const OptionList& ledBrightnessOptions();
const OptionList& masterSliderOptions();
const OptionList& mixerSourceOptions();

// One USB input channel pair of the six-channel interface.
struct UsbChannelRow
{
    int source = 0;           // the input 1/2 source value this row applies to; 99 for the extra pair
    juce::String usbChannels; // the pair as the computer sees it
    juce::String defaultName; // what the pair carries
    juce::String nameKey;     // key of the user's name in "ChannelNames"; empty when not nameable
};

// The nine channel pairs; texts are stored untranslated.
const std::vector<UsbChannelRow>& usbChannelMappingOptions();
} // namespace varnel::component::marsk

namespace varnel::component::pello
{
const OptionList& ledBrightnessOptions();
const OptionList& volumeControlOptions();
} // namespace varnel::component::pello
