/*
 * Each table is a function-local static, built and translated with juce::translate on its first
 * call; translations loaded later do not reach it. The ids are device values and the list order is
 * menu order, so the two are independent. Same-named marsk and pello tables carry different values
 * for the same texts.
 */
#include "app/toolkit/OptionTables.h"

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <utility>

namespace varnel::component
{
namespace
{
// Texts are decoded from UTF-8 before translation; entries get no icon. Reserving avoids regrowth
// while filling.
OptionList translated(std::initializer_list<std::pair<int, const char*>> entries)
{
    OptionList list;
    list.reserve(entries.size());
    for (const auto& [id, text] : entries)
        list.push_back({id, juce::translate(juce::String::fromUTF8(text)), nullptr});
    return list;
}
} // namespace

const OptionList& sampleRateOptions()
{
    // Ids are sample rates in Hz, so 44100 shows as "44.1 kHz".
    static const OptionList options = translated({{44100, "44.1 kHz"}, {48000, "48 kHz"}, {96000, "96 kHz"}});
    return options;
}

const OptionList& bufferSizeOptions()
{
    // Ids equal the sample counts they show.
    static const OptionList options =
        translated({{32, "32"}, {64, "64"}, {128, "128"}, {256, "256"}, {512, "512"}, {1024, "1024"}, {2048, "2048"}});
    return options;
}

namespace marsk
{
const OptionList& ledBrightnessOptions()
{
    // Device values: Medium is 0.
    static const OptionList options = translated({{1, "Low"}, {0, "Medium"}, {2, "High"}});
    return options;
}

const OptionList& masterSliderOptions()
{
    // Device values: there is no 3; "Headphone 2" is 4.
    static const OptionList options =
        translated({{0, "None"}, {1, "Speakers"}, {2, "Headphone 1"}, {4, "Headphone 2"}});
    return options;
}

const OptionList& mixerSourceOptions()
{
    // The last text begins with a blank; translation files carry it that way.
    static const OptionList options = translated({{0, "Mix A"},
                                                  {1, "Mix B"},
                                                  {2, "Input 1"},
                                                  {3, "Input 2"},
                                                  {4, "Input 1/2"},
                                                  {5, "Aux in"},
                                                  {6, "Mobile in"},
                                                  {7, "Out 1/2"},
                                                  {8, "Out 3/4"},
                                                  {9, "Out 5/6"},
                                                  {10, " Out 7/8"}});
    return options;
}

const std::vector<UsbChannelRow>& usbChannelMappingOptions()
{
    // Sources 0 to 7 run in order, then 99 breaks the run; sources 0 and 99 share one default
    // name. An empty name key marks a pair the user cannot rename.
    static const std::vector<UsbChannelRow> rows{
        {0, "Input 1/2", "Mic/Line/Instr. 1/2", ""},
        {1, "Input 3/4", "Aux in", "Main.AuxIn.Name"},
        {2, "Input 5/6", "Mobile in", "Main.MobileIn.Name"},
        {3, "Input 7/8", "Loopback1", ""},
        {4, "Input 9/10", "Mix A", "Main.MixerA.Name"},
        {5, "Input 11/12", "Mix B", "Main.MixerB.Name"},
        {6, "Input 13/14", "Loopback2", ""},
        {7, "Input 15/16", "Loopback3", ""},
        {99, "Input 17/18", "Mic/Line/Instr. 1/2", ""},
    };
    return rows;
}
} // namespace marsk

namespace pello
{
const OptionList& ledBrightnessOptions()
{
    // Device values are percentages.
    static const OptionList options = translated({{40, "Low"}, {80, "Medium"}, {100, "High"}});
    return options;
}

const OptionList& volumeControlOptions()
{
    // Ids match positions, as in the mixer source table.
    static const OptionList options = translated({{0, "None"}, {1, "Speakers"}, {2, "Headphones"}});
    return options;
}
} // namespace pello
} // namespace varnel::component
