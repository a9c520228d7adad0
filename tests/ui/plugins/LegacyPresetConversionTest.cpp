// Conversion of version-1 presets (flat keys) into the tree's layout.
#include "PresetTestSupport.h"
#include "ui/plugins/LegacyPresetConversion.h"
#include "ui/plugins/PresetFile.h"
#include "ui/plugins/PresetManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace varnel::component
{
namespace
{
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace ids = tree::ids;

// The store path an editor's preset manager is given: the editor's group under Main/Input1.
ref::PropertyPath editorPath(const juce::Identifier& group)
{
    return ref::PropertyPath({ids::Main, ids::Input1, group}, false);
}

// The converted object as one-line JSON, member order included.
juce::String convert(const juce::String& oldJson, const ref::PropertyPath& storePath)
{
    // ASSERT cannot be used in a function that returns a value, so a failed parse is only
    // recorded, together with its text.
    auto old = parseJsonObject(oldJson);
    EXPECT_NE(old, nullptr) << oldJson;
    // true asks juce::JSON::toString for a single line, which keeps the expected strings short and
    // still shows member order.
    return juce::JSON::toString(juce::var(convertLegacyPreset(old, storePath).get()), true);
}

// The table maps version-1 keys to tree paths; it has 60 rows in all, and a sample of them is
// checked here.
TEST(LegacyPresetKeys, TableRows)
{
    const auto& table = legacyPresetKeys();
    EXPECT_EQ(table.size(), 60u);

    // Dotted keys become nested paths, and some keys change name entirely ("maximizer" becomes
    // "Enabled", "speaker" becomes "Speakers").
    const struct
    {
        const char* key;
        const char* path;
    } rows[] = {
        {"input1", "Input1"},
        {"faderB", "FaderMixB"},
        {"isMixABLinked", "MixABLinked"},
        {"isMuteActive", "Mute"},
        {"compressor.isActive", "Compressor/Active"},
        {"compressor.makeup", "Compressor/Makeup"},
        {"equalizer.gain", "Equalizer/Gain"},
        {"equalizer.ch1Enabled", "Equalizer/Channel1/Enabled"},
        {"equalizer.ch2Freq", "Equalizer/Channel2/Frequency"},
        {"equalizer.ch3Gain", "Equalizer/Channel3/Gain"},
        {"equalizer.ch4Q", "Equalizer/Channel4/Q"},
        {"equalizer.ch4Type", "Equalizer/Channel4/Type"},
        {"expander.reduction", "Expander/Reduction"},
        {"out56", "Out56"},
        {"mixA", "MixerA"},
        {"maximizer", "Enabled"},
        {"mixerSource", "Source"},
        {"speaker", "Speakers"},
        {"hp2", "Headphone2"},
        {"mobileOut", "MobileOut"},
    };
    for (const auto& row : rows)
    {
        const auto found = table.find(row.key);
        ASSERT_NE(found, table.end()) << row.key;
        EXPECT_EQ(found->second.toString("/"), row.path) << row.key;
        // Relative: each path is taken from the object the key was found in, as the conversions
        // below show at every depth.
        EXPECT_TRUE(found->second.isRelative()) << row.key;
    }

    // No rows for duckers, the fourth playback channel, further loopbacks or automatic makeup.
    for (const char* key : {"ducker", "out78", "loopback2", "compressor.autoMakeup", "Input1", "VOLUME"})
        EXPECT_EQ(table.count(key), 0u) << key;

    // Every path names tree nodes.
    for (const auto& [key, path] : table)
    {
        // An empty path or a name that is not a valid juce::Identifier would leave setAtPath
        // nothing to name.
        EXPECT_FALSE(path.empty()) << key;
        for (const auto& name : path.getNames())
            EXPECT_TRUE(name.isValid()) << key;
    }
}

// The header store has no path of its own, so every group stays. Keys are renamed in nested
// objects too, even under "out78", which has no row itself. Dotted keys gather into one group
// object placed where the first of them stood.
TEST(LegacyPresetConversion, HeaderStoreKeepsGroupsAndRenamesAtEveryDepth)
{
    EXPECT_EQ(convert(R"({"name": "Old", "presetVersion": 1, "payload": {
                          "input1": {"volume": -3.5, "compressor.isActive": true, "compressor.ratio": 4.0,
                                     "equalizer.ch2Freq": 800, "equalizer.ch2Type": 2, "phaseFlip": false},
                          "mixA": {"maximizer": true},
                          "hp1": {"volume": -10.0},
                          "out78": {"volume": 1.0}}})",
                      {}),
              R"({"name": "Old", "presetVersion": 1, "payload": {)"
              R"("Input1": {"Volume": -3.5, "Compressor": {"Active": true, "Ratio": 4.0}, )"
              R"("Equalizer": {"Channel2": {"Frequency": 800, "Type": 2}}, "PhaseFlip": false}, )"
              R"("MixerA": {"Enabled": true}, "Headphone1": {"Volume": -10.0}, "out78": {"Volume": 1.0}}})");
}

// Dotted keys of the store's own group lose that group level, so the compressor editor gets
// "Active" at top level while the equalizer keys stay nested, and the reverse for the equalizer
// editor.
TEST(LegacyPresetConversion, EditorStoreDropsItsOwnGroupName)
{
    const juce::String old = R"({"payload": {"compressor.isActive": true, "compressor.threshold": -20.0,
                                              "equalizer.ch1Q": 2.0, "volume": 1.0}})";
    EXPECT_EQ(
        convert(old, editorPath(ids::Compressor)),
        R"({"payload": {"Active": true, "Threshold": -20.0, "Equalizer": {"Channel1": {"Q": 2.0}}, "Volume": 1.0}})");
    EXPECT_EQ(
        convert(old, editorPath(ids::Equalizer)),
        R"({"payload": {"Compressor": {"Active": true, "Threshold": -20.0}, "Channel1": {"Q": 2.0}, "Volume": 1.0}})");
}

// Keys match only with exact case. A renamed key that meets an existing member overwrites it in
// place, and only objects are walked: arrays and strings keep key-like content as it is.
TEST(LegacyPresetConversion, EdgeCases)
{
    const struct
    {
        const char* name;
        const char* old;
        const char* converted;
    } cases[] = {
        {"empty", "{}", "{}"},
        {"case of keys counts", R"({"Input1": {"VOLUME": 1, "Volume": 2}})",
         R"({"Input1": {"VOLUME": 1, "Volume": 2}})"},
        {"later key replaces in place", R"({"Volume": 1, "mute": 0, "volume": 2})", R"({"Volume": 2, "mute": 0})"},
        {"plain member in the way becomes an object", R"({"Compressor": 5, "x": 1, "compressor.isActive": true})",
         R"({"Compressor": {"Active": true}, "x": 1})"},
        {"object under a table key replaces a value", R"({"Input1": 3, "input1": {"volume": 1}})",
         R"({"Input1": {"Volume": 1}})"},
        {"arrays and texts pass unchanged", R"({"list": [1, {"volume": 2}], "text": "volume"})",
         R"({"list": [1, {"volume": 2}], "text": "volume"})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convert(c.old, {}), c.converted) << c.name;
}

// Conversion builds a new object and leaves the parsed one as it was read; even a null input gives
// back a non-null object.
TEST(LegacyPresetConversion, LeavesTheOldObjectUntouched)
{
    const juce::String text = R"({"payload": {"input1": {"volume": 1.0}}})";
    auto old = parseJsonObject(text);
    const auto converted = convertLegacyPreset(old, {});
    EXPECT_NE(converted.get(), old.get());
    EXPECT_EQ(juce::JSON::toString(juce::var(old.get()), true), R"({"payload": {"input1": {"volume": 1.0}}})");
    EXPECT_NE(convertLegacyPreset(nullptr, {}), nullptr);
}

// setAtPath creates the objects along the path as needed and replaces a value in place on a second
// write, so "Compressor" keeps its place ahead of "Volume".
TEST(LegacyPresetConversion, SetAtPathAndChildObjects)
{
    juce::DynamicObject::Ptr object = new juce::DynamicObject();
    setAtPath(*object, {ids::Input1, ids::Compressor, ids::Attack}, 10);
    setAtPath(*object, {ids::Input1, ids::Volume}, 2.0);
    setAtPath(*object, {ids::Input1, ids::Compressor, ids::Attack}, 20);
    setAtPath(*object, {}, 1); // nothing to name: nothing happens
    EXPECT_EQ(juce::JSON::toString(juce::var(object.get()), true),
              R"({"Input1": {"Compressor": {"Attack": 20}, "Volume": 2.0}})");

    // getOrCreateChildObject returns the existing child, or stores a fresh empty object under the
    // name and returns that same object.
    auto& input1 = getOrCreateChildObject(*object, ids::Input1);
    EXPECT_TRUE(input1.hasProperty(ids::Volume));
    auto& fresh = getOrCreateChildObject(*object, ids::Input2);
    EXPECT_EQ(fresh.getProperties().size(), 0);
    EXPECT_EQ(object->getProperty(ids::Input2).getDynamicObject(), &fresh);
}

// Each test gets a temporary home for the preset folder and a small tree whose device records
// every write as "path=value".
class LegacyPresetLoad : public ::testing::Test
{
protected:
    testing::TemporaryHome home;
    testing::PresetTree small;

    // An ASSERT here leaves only the helper and the test goes on, so a missing file shows up in
    // the test's own checks.
    void writePreset(const juce::String& fileName, const juce::String& text)
    {
        ASSERT_TRUE(home.presetFolder().createDirectory());
        ASSERT_TRUE(home.presetFolder().getChildFile(fileName).replaceWithText(text));
    }
};

// Only the compressor keys reach the device, in file order, and 12.9 arrives as 12. The equalizer
// Q and the volume keep the tree's values.
TEST_F(LegacyPresetLoad, CompressorEditorAppliesItsKeysAndSkipsTheRest)
{
    writePreset("Old.compressor.preset", R"({"name": "Old", "payload": {
        "compressor.isActive": false, "compressor.threshold": -18.5, "compressor.attack": 12.9,
        "equalizer.ch1Q": 3.0, "volume": 5.0}})");
    PresetManager store("compressor", {}, editorPath(ids::Compressor));
    store.loadPreset("Old", small.tree);

    EXPECT_THAT(small.device.writes,
                ElementsAre("Compressor/Active=0", "Compressor/Threshold=-18.5", "Compressor/Attack=12"));
    EXPECT_EQ(small.valueAt("Input1/Equalizer/Channel1/Q"), juce::var(0.707));
    EXPECT_EQ(small.valueAt("Input1/Volume"), juce::var(-20.0));
    // The file itself stays as it was.
    EXPECT_TRUE(
        home.presetFolder().getChildFile("Old.compressor.preset").loadFileAsString().contains("\"compressor.attack\""));
}

// The header store applies input1's keys, nested groups included, in the order of the file, and
// nothing from input2 appears among the writes.
TEST_F(LegacyPresetLoad, HeaderStoreAppliesChannelObjects)
{
    writePreset("Old.main.preset", R"({"presetVersion": 1, "payload": {
        "input1": {"volume": -6.0, "phantomPower": true, "compressor.ratio": 2.0, "equalizer.ch1Type": 4},
        "input2": {"volume": 1.0}}})");
    PresetManager("main", {}, {}).loadPreset("Old", small.tree);

    EXPECT_THAT(small.device.writes,
                ElementsAre("Input1/Volume=-6.0", "Input1/PhantomPower=1", "Compressor/Ratio=2.0", "Channel1/Type=4"));
}

// An empty object has neither version nor payload, and loading it writes nothing.
TEST_F(LegacyPresetLoad, EmptyVersionOneObjectAppliesNothing)
{
    writePreset("Empty.main.preset", "{}");
    PresetManager("main", {}, {}).loadPreset("Empty", small.tree);
    EXPECT_THAT(small.device.writes, IsEmpty());
}
} // namespace
} // namespace varnel::component
