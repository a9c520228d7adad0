/*
 * Checks the option tables in a single place: each getter's ids and labels in menu order, that
 * each getter hands back the same stored list on every call, lookup by id through find and
 * indexOf, the rows of the USB channel mapping, and that labels take the translation installed
 * when a table is first used. The table getters are plain functions returning const references, so
 * the tests compare addresses as well as contents.
 */
#include "app/toolkit/OptionTables.h"

#include <gtest/gtest.h>

namespace
{
using namespace varnel::component;

using Entries = std::vector<std::pair<int, juce::String>>;

// Flattens a list into id and label pairs while checking that no option carries an icon; a failed
// check is tagged with that option's label.
Entries entriesOf(const OptionList& list)
{
    Entries entries;
    for (const auto& option : list)
    {
        EXPECT_EQ(option.icon, nullptr) << option.label;
        entries.emplace_back(option.id, option.label);
    }
    return entries;
}

TEST(OptionTables, HoldTheDeviceValuesAndTextsInMenuOrder)
{
    struct Case
    {
        const char* table;
        // The getter for the table under test; calling it twice lets the loop compare the
        // addresses of the lists returned.
        const OptionList& (*get)();
        Entries expected;
    };
    const std::vector<Case> cases{
        {"sample rates", sampleRateOptions, {{44100, "44.1 kHz"}, {48000, "48 kHz"}, {96000, "96 kHz"}}},
        {"buffer sizes",
         bufferSizeOptions,
         {{32, "32"}, {64, "64"}, {128, "128"}, {256, "256"}, {512, "512"}, {1024, "1024"}, {2048, "2048"}}},
        {"six-channel LED brightness", marsk::ledBrightnessOptions, {{1, "Low"}, {0, "Medium"}, {2, "High"}}},
        {"six-channel master slider",
         marsk::masterSliderOptions,
         {{0, "None"}, {1, "Speakers"}, {2, "Headphone 1"}, {4, "Headphone 2"}}},
        {"six-channel mixer sources",
         marsk::mixerSourceOptions,
         {{0, "Mix A"},
          {1, "Mix B"},
          {2, "Input 1"},
          {3, "Input 2"},
          {4, "Input 1/2"},
          {5, "Aux in"},
          {6, "Mobile in"},
          {7, "Out 1/2"},
          {8, "Out 3/4"},
          {9, "Out 5/6"},
          {10, " Out 7/8"}}},
        {"two-channel LED brightness", pello::ledBrightnessOptions, {{40, "Low"}, {80, "Medium"}, {100, "High"}}},
        {"two-channel volume control", pello::volumeControlOptions, {{0, "None"}, {1, "Speakers"}, {2, "Headphones"}}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(entriesOf(c.get()), c.expected) << c.table;
        // Equal addresses show the getter returns one stored list rather than building a new one
        // per call.
        EXPECT_EQ(&c.get(), &c.get()) << c.table << ": the same list on every call";
    }
}

TEST(OptionList, FindsEntriesById)
{
    const auto& sliders = marsk::masterSliderOptions();
    ASSERT_NE(sliders.find(4), nullptr);
    EXPECT_EQ(sliders.find(4)->label, "Headphone 2");
    EXPECT_EQ(sliders.indexOf(4), 3);
    // 3 lies between the ids 2 and 4 yet matches no entry, so find gives nullptr and indexOf gives
    // -1.
    EXPECT_EQ(sliders.find(3), nullptr) << "the device value 3 matches no entry";
    EXPECT_EQ(sliders.indexOf(3), -1);

    // With a duplicate id, find and indexOf return the first match; -1 is an ordinary id here,
    // found at index 2, not the not-found result.
    const OptionList duplicates{{5, "first", nullptr}, {5, "second", nullptr}, {-1, "hidden", nullptr}};
    EXPECT_EQ(duplicates.find(5)->label, "first");
    EXPECT_EQ(duplicates.indexOf(5), 0);
    EXPECT_EQ(duplicates.indexOf(-1), 2);
    EXPECT_EQ(OptionList{}.find(0), nullptr);
    EXPECT_EQ(OptionList{}.indexOf(0), -1);
}

TEST(UsbChannelTable, ListsTheNineInputPairsWithTheirNameKeys)
{
    struct Row
    {
        int source;
        const char* usb;
        const char* name;
        const char* key;
    };
    const std::vector<Row> expected{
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

    const auto& rows = marsk::usbChannelMappingOptions();
    EXPECT_EQ(&rows, &marsk::usbChannelMappingOptions());
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(expected[i].usb);
        EXPECT_EQ(rows[i].source, expected[i].source);
        EXPECT_EQ(rows[i].usbChannels, expected[i].usb);
        EXPECT_EQ(rows[i].defaultName, expected[i].name);
        EXPECT_EQ(rows[i].nameKey, expected[i].key);
    }

    // Changing a copy of the rows leaves the stored table untouched.
    auto copy = rows;
    copy[1].defaultName = "changed";
    EXPECT_EQ(marsk::usbChannelMappingOptions()[1].defaultName, "Aux in");
}

// The tables are translated once, when first used; checked in a child
// process so that this process's first use decides nothing.
TEST(OptionTablesTranslation, TextsFollowTheTranslationInstalledAtFirstUse)
{
    // The threadsafe style runs the child as a fresh execution of the test binary, so no table has
    // been built there yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child installs a mapping before any table is used: Medium has no entry and stays as it
    // is, defaultName stays untranslated, and after the mapping is removed the label is still
    // translated because the table was built only once. std::_Exit ends the child at once with 0
    // only if every check held.
    EXPECT_EXIT(
        {
            juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(
                "language: German\n\"Low\" = \"Niedrig\"\n\"Mix A\" = \"Mix A\"\n\" Out 7/8\" = \" Aus 7/8\"\n"
                "\"Loopback1\" = \"Schleife1\"\n",
                false));
            const auto& led = marsk::ledBrightnessOptions();
            bool ok = led.find(1)->label == "Niedrig" && led.find(0)->label == "Medium";
            ok = ok && marsk::mixerSourceOptions().find(10)->label == " Aus 7/8";
            ok = ok && marsk::usbChannelMappingOptions()[3].defaultName == "Loopback1"; // stored untranslated

            juce::LocalisedStrings::setCurrentMappings(nullptr);
            ok = ok && marsk::ledBrightnessOptions().find(1)->label == "Niedrig"; // built once
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace
