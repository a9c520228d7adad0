// The preset store: folder and file names, listing, the saved text, loading
// with type conversion, deleting, and names or contents that must not lead
// it outside its folder or break the tree.
#include "PresetTestSupport.h"
#include "ui/plugins/PresetFile.h"
#include "ui/plugins/PresetManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

namespace varnel::component
{
namespace
{
using ::testing::ElementsAre;
using testing::filesBelow;
using ::testing::IsEmpty;
using testing::PresetTree;
using testing::TemporaryHome;
using ::testing::UnorderedElementsAre;
namespace ids = tree::ids;

// Path Main/Input1/Compressor in the small tree. A store built with it saves and loads only that
// group's members as its payload, and the file then names the group in a "scope" member.
ref::PropertyPath compressorPath()
{
    return ref::PropertyPath({ids::Main, ids::Input1, ids::Compressor}, false);
}

// Each test gets its own temporary home and a fresh small tree, so preset folders and device
// writes never carry over between tests. A store lists its folder when it is constructed, so
// helpers that write files must run before a store is built if that store is to list them.
class PresetStoreTest : public ::testing::Test
{
protected:
    // The stores resolve their folder below this home; presetFolder() is
    // Documents/VARNEL/MARSK/Presets there, as the first test's file listing shows.
    TemporaryHome home;
    // Holds the tree and a recording device. device.writes collects one "Group/Leaf=value" text
    // per value sent, and valueAt reads a leaf by a slash path.
    PresetTree small;

    // Scope key "main" with an empty path: files end in ".main.preset" and the payload is the
    // whole tree's presettable part.
    PresetManager headerStore() { return PresetManager("main", {}, {}); }
    // Scope key "compressor": files end in ".compressor.preset" and hold only the
    // Main/Input1/Compressor group.
    PresetManager compressorStore() { return PresetManager("compressor", {}, compressorPath()); }

    // Puts a file in the preset folder without going through a store, so a store built earlier
    // does not see it until its own next save or delete. A failing ASSERT here returns only from
    // this helper, but gtest still marks the test as failed.
    void writePreset(const juce::String& fileName, const juce::String& text)
    {
        ASSERT_TRUE(home.presetFolder().createDirectory());
        ASSERT_TRUE(home.presetFolder().getChildFile(fileName).replaceWithText(text));
    }
};

// Reading calls must leave the disk alone: building a store, refreshing it, loading an absent
// preset and deleting one create nothing. Only a successful save makes the whole folder chain.
TEST_F(PresetStoreTest, FolderIsMadeByTheFirstSaveOnly)
{
    auto store = compressorStore();
    EXPECT_THAT(store.presetNames, IsEmpty());
    store.refreshPresetList();
    store.loadPreset("Vocal", small.tree);
    EXPECT_FALSE(store.deletePreset("Vocal"));
    // Not even the top Documents folder may appear, so no read path creates any ancestor of the
    // preset folder.
    EXPECT_FALSE(home.home().getChildFile("Documents").exists());

    ASSERT_TRUE(store.savePreset("Vocal", small.tree));
    EXPECT_TRUE(home.presetFolder().getChildFile("Vocal.compressor.preset").existsAsFile());
    // filesBelow lists relative paths with forward slashes. Exactly one entry also shows that the
    // save left no temporary file beside the preset.
    EXPECT_THAT(filesBelow(home.home()), ElementsAre("Documents/VARNEL/MARSK/Presets/Vocal.compressor.preset"));
    EXPECT_THAT(store.presetNames, ElementsAre("Vocal"));
}

// The file suffix is "." + key + ".preset", and the glob pattern is that suffix behind "*".
TEST_F(PresetStoreTest, NamesAndPatternsFollowTheScopeKey)
{
    const auto store = compressorStore();
    EXPECT_EQ(store.getFileSuffix(), ".compressor.preset");
    EXPECT_EQ(store.getFilePattern(), "*.compressor.preset");
    EXPECT_EQ(store.getPresetFolder(false), home.presetFolder());
    EXPECT_EQ(store.getPresetFile("Vocal", false), home.presetFolder().getChildFile("Vocal.compressor.preset"));

    // presetNameFromFileName strips the exact suffix. An empty result comes both from the bare
    // suffix (an empty name) and from any name that does not end in the suffix byte for byte, such
    // as another letter case, another scope or an extra extension.
    const struct
    {
        const char* fileName;
        const char* name;
    } cases[] = {
        {"Vocal.compressor.preset", "Vocal"},
        {"Two words.compressor.preset", "Two words"},
        {".compressor.preset", ""},
        {"Old.Compressor.PRESET", ""}, // letter case counts
        {"Vocal.expander.preset", ""},
        {"Vocal.compressor.preset.bak", ""},
        {"V\xc3\xb6"
         "cal.compressor.preset",
         "V\xc3\xb6"
         "cal"},
    };
    // Both sides go through fromUTF8, so byte escapes compare as characters. The streamed file
    // name tells which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(store.presetNameFromFileName(juce::String::fromUTF8(c.fileName)), juce::String::fromUTF8(c.name))
            << c.fileName;

    // The middle constructor argument is a sub-folder below the preset folder: "Mine" gives
    // Presets/Mine.
    PresetManager withSubFolder("equalizer", "Mine", {});
    EXPECT_EQ(withSubFolder.getPresetFolder(false), home.presetFolder().getChildFile("Mine"));
}

// Listing takes regular files whose names end in this store's suffix, hidden ones included, and
// leaves out other scopes, other suffixes and directories.
TEST_F(PresetStoreTest, ListingShowsTheFolderOfItsScopeAsItIs)
{
    writePreset("Vocal.compressor.preset", "{}");
    writePreset("Drums.compressor.preset", "{}");
    writePreset(".compressor.preset", "{}");          // hidden files are listed
    writePreset("Vocal.expander.preset", "{}");       // another scope
    writePreset("Vocal.compressor.preset.txt", "{}"); // another suffix
    // A directory whose name matches the pattern is not a preset; the expected list has no
    // "Folder".
    ASSERT_TRUE(home.presetFolder().getChildFile("Folder.compressor.preset").createDirectory());

    auto store = compressorStore();
    // Unordered, because the order of the folder listing is not fixed here.
    EXPECT_THAT(store.presetNames, UnorderedElementsAre("Vocal", "Drums", ""));

    // Files added by other means show after the store's own next save or delete.
    writePreset("Bass.compressor.preset", "{}");
    // Bass exists on disk but the list is not refreshed until this store changes the folder
    // itself, so the lookup gives -1.
    EXPECT_EQ(store.indexOfPreset("Bass"), -1);
    // The save rescans the folder, which brings in Bass as well as Keys.
    ASSERT_TRUE(store.savePreset("Keys", small.tree));
    EXPECT_THAT(store.presetNames, UnorderedElementsAre("Vocal", "Drums", "", "Bass", "Keys"));
    EXPECT_TRUE(store.containsPreset("Keys"));
    // containsPreset compares names exactly; "keys" does not match "Keys".
    EXPECT_FALSE(store.containsPreset("keys"));
    // indexOfPreset is the position of the name in presetNames.
    EXPECT_EQ(store.indexOfPreset("Keys"),
              static_cast<int>(std::find(store.presetNames.begin(), store.presetNames.end(), "Keys")
                               - store.presetNames.begin()));

    // A second store of the same key keeps its list until it saves or deletes itself.
    auto other = compressorStore();
    // The second store listed the folder before this delete and does not rescan, so it still
    // reports Drums.
    ASSERT_TRUE(store.deletePreset("Drums"));
    EXPECT_TRUE(other.containsPreset("Drums"));
    EXPECT_FALSE(store.containsPreset("Drums"));
}

// Pins the byte-exact text of a whole-tree preset as the writer produces it.
TEST_F(PresetStoreTest, HeaderPresetTextIsTheWritersFormat)
{
    // A name every system's file names carry; the escapes of texts that
    // Windows file names cannot hold are below (TextsTakeTheWritersEscapes).
    auto store = headerStore();
    // The name mixes a quote with non-ASCII characters, to show which characters stay literal and
    // which are escaped.
    const auto name = juce::String::fromUTF8("Live 'A' \xc3\xa9 \xf0\x9f\x8e\xb8");
    ASSERT_TRUE(store.savePreset(name, small.tree));

    const juce::String expected = "{\r\n"
                                  "  \"name\": \"Live 'A' \\u00e9 \\ud83c\\udfb8\",\r\n"
                                  "  \"presetVersion\": 2,\r\n"
                                  "  \"payload\": {\r\n"
                                  "    \"Input1\": {\r\n"
                                  "      \"Volume\": -20.0,\r\n"
                                  "      \"Mute\": true,\r\n"
                                  "      \"StartGainCalibration\": null,\r\n"
                                  "      \"PhantomPower\": false,\r\n"
                                  "      \"Compressor\": {\r\n"
                                  "        \"Active\": true,\r\n"
                                  "        \"Threshold\": 2.234375,\r\n"
                                  "        \"Ratio\": 4.0,\r\n"
                                  "        \"Attack\": 34\r\n"
                                  "      },\r\n"
                                  "      \"Equalizer\": {\r\n"
                                  "        \"Channel1\": {\r\n"
                                  "          \"Type\": 2,\r\n"
                                  "          \"Q\": 0.707\r\n"
                                  "        }\r\n"
                                  "      }\r\n"
                                  "    },\r\n"
                                  "    \"Out12\": {\r\n"
                                  "      \"Ducker\": {\r\n"
                                  "      }\r\n"
                                  "    }\r\n"
                                  "  }\r\n"
                                  "}";
    // The raw bytes are compared, so a byte-order mark or a trailing newline would make the texts
    // differ.
    juce::MemoryBlock bytes;
    ASSERT_TRUE(store.getPresetFile(name, false).loadFileAsData(bytes));
    // UTF-8 without byte-order mark, nothing after the closing brace.
    EXPECT_EQ(bytes.toString(), expected);
}

// A group store adds "scope" with the group's name and writes that group's members straight under
// payload.
TEST_F(PresetStoreTest, EditorPresetNamesItsGroupAndTakesWidgetDoubles)
{
    // A knob writes doubles where the device yields an int.
    small.tree.root->getTree()
        .getChildWithName(ids::Input1)
        .getChildWithName(ids::Compressor)
        .setProperty(ids::Attack, 12.0, nullptr);

    // Attack now holds the double 12.0, and it is written as 12.0. The file takes each value's
    // type from the tree, not from the device.
    auto store = compressorStore();
    ASSERT_TRUE(store.savePreset("Vocal", small.tree));
    EXPECT_EQ(home.presetFolder().getChildFile("Vocal.compressor.preset").loadFileAsString(),
              "{\r\n"
              "  \"name\": \"Vocal\",\r\n"
              "  \"presetVersion\": 2,\r\n"
              "  \"scope\": \"Compressor\",\r\n"
              "  \"payload\": {\r\n"
              "    \"Active\": true,\r\n"
              "    \"Threshold\": 2.234375,\r\n"
              "    \"Ratio\": 4.0,\r\n"
              "    \"Attack\": 12.0\r\n"
              "  }\r\n"
              "}");
}

// The old file is 45000 characters (5000 times "old text "), far longer than the new text, so a
// write that did not truncate would leave old text behind the closing brace.
TEST_F(PresetStoreTest, SavingUnderAnExistingNameReplacesTheFileAndLeavesNoTemporary)
{
    writePreset("Vocal.compressor.preset", juce::String::repeatedString("old text ", 5000));
    auto store = compressorStore();
    ASSERT_TRUE(store.savePreset("Vocal", small.tree));
    const auto text = home.presetFolder().getChildFile("Vocal.compressor.preset").loadFileAsString();
    EXPECT_TRUE(text.startsWith("{\r\n  \"name\": \"Vocal\""));
    EXPECT_TRUE(text.endsWith("}"));
    // One file only: whatever temporary file the save used is gone afterwards.
    EXPECT_THAT(filesBelow(home.presetFolder()), ElementsAre("Vocal.compressor.preset"));
    EXPECT_THAT(store.presetNames, ElementsAre("Vocal"));
}

// A save needs a group at the store's path, something in the tree to save and a folder it can
// make. If any is lacking it returns false.
TEST_F(PresetStoreTest, SaveFailsWithoutGroupOrFolder)
{
    // The small tree has no compressor under Input2, so the path resolves to no group.
    PresetManager noGroup("compressor", {}, ref::PropertyPath({ids::Main, ids::Input2, ids::Compressor}, false));
    EXPECT_FALSE(noGroup.savePreset("Vocal", small.tree));

    // A path that ends at a leaf is no group either.
    PresetManager leafPath("compressor", {}, ref::PropertyPath({ids::Main, ids::Input1, ids::Volume}, false));
    EXPECT_FALSE(leafPath.savePreset("Vocal", small.tree));

    // A tree with nothing in it gives the header store nothing to save.
    tree::ParameterTree empty;
    EXPECT_FALSE(headerStore().savePreset("Vocal", empty));
    // These failures happen before any folder is created.
    EXPECT_FALSE(home.home().getChildFile("Documents").exists());

    // The preset folder's place is taken by a file: nothing can be made.
    ASSERT_TRUE(home.presetFolder().getParentDirectory().createDirectory());
    ASSERT_TRUE(home.presetFolder().replaceWithText("not a folder"));
    auto store = compressorStore();
    // Folder creation fails over the file, so the save fails and the file keeps its text.
    EXPECT_FALSE(store.savePreset("Vocal", small.tree));
    EXPECT_THAT(store.presetNames, IsEmpty());
    EXPECT_EQ(home.presetFolder().loadFileAsString(), "not a folder");
}

// Loading sends the device only the leaves whose values differ from the file, marks those writes
// as part of a preset, and clears the mark afterwards.
TEST_F(PresetStoreTest, RoundTripRestoresTheGroupAndWritesOnlyChangedValues)
{
    auto store = headerStore();
    ASSERT_TRUE(store.savePreset("Live", small.tree));

    auto input1 = small.tree.root->getTree().getChildWithName(ids::Input1);
    input1.setProperty(ids::Volume, -3.5, nullptr);
    input1.getChildWithName(ids::Compressor).setProperty(ids::Attack, 80, nullptr);
    small.tree.root->getTree().getChildWithName(ids::HardwareBox).setProperty(ids::SampleRate, 96000, nullptr);
    // Clearing both logs leaves only the writes made by the load itself.
    small.device.writes.clear();
    small.device.applyingPresetDuringWrites.clear();

    store.loadPreset("Live", small.tree);
    // Worked: Volume -3.5 goes back to -20.0 and Attack 80 back to 34. The other leaves already
    // match the file and send nothing.
    EXPECT_THAT(small.device.writes, ElementsAre("Input1/Volume=-20.0", "Compressor/Attack=34"));
    EXPECT_THAT(small.device.applyingPresetDuringWrites, ElementsAre(true, true));
    // The flag is set only while the preset is being applied and is false again afterwards.
    EXPECT_FALSE(small.tree.applyingPreset);
    // The hardware box is not part of a preset.
    EXPECT_EQ(small.valueAt("HardwareBox/SampleRate"), juce::var(96000));
}

// One conversion case: a payload fragment for the compressor group, the leaf to read back, and the
// value and type it must then hold.
struct ApplyCase
{
    const char* name;
    const char* payload; // members of the compressor payload
    const char* leaf;    // below Main/Input1/Compressor
    juce::var expected;  // the leaf's value afterwards, with its type
};

// Same fixture as the store tests, with one ApplyCase per instance.
class PresetValueConversion : public PresetStoreTest, public ::testing::WithParamInterface<ApplyCase>
{
};

TEST_P(PresetValueConversion, KeepsTheLeafsType)
{
    const auto& c = GetParam();
    // Version 2 keeps the payload out of version conversion, so only assignment rules act.
    writePreset("Case.compressor.preset", juce::String("{\"presetVersion\": 2, \"payload\": {") + c.payload + "}}");
    compressorStore().loadPreset("Case", small.tree);

    const auto value = small.valueAt(juce::String("Input1/Compressor/") + c.leaf);
    // equalsWithSameType tells int 34 from double 34.0, so a change of type fails even when the
    // numbers match.
    EXPECT_TRUE(value.equalsWithSameType(c.expected)) << value.toString() << " for " << c.payload;
}

// Worked: 34.7 into an int leaf gives 34 and -34.7 gives -34, so fractions are cut toward zero.
// 1e300 and 5000000000 lie beyond int and become INT_MAX, and -1e300 becomes INT_MIN. Text, null,
// arrays and objects leave the old 34. Of duplicate members the last one wins. The read-only Gain
// leaf takes the value, because the tree's own rule decides that. Each case's name becomes its
// test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresetValueConversion,
    ::testing::Values(ApplyCase{"TrueIntoInt", "\"Attack\": true", "Attack", juce::var(1)},
                      ApplyCase{"DoubleIntoIntTruncates", "\"Attack\": 34.7", "Attack", juce::var(34)},
                      ApplyCase{"NegativeDoubleIntoInt", "\"Attack\": -34.7", "Attack", juce::var(-34)},
                      ApplyCase{"HugeDoubleIntoIntIsLimited", "\"Attack\": 1e300", "Attack", juce::var(INT_MAX)},
                      ApplyCase{"HugeNegativeIntoInt", "\"Attack\": -1e300", "Attack", juce::var(INT_MIN)},
                      ApplyCase{"Int64IntoIntIsLimited", "\"Attack\": 5000000000", "Attack", juce::var(INT_MAX)},
                      ApplyCase{"IntIntoDouble", "\"Threshold\": -7", "Threshold", juce::var(-7.0)},
                      ApplyCase{"BoolIntoDouble", "\"Ratio\": true", "Ratio", juce::var(1.0)},
                      ApplyCase{"NumberIntoBool", "\"Active\": 0.0", "Active", juce::var(false)},
                      ApplyCase{"NonZeroIntoBool", "\"Active\": 0.25", "Active", juce::var(true)},
                      ApplyCase{"TextIntoNumberIsSkipped", "\"Attack\": \"50\"", "Attack", juce::var(34)},
                      ApplyCase{"NullIntoNumberIsSkipped", "\"Threshold\": null", "Threshold", juce::var(2.234375)},
                      ApplyCase{"ArrayIsSkipped", "\"Attack\": [1, 2]", "Attack", juce::var(34)},
                      ApplyCase{"ObjectForALeafIsSkipped", "\"Attack\": {\"x\": 1}", "Attack", juce::var(34)},
                      ApplyCase{"LastOfDuplicateMembers", "\"Attack\": 1, \"Attack\": 2", "Attack", juce::var(2)},
                      ApplyCase{"AbsentMemberLeavesTheLeaf", "\"Ratio\": 2.5", "Attack", juce::var(34)},
                      ApplyCase{"ReadOnlyLeafFollowsTheTreeRule", "\"Gain\": 3.0", "Gain", juce::var(3.0)}),
    [](const auto& info) { return std::string(info.param.name); });

// Members with no matching leaf or group in the tree are ignored, nested ones too. Nothing is
// added to the tree.
TEST_F(PresetStoreTest, MembersTheGroupLacksAreSkipped)
{
    writePreset("Live.main.preset", R"({"presetVersion": 2, "payload": {
        "Input1": {"Volume": -6.0, "Unknown": 5, "Nothing": null, "Compressor": {"Attack": 50}, "Ghost": {"Volume": 1.0}},
        "Input2": {"Volume": 3.0},
        "HardwareBox": {"SampleRate": 44100},
        "Level": 0.0
    }})");
    headerStore().loadPreset("Live", small.tree);

    const auto input1 = small.tree.root->getTree().getChildWithName(ids::Input1);
    EXPECT_EQ(small.valueAt("Input1/Volume"), juce::var(-6.0));
    EXPECT_EQ(small.valueAt("Input1/Compressor/Attack"), juce::var(50));
    // Neither a number, a null nor an object member creates a property or child of its own name.
    EXPECT_FALSE(input1.hasProperty("Unknown"));
    EXPECT_FALSE(input1.hasProperty("Nothing"));
    EXPECT_FALSE(input1.hasProperty("Ghost"));
    EXPECT_FALSE(input1.getChildWithName("Ghost").isValid());
    // A file may hold the hardware box and read-only leaves: the tree's rules apply to them.
    EXPECT_EQ(small.valueAt("HardwareBox/SampleRate"), juce::var(44100));
    EXPECT_EQ(small.valueAt("Level"), juce::var(0.0));
}

// StartGainCalibration is null in the tree. Setting it from a file, to null or true, must not send
// the device anything.
TEST_F(PresetStoreTest, LoadingNeverRunsActionsOfAFile)
{
    writePreset("Live.main.preset", R"({"presetVersion": 2, "payload": {"Input1": {"StartGainCalibration": null}}})");
    writePreset("Run.main.preset", R"({"presetVersion": 2, "payload": {"Input1": {"StartGainCalibration": true}}})");
    auto store = headerStore();
    store.loadPreset("Live", small.tree);
    store.loadPreset("Run", small.tree);
    EXPECT_THAT(small.device.writes, IsEmpty());
}

// One unreadable or unusable file text, named for the test listing.
struct BrokenFile
{
    const char* name;
    juce::String text;
};

class BrokenPresetFile : public PresetStoreTest, public ::testing::WithParamInterface<BrokenFile>
{
};

// Any broken file must apply nothing: no device writes, the flag left false and Attack still 34.
TEST_P(BrokenPresetFile, AppliesNothing)
{
    writePreset("Bad.compressor.preset", GetParam().text);
    auto store = compressorStore();
    store.loadPreset("Bad", small.tree);
    EXPECT_THAT(small.device.writes, IsEmpty());
    EXPECT_FALSE(small.tree.applyingPreset);
    EXPECT_EQ(small.valueAt("Input1/Compressor/Attack"), juce::var(34));
}

// Builds a payload nested depth levels deep. Worked: nested(2) gives {"presetVersion": 2,
// "payload": {"Attack": {"Attack": 1}}}.
juce::String nested(int depth)
{
    return "{\"presetVersion\": 2, \"payload\": " + juce::String::repeatedString("{\"Attack\": ", depth) + "1"
           + juce::String::repeatedString("}", depth) + "}";
}

// The cases cover bad syntax, a top level that is not an object, a missing or non-object payload,
// nesting beyond maximumPresetNesting, numbers too long for the parser, a file one pad longer than
// maximumPresetFileSize and bytes that are not UTF-8, a zero byte among them (the explicit length
// 5 keeps it).
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPresetFile,
    ::testing::Values(
        BrokenFile{"Empty", ""}, BrokenFile{"Malformed", "{\"presetVersion\": 2, \"payload\": {\"Attack\": 50"},
        BrokenFile{"TrailingGarbageInValue", "{\"payload\": {\"Attack\": 5x}}"},
        BrokenFile{"TopLevelArray", "[{\"payload\": {\"Attack\": 50}}]"}, BrokenFile{"TopLevelNumber", "50"},
        BrokenFile{"NoPayload", "{\"presetVersion\": 2, \"Attack\": 50}"},
        BrokenFile{"PayloadNotAnObject", "{\"presetVersion\": 2, \"payload\": [50]}"},
        BrokenFile{"PayloadNull", "{\"presetVersion\": 2, \"payload\": null}"},
        BrokenFile{"DeepNesting", nested(100000)},
        BrokenFile{"IntegerTooLongForTheParser",
                   "{\"presetVersion\": 2, \"payload\": {\"Attack\": 55555555555555555555}}"},
        BrokenFile{"ExponentTooLongForTheParser",
                   "{\"presetVersion\": 2, \"payload\": {\"Attack\": 5e-77777777777777777777}}"},
        BrokenFile{"DeepArrays", "{\"payload\": " + juce::String::repeatedString("[", 200000) + "}"},
        BrokenFile{"TooLarge", "{\"presetVersion\": 2, \"payload\": {\"Attack\": 50}, \"pad\": \""
                                   + juce::String::repeatedString("x", static_cast<int>(maximumPresetFileSize))
                                   + "\"}"},
        BrokenFile{"BinaryBytes", juce::String::fromUTF8("\xff\xfe\x00\x01{", 5)}),
    [](const auto& info) { return std::string(info.param.name); });

// The extra member "x" is 40 levels deep plus the outer objects, under the nesting limit, so the
// file parses, "x" is ignored and Attack is applied.
TEST_F(PresetStoreTest, ModerateNestingStillLoads)
{
    // Deeper than any preset, within the parser's limit: applies what the tree has.
    writePreset("Deep.compressor.preset", "{\"presetVersion\": 2, \"payload\": {\"Attack\": 50, \"x\": "
                                              + juce::String::repeatedString("{\"y\": ", 40) + "1"
                                              + juce::String::repeatedString("}", 40) + "}}");
    compressorStore().loadPreset("Deep", small.tree);
    EXPECT_EQ(small.valueAt("Input1/Compressor/Attack"), juce::var(50));
}

// A directory named like the preset's file is neither loaded nor deleted, and it stays in place.
TEST_F(PresetStoreTest, AFolderOfThePresetsNameIsNoPreset)
{
    ASSERT_TRUE(home.presetFolder().getChildFile("Dir.compressor.preset").createDirectory());
    auto store = compressorStore();
    store.loadPreset("Dir", small.tree);
    EXPECT_FALSE(store.deletePreset("Dir"));
    EXPECT_TRUE(home.presetFolder().getChildFile("Dir.compressor.preset").isDirectory());
    EXPECT_THAT(small.device.writes, IsEmpty());
}

// Delete matches the name exactly within this store's scope and returns false when there is no
// file. After a delete the list is empty, and a second delete fails.
TEST_F(PresetStoreTest, DeleteRemovesOnlyAnExistingFile)
{
    writePreset("Vocal.compressor.preset", "{}");
    writePreset("Vocal.expander.preset", "{}");
    auto store = compressorStore();
    EXPECT_FALSE(store.deletePreset("Drums"));
    EXPECT_FALSE(store.deletePreset("vocal"));
    ASSERT_TRUE(store.deletePreset("Vocal"));
    EXPECT_THAT(store.presetNames, IsEmpty());
    EXPECT_THAT(filesBelow(home.presetFolder()), ElementsAre("Vocal.expander.preset"));
    EXPECT_FALSE(store.deletePreset("Vocal"));
}

// Names that read as relative or absolute paths are refused everywhere: no file, no save, no load,
// no delete. The disk listing before and after must be equal.
TEST_F(PresetStoreTest, NamesCannotLeadOutOfTheFolder)
{
    // Bait files where the unsafe names would point if taken as paths.
    const auto documents = home.home().getChildFile("Documents");
    ASSERT_TRUE(home.presetFolder().createDirectory());
    // The bait files hold Attack 99 or 98, so a load that reached them would show as a device
    // write.
    ASSERT_TRUE(documents.getChildFile("VARNEL/MARSK/Evil.compressor.preset")
                    .replaceWithText(R"({"presetVersion": 2, "payload": {"Attack": 99}})"));
    ASSERT_TRUE(home.presetFolder().getChildFile("Sub").createDirectory());
    ASSERT_TRUE(home.presetFolder()
                    .getChildFile("Sub/Inner.compressor.preset")
                    .replaceWithText(R"({"presetVersion": 2, "payload": {"Attack": 98}})"));
    const auto before = filesBelow(home.home());

    // A full path to the bait file, with the suffix still to be added.
    const juce::String absolute = documents.getChildFile("VARNEL/MARSK/Evil").getFullPathName();
    for (const juce::String& name :
         {juce::String("../Evil"), juce::String("..\\Evil"), juce::String("Sub/Inner"), juce::String("Sub\\Inner"),
          absolute, juce::String("../../../../Evil"), juce::String("/"), juce::String("a/../Evil")})
    {
        // A fresh store for each name, so a list changed by one name cannot affect the next.
        auto store = compressorStore();
        // A default juce::File is the refusal value of getPresetFile.
        EXPECT_EQ(store.getPresetFile(name, false), juce::File()) << name;
        EXPECT_FALSE(store.savePreset(name, small.tree)) << name;
        store.loadPreset(name, small.tree);
        EXPECT_FALSE(store.deletePreset(name)) << name;
    }
    EXPECT_EQ(filesBelow(home.home()), before);
    EXPECT_THAT(small.device.writes, IsEmpty());
}

// When file names ignore case, a name differing from an existing preset's file only in case is
// refused for load, delete and save. Otherwise it would reach the file of that other preset.
TEST_F(PresetStoreTest, WhereNamesIgnoreCaseANameDifferingOnlyInCaseIsRefused)
{
    // There "vocal" would read, delete or write the file of the preset "Vocal".
    const juce::String original = R"({"presetVersion": 2, "payload": {"Attack": 99}})";
    for (const bool ignoreCase : {true, false})
    {
        // A file system that ignores letter case cannot be made to keep it.
        if (!ignoreCase && !juce::File::areFileNamesCaseSensitive())
            continue;
        // Labels any failure with the mode it happened in.
        SCOPED_TRACE(ignoreCase ? "names ignore case" : "names keep case");
        // Starts each mode from an empty folder, so files saved in the first run do not appear in
        // the second.
        home.presetFolder().deleteRecursively();
        writePreset("Vocal.compressor.preset", original);
        writePreset("Other.expander.preset", original);
        auto store = compressorStore();
        // The field decides case handling, so one system can run both modes.
        store.fileNamesIgnoreCase = ignoreCase;
        // indexOfPresetFile searches the listed files. Only one compressor file exists, so a match
        // ignoring case is at index 0.
        EXPECT_EQ(store.indexOfPresetFile("vOCAL"), ignoreCase ? 0 : -1);
        EXPECT_EQ(store.indexOfPresetFile("Vocals"), -1);

        store.loadPreset("vocal", small.tree);
        EXPECT_FALSE(store.deletePreset("VOCAL"));
        EXPECT_THAT(small.device.writes, IsEmpty());
        // With case ignored, "vocal" and "VOCAL" would overwrite Vocal's file and are refused.
        // With case kept they save as separate files.
        EXPECT_EQ(store.savePreset("vocal", small.tree), !ignoreCase);
        EXPECT_EQ(store.savePreset("VOCAL", small.tree), !ignoreCase);
        // Vocal's own file is unchanged in both modes.
        EXPECT_EQ(home.presetFolder().getChildFile("Vocal.compressor.preset").loadFileAsString(), original);
        // The same name and names of other letters still save; other scopes do not count.
        EXPECT_TRUE(store.savePreset("Vocal", small.tree));
        EXPECT_TRUE(store.savePreset("Vocals", small.tree));
        // "other" clashes only with a file of the expander scope, which does not count.
        EXPECT_TRUE(store.savePreset("other", small.tree));
        // The listing is checked only in this mode, since the case-keeping run also holds vocal
        // and VOCAL files.
        if (ignoreCase)
        {
            EXPECT_THAT(filesBelow(home.presetFolder()),
                        UnorderedElementsAre("Other.expander.preset", "Vocal.compressor.preset",
                                             "Vocals.compressor.preset", "other.compressor.preset"));
        }
    }
}

// With Windows rules, names with a reserved character, a control character or a device name before
// the first dot are refused before any folder or file is made.
TEST_F(PresetStoreTest, NamesWindowsFileNamesCannotCarryAreRefusedBeforeAnythingIsWritten)
{
    // Under Windows' rules a device name before the first dot names the device
    // (a save of "NUL" would hang looking for a free temporary name beside it).
    const struct
    {
        // The name as UTF-8 bytes.
        const char* name;
        // Whether the name is allowed under Windows' rules.
        bool windowsCarries;
    } cases[] = {
        {"Live \"A\"", false},
        {"tab\tname", false},
        {"a:b", false},
        {"a<b", false},
        {"a>b", false},
        {"a|b", false},
        {"a?b", false},
        {"a*b", false},
        {"line\nbreak", false},
        {"CON", false},
        {"nul", false},
        {"Aux", false},
        {"PRN", false},
        {"COM1", false},
        {"lpt9", false},
        {"COM\xc2\xb9", false},
        {"NUL .x", false},
        {"con.mix", false},
        {"CONIN$", false},
        {"Console", true},
        {"NULL", true},
        {"COM10", true},
        {"xCON", true},
        {"LPT", true},
        {"Mix (2) \xc3\xa9 #1, 'a' & b", true},
    };
    // Runs each case with the rules on and, where the platform allows, off.
    for (const bool windowsRules : {true, false})
    {
        // A Windows file system keeps its rules whatever the store is told.
        if (!windowsRules && PresetManager::fileNamesAreWindowsNames)
            continue;
        for (const auto& c : cases)
        {
            // Reads the bytes as UTF-8, as the case table holds them.
            const juce::String name = juce::CharPointer_UTF8(c.name);
            SCOPED_TRACE(name + (windowsRules ? " (Windows' rules)" : ""));
            // Removes everything, so the refused branch can check that nothing was created.
            home.home().getChildFile("Documents").deleteRecursively();
            auto store = compressorStore();
            // The field turns the Windows rules on or off for this store.
            store.fileNamesFollowWindowsRules = windowsRules;
            // With the rules off every case saves. With them on, only names marked as allowed
            // save. Worked: "con.mix" and "NUL .x" are refused by the part before the first dot,
            // while "NULL", "COM10" and "xCON" pass because that part is not a whole device name.
            const bool carried = c.windowsCarries || !windowsRules;

            EXPECT_EQ(store.savePreset(name, small.tree), carried);
            if (carried)
            {
                EXPECT_THAT(store.presetNames, ElementsAre(name));
                EXPECT_TRUE(home.presetFolder().getChildFile(name + ".compressor.preset").existsAsFile());
                EXPECT_TRUE(store.deletePreset(name));
            }
            else
            {
                // The refusal holds whatever the second argument is.
                EXPECT_EQ(store.getPresetFile(name, true), juce::File());
                store.loadPreset(name, small.tree);
                EXPECT_FALSE(store.deletePreset(name));
                EXPECT_FALSE(home.home().getChildFile("Documents").exists());
            }
        }
    }
    EXPECT_THAT(small.device.writes, IsEmpty());
}

// A directory with the preset file's name, holding a file, blocks the save. The save fails without
// removing or replacing it.
TEST_F(PresetStoreTest, AFolderInTheWayOfASaveIsLeftAsItIs)
{
    const auto inside = home.presetFolder().getChildFile("Vocal.compressor.preset/inside");
    ASSERT_TRUE(inside.create() && inside.replaceWithText("kept"));
    auto store = compressorStore();
    EXPECT_FALSE(store.savePreset("Vocal", small.tree));
    EXPECT_THAT(filesBelow(home.presetFolder()), ElementsAre("Vocal.compressor.preset/inside"));
    EXPECT_EQ(inside.loadFileAsString(), "kept");
}

// Worked: ".." plus ".compressor.preset" gives "...compressor.preset", a file inside the folder
// and not a step up.
TEST_F(PresetStoreTest, DotsAloneStayInsideTheFolder)
{
    // With the suffix behind it a name of dots is an ordinary file name.
    auto store = compressorStore();
    for (const char* name : {"..", ".", "...", "a..b"})
    {
        ASSERT_TRUE(store.savePreset(name, small.tree)) << name;
        // Each file's parent is the preset folder itself.
        EXPECT_EQ(store.getPresetFile(name, false).getParentDirectory(), home.presetFolder()) << name;
    }
    EXPECT_THAT(store.presetNames, UnorderedElementsAre("..", ".", "...", "a..b"));
    EXPECT_THAT(filesBelow(home.home().getChildFile("Documents/VARNEL/MARSK")),
                UnorderedElementsAre("Presets/...compressor.preset", "Presets/..compressor.preset",
                                     "Presets/....compressor.preset", "Presets/a..b.compressor.preset"));
}

// getPresetVersion reads the version member, and upgradePreset converts only version-1 payloads
// into a new object. Any other version comes back as the same object.
TEST_F(PresetStoreTest, PresetVersionDecidesOnConversion)
{
    const struct
    {
        const char* version; // the member's text, or null when absent
        int expectedVersion;
        bool converted;
    } cases[] = {{nullptr, 1, true},  {"1", 1, true},     {"1.0", 1, true},   {"2", 2, false},
                 {"3", 3, false},     {"0", 0, false},    {"-1", -1, false},  {"\"1\"", 1, true},
                 {"\"x\"", 0, false}, {"null", 0, false}, {"1e400", 0, false}};
    for (const auto& c : cases)
    {
        const juce::String member = c.version != nullptr ? juce::String("\"presetVersion\": ") + c.version + ", " : "";
        // A version-1 key at the top of the compressor payload.
        const auto object = parseJsonObject("{" + member + "\"payload\": {\"compressor.attack\": 50}}");
        ASSERT_NE(object, nullptr) << member;
        EXPECT_EQ(PresetManager::getPresetVersion(object.get()), c.expectedVersion) << member;

        const auto upgraded = compressorStore().upgradePreset(object);
        auto* payload = upgraded->getProperty("payload").getDynamicObject();
        ASSERT_NE(payload, nullptr);
        EXPECT_EQ(payload->hasProperty("Attack"), c.converted) << member;
        // Conversion yields a new object; without it the input object is returned.
        EXPECT_EQ(upgraded.get() == object.get(), !c.converted) << member;
    }
    // A null object gives version 0, and upgrading null gives null.
    EXPECT_EQ(PresetManager::getPresetVersion(nullptr), 0);
    EXPECT_EQ(compressorStore().upgradePreset(nullptr), nullptr);
}

// Each combo item takes a fresh id from nextItemId, which starts at 10. Ids are never reused, so
// calling getComboItems again hands out 12 and 13.
TEST_F(PresetStoreTest, ItemIdsGrowAndWrapAround)
{
    writePreset("A.compressor.preset", "{}");
    writePreset("B.compressor.preset", "{}");
    auto store = compressorStore();
    EXPECT_EQ(store.nextItemId, 10);

    const auto first = store.getComboItems();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].id, 10);
    EXPECT_EQ(first[1].id, 11);
    EXPECT_EQ(first[0].label, store.presetNames[0]);
    EXPECT_EQ(first[1].label, store.presetNames[1]);
    // Preset items carry no icon.
    EXPECT_EQ(first[0].icon, nullptr);
    EXPECT_EQ(store.getComboItems()[0].id, 12);

    // Near the top of int the counter restarts. After 0x7fffffef has been taken, the next id is
    // 10, not 0x7ffffff0.
    store.nextItemId = 0x7fffffee;
    EXPECT_EQ(store.takeNextItemId(), 0x7fffffee);
    EXPECT_EQ(store.takeNextItemId(), 0x7fffffef);
    EXPECT_EQ(store.takeNextItemId(), 10);
    EXPECT_EQ(store.takeNextItemId(), 11);
}

// writeTextToFile writes the text's UTF-8 bytes and cuts off whatever the file held before. Into a
// folder that does not exist it fails and creates nothing.
TEST(PresetFileFunctions, WriteTextReplacesTheWholeContent)
{
    TemporaryHome home;
    const auto file = home.home().getChildFile("text.txt");
    ASSERT_TRUE(file.replaceWithText("a much longer earlier content"));
    ASSERT_TRUE(writeTextToFile(file, juce::String::fromUTF8("k\xc3\xbcrz")));
    juce::MemoryBlock bytes;
    ASSERT_TRUE(file.loadFileAsData(bytes));
    // Five bytes: the two escape bytes count as two, and nothing of the longer old content
    // remains.
    EXPECT_EQ(bytes.getSize(), 5u);
    EXPECT_EQ(bytes.toString(), juce::String::fromUTF8("k\xc3\xbcrz"));

    EXPECT_FALSE(writeTextToFile(home.home().getChildFile("missing/text.txt"), "x"));
    EXPECT_FALSE(replaceFileWithText(home.home().getChildFile("missing/text.txt"), "x"));
    EXPECT_FALSE(home.home().getChildFile("missing").exists());
}

TEST(PresetFileFunctions, TextsTakeTheWritersEscapes)
{
    juce::DynamicObject::Ptr object = new juce::DynamicObject();
    object->setProperty("name", juce::String::fromUTF8("q\"b\\s\tt\r\nl\a\b\f~\x7f \xc3\xa9 \xf0\x9f\x8e\xb8"));
    EXPECT_EQ(toPresetJson(*object),
              "{\r\n"
              "  \"name\": \"q\\\"b\\\\s\\tt\\r\\nl\\a\\b\\f~\\u007f \\u00e9 \\ud83c\\udfb8\"\r\n"
              "}");
}

// parseJsonObject returns null unless the whole text parses and its top level is an object.
TEST(PresetFileFunctions, JsonObjectsOnly)
{
    EXPECT_NE(parseJsonObject("{}"), nullptr);
    // Leading whitespace is allowed, and braces or brackets inside a string are not counted as
    // nesting.
    EXPECT_NE(parseJsonObject(" \r\n{\"a\": [1, {\"b\": \"}}}]]]\"}]}"), nullptr); // brackets in texts do not count
    EXPECT_EQ(parseJsonObject("[]"), nullptr);
    EXPECT_EQ(parseJsonObject("\"text\""), nullptr);
    EXPECT_EQ(parseJsonObject(""), nullptr);
    EXPECT_EQ(parseJsonObject("{\"a\": }"), nullptr);
    EXPECT_EQ(parseJsonObject("{\"a\" 1}"), nullptr);
    // The outer object counts as one level. Worked: with a limit of N, the object plus N-1 arrays
    // parses, while the object plus N arrays is refused.
    EXPECT_NE(parseJsonObject("{\"a\": " + juce::String::repeatedString("[", maximumPresetNesting - 1)
                              + juce::String::repeatedString("]", maximumPresetNesting - 1) + "}"),
              nullptr);
    EXPECT_EQ(parseJsonObject("{\"a\": " + juce::String::repeatedString("[", maximumPresetNesting)
                              + juce::String::repeatedString("]", maximumPresetNesting) + "}"),
              nullptr);
}

// assignKeepingType converts only between numbers and bools and keeps the target's type. It
// returns false and leaves the target unchanged for text, void and non-finite values sent to a
// number, and for any value sent to a text.
TEST(PresetFileFunctions, AssignKeepingTypeOnlyBetweenNumbersAndBools)
{
    juce::var target(5);
    EXPECT_FALSE(assignKeepingType(target, "7"));
    EXPECT_FALSE(assignKeepingType(target, juce::var()));
    EXPECT_FALSE(assignKeepingType(target, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(assignKeepingType(target, std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(target.equalsWithSameType(5));

    juce::var text("abc");
    EXPECT_FALSE(assignKeepingType(text, 1));
    EXPECT_TRUE(text.equalsWithSameType("abc"));

    // An int64 target stays int64: 12.9 is cut to 12.
    juce::var wide(static_cast<juce::int64>(1) << 40);
    EXPECT_TRUE(assignKeepingType(wide, 12.9));
    EXPECT_TRUE(wide.equalsWithSameType(static_cast<juce::int64>(12)));

    // A bool target takes any non-zero number as true, and NaN, being non-zero, gives true.
    juce::var flag(false);
    EXPECT_TRUE(assignKeepingType(flag, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(flag.equalsWithSameType(true));
}
} // namespace
} // namespace varnel::component
