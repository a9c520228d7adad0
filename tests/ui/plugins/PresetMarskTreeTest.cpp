// Presets over the six-channel tree of a MARSK on the stand-in driver: what a
// save holds, and that a load reaches the device with the next poll.
#if !defined(_WIN32)

#include "PresetTestSupport.h"
#include "model/MarskTreeGolden.h"
#include "model/TreeTestSupport.h"
#include "ui/plugins/LegacyPresetConversion.h"
#include "ui/plugins/PresetFile.h"
#include "ui/plugins/PresetManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace varnel::component
{
namespace
{
using ::testing::ElementsAre;
namespace ids = tree::ids;

// "Input1/Compressor/Attack" for every plain member below the object.
void flatten(juce::DynamicObject& object, const std::string& prefix, std::set<std::string>& out)
{
    // Members are visited in the order the object holds them, and each name is joined to the
    // prefix, so nested groups Input1, then Compressor, then Attack give
    // "Input1/Compressor/Attack". Only values that are not objects are recorded.
    auto& members = object.getProperties();
    for (int i = 0; i < members.size(); ++i)
    {
        const auto name = prefix + members.getName(i).toString().toStdString();
        // A member whose value is an object is a group. The walk descends into it with the longer
        // prefix and does not record the group's own name.
        if (auto* child = members.getValueAt(i).getDynamicObject())
            flatten(*child, name + "/", out);
        else
            out.insert(name);
    }
}

// Every member below the object, groups included, as "Input1" and "Input1/Volume".
void flattenAll(juce::DynamicObject& object, const std::string& prefix, std::set<std::string>& out)
{
    auto& members = object.getProperties();
    for (int i = 0; i < members.size(); ++i)
    {
        const auto name = prefix + members.getName(i).toString().toStdString();
        // Unlike flatten, the group's own name goes in before the walk descends. A payload of
        // {Input1: {Volume: 1}} therefore gives both "Input1" and "Input1/Volume", which the
        // legacy rows that map onto whole groups rely on.
        out.insert(name);
        if (auto* child = members.getValueAt(i).getDynamicObject())
            flattenAll(*child, name + "/", out);
    }
}

// Names come back in the order the object keeps them, so ElementsAre checks both which members a
// file has and the order they were written in.
std::vector<juce::String> memberNames(juce::DynamicObject& object)
{
    std::vector<juce::String> names;
    for (int i = 0; i < object.getProperties().size(); ++i)
        names.push_back(object.getProperties().getName(i).toString());
    return names;
}

class PresetMarskTree : public testing::StandinTreeTest
{
protected:
    void SetUp() override
    {
        StandinTreeTest::SetUp();
        // The device is synchronised once before the tree is built over it, and the tree keeps
        // only the raw pointer from device.get().
        device = openMarsk();
        device->sync(true);
        tree.setRoot(varnel::tree::buildMarskTree(device.get()));
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of setup: the root built over the device goes first,
        // then the device, then the base class.
        tree.setRoot(nullptr);
        device.reset();
        StandinTreeTest::TearDown();
    }

    // One page tick: synchronise, then pull.
    void tick()
    {
        // Synchronising before the pull means the pull reads what the device holds after this
        // tick, which is how a value set on the tree is seen coming back from the device.
        device->sync(true);
        tree.pull();
    }

    juce::ValueTree compressorOf(const juce::Identifier& input)
    {
        // Walks from the root tree to the named input and then to its Compressor child. A missing
        // child gives an invalid ValueTree, so a missing group shows up as a failed comparison
        // further on.
        return tree.root->getTree().getChildWithName(input).getChildWithName(ids::Compressor);
    }

    juce::DynamicObject::Ptr savedObject(const juce::String& fileName)
    {
        // Reads back the exact file the store wrote into the temporary home's preset folder.
        // Callers assert that the result is not null before they use it.
        return parseJsonObject(home.presetFolder().getChildFile(fileName).loadFileAsString());
    }

    testing::TemporaryHome home;
    std::unique_ptr<VRN::Marsk::MarskDevice> device;
    varnel::tree::ParameterTree tree;
};

TEST_F(PresetMarskTree, CompressorPresetHoldsTheWritableSettings)
{
    PresetManager store("compressor", {}, ref::PropertyPath({ids::Main, ids::Input1, ids::Compressor}, false));
    ASSERT_TRUE(store.savePreset("Vocal", tree));

    const auto saved = savedObject("Vocal.compressor.preset");
    ASSERT_NE(saved, nullptr);
    EXPECT_THAT(memberNames(*saved), ElementsAre("name", "presetVersion", "scope", "payload"));
    EXPECT_EQ(saved->getProperty("scope"), juce::var("Compressor"));
    auto* payload = saved->getProperty("payload").getDynamicObject();
    ASSERT_NE(payload, nullptr);
    EXPECT_THAT(memberNames(*payload), ElementsAre("Active", "Threshold", "Ratio", "Attack", "Release", "Makeup"));
    // The JSON keeps each leaf's type: Active stays a bool, Threshold a double and Attack an int,
    // so a reload hands every leaf the kind of value it held.
    EXPECT_TRUE(payload->getProperty("Active").isBool());
    EXPECT_TRUE(payload->getProperty("Threshold").isDouble());
    EXPECT_TRUE(payload->getProperty("Attack").isInt());
}

TEST_F(PresetMarskTree, HeaderPresetHoldsEveryWritableLeafButHardwareBoxAndAutoMakeup)
{
    // An empty path gives a preset of the whole device, with the payload relative to Main.
    PresetManager store("main", {}, {});
    ASSERT_TRUE(store.savePreset("Everything", tree));
    const auto saved = savedObject("Everything.main.preset");
    ASSERT_NE(saved, nullptr);
    EXPECT_THAT(memberNames(*saved), ElementsAre("name", "presetVersion", "payload"));

    std::set<std::string> inFile;
    flatten(*saved->getProperty("payload").getDynamicObject(), "", inFile);

    std::set<std::string> expected;
    for (const auto& leaf : testing::parseGolden(testing::kMarskGolden))
    {
        // rfind with position 0 only matches at the start, so this is a prefix test for leaves
        // inside Main/HardwareBox/.
        const bool hardware = leaf.path.rfind("Main/HardwareBox/", 0) == 0;
        // "/AutoMakeup" is 11 characters, the shortest path that can end with it.
        const bool autoMakeup = leaf.path.size() >= 11 && leaf.path.ends_with("/AutoMakeup");
        if (leaf.writable && !hardware && !autoMakeup)
            expected.insert(leaf.path.substr(std::string("Main/").size()));
    }
    // Comparing sets catches both leaves missing from the file and leaves the file holds beyond
    // the expected ones.
    EXPECT_EQ(inFile, expected);
}

TEST_F(PresetMarskTree, EveryLegacyKeyLandsOnAMemberOfTheCurrentFormat)
{
    // The version-1 key table, row by row: the key, the version-1 member it
    // stands in ("" for the top of the payload) and where its value belongs
    // in a preset of the whole device as the store writes it today.
    const struct
    {
        // The dotted version-1 key, as the conversion table spells it.
        const char* key;
        const char* within;
        const char* member;
    } rows[] = {
        {"input1", "", "Input1"},
        {"volume", "input1", "Input1/Volume"},
        {"faderA", "input1", "Input1/FaderMixA"},
        {"faderB", "input1", "Input1/FaderMixB"},
        {"phantomPower", "input1", "Input1/PhantomPower"},
        {"highPassFilter", "input1", "Input1/HighPassFilter"},
        {"phaseFlip", "input1", "Input1/PhaseFlip"},
        {"isMixAMuted", "input1", "Input1/MixAMute"},
        {"isMixBMuted", "input1", "Input1/MixBMute"},
        {"isMixABLinked", "input1", "Input1/MixABLinked"},
        {"isMuteActive", "input1", "Input1/Mute"},
        {"compressor.isActive", "input1", "Input1/Compressor/Active"},
        {"compressor.threshold", "input1", "Input1/Compressor/Threshold"},
        {"compressor.ratio", "input1", "Input1/Compressor/Ratio"},
        {"compressor.attack", "input1", "Input1/Compressor/Attack"},
        {"compressor.release", "input1", "Input1/Compressor/Release"},
        {"compressor.makeup", "input1", "Input1/Compressor/Makeup"},
        {"equalizer.isActive", "input1", "Input1/Equalizer/Active"},
        {"equalizer.gain", "input1", "Input1/Equalizer/Gain"},
        {"equalizer.ch1Enabled", "input1", "Input1/Equalizer/Channel1/Enabled"},
        {"equalizer.ch1Freq", "input1", "Input1/Equalizer/Channel1/Frequency"},
        {"equalizer.ch1Gain", "input1", "Input1/Equalizer/Channel1/Gain"},
        {"equalizer.ch1Q", "input1", "Input1/Equalizer/Channel1/Q"},
        {"equalizer.ch1Type", "input1", "Input1/Equalizer/Channel1/Type"},
        {"equalizer.ch2Enabled", "input1", "Input1/Equalizer/Channel2/Enabled"},
        {"equalizer.ch2Freq", "input1", "Input1/Equalizer/Channel2/Frequency"},
        {"equalizer.ch2Gain", "input1", "Input1/Equalizer/Channel2/Gain"},
        {"equalizer.ch2Q", "input1", "Input1/Equalizer/Channel2/Q"},
        {"equalizer.ch2Type", "input1", "Input1/Equalizer/Channel2/Type"},
        {"equalizer.ch3Enabled", "input1", "Input1/Equalizer/Channel3/Enabled"},
        {"equalizer.ch3Freq", "input1", "Input1/Equalizer/Channel3/Frequency"},
        {"equalizer.ch3Gain", "input1", "Input1/Equalizer/Channel3/Gain"},
        {"equalizer.ch3Q", "input1", "Input1/Equalizer/Channel3/Q"},
        {"equalizer.ch3Type", "input1", "Input1/Equalizer/Channel3/Type"},
        {"equalizer.ch4Enabled", "input1", "Input1/Equalizer/Channel4/Enabled"},
        {"equalizer.ch4Freq", "input1", "Input1/Equalizer/Channel4/Frequency"},
        {"equalizer.ch4Gain", "input1", "Input1/Equalizer/Channel4/Gain"},
        {"equalizer.ch4Q", "input1", "Input1/Equalizer/Channel4/Q"},
        {"equalizer.ch4Type", "input1", "Input1/Equalizer/Channel4/Type"},
        {"expander.isActive", "input1", "Input1/Expander/Active"},
        {"expander.threshold", "input1", "Input1/Expander/Threshold"},
        {"expander.ratio", "input1", "Input1/Expander/Ratio"},
        {"expander.reduction", "input1", "Input1/Expander/Reduction"},
        {"expander.attack", "input1", "Input1/Expander/Attack"},
        {"expander.release", "input1", "Input1/Expander/Release"},
        {"input2", "", "Input2"},
        {"auxIn", "", "AuxIn"},
        {"mobileIn", "", "MobileIn"},
        {"out12", "", "Out12"},
        {"out34", "", "Out34"},
        {"out56", "", "Out56"},
        {"mixA", "", "MixerA"},
        {"maximizer", "mixA", "MixerA/Enabled"},
        {"mixB", "", "MixerB"},
        {"loopback", "", "Loopback"},
        {"mixerSource", "loopback", "Loopback/Source"},
        {"speaker", "", "Speakers"},
        {"hp1", "", "Headphone1"},
        {"hp2", "", "Headphone2"},
        {"mobileOut", "", "MobileOut"},
    };

    PresetManager header("main", {}, {});
    ASSERT_TRUE(header.savePreset("Now", tree));
    const auto saved = savedObject("Now.main.preset");
    ASSERT_NE(saved, nullptr);
    std::set<std::string> format;
    flattenAll(*saved->getProperty("payload").getDynamicObject(), "", format);

    const auto& table = legacyPresetKeys();
    // The row keys are distinct and every one must be found, so equal sizes also mean the table
    // has no key without a row.
    EXPECT_EQ(table.size(), std::size(rows));
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.key);
        const auto found = table.find(row.key);
        ASSERT_NE(found, table.end());
        EXPECT_TRUE(found->second.isRelative());

        // A version-1 header file with the key where it stood.
        juce::DynamicObject::Ptr member = new juce::DynamicObject();
        // A top-level key names a group and gets an empty object. A nested key gets the number 1
        // and is wrapped under its parent, so the row "volume" builds {"payload": {"input1":
        // {"volume": 1}}}.
        member->setProperty(row.key,
                            juce::String(row.within).isEmpty() ? juce::var(new juce::DynamicObject()) : juce::var(1));
        juce::DynamicObject::Ptr payload = member;
        if (juce::String(row.within).isNotEmpty())
        {
            payload = new juce::DynamicObject();
            payload->setProperty(row.within, juce::var(member.get()));
        }
        juce::DynamicObject::Ptr old = new juce::DynamicObject();
        old->setProperty("payload", juce::var(payload.get()));

        // The converted payload must hold the row's member, and that path must also exist in the
        // fresh save. Together these show the key lands on a member today's presets still have.
        const auto converted = convertLegacyPreset(old, {});
        std::set<std::string> members;
        flattenAll(*converted->getProperty("payload").getDynamicObject(), "", members);
        EXPECT_EQ(members.count(row.member), 1u);
        EXPECT_EQ(format.count(row.member), 1u) << "not a member of today's presets";
    }
}

TEST_F(PresetMarskTree, CompressorPresetsAreSharedByKeyAndReachTheDevice)
{
    auto input1 = compressorOf(ids::Input1);
    // Input1 gets values unlike Input2's, and the tick sends them to the device and pulls them
    // back before the save.
    input1.setProperty(ids::Threshold, -24.0, nullptr);
    input1.setProperty(ids::Ratio, 3.0, nullptr);
    input1.setProperty(ids::Attack, 15, nullptr);
    input1.setProperty(ids::Release, 250, nullptr);
    input1.setProperty(ids::Makeup, 4.0, nullptr);
    input1.setProperty(ids::Active, true, nullptr);
    tick();

    PresetManager first("compressor", {}, ref::PropertyPath({ids::Main, ids::Input1, ids::Compressor}, false));
    ASSERT_TRUE(first.savePreset("Vocal", tree));

    PresetManager second("compressor", {}, ref::PropertyPath({ids::Main, ids::Input2, ids::Compressor}, false));
    // The store for Input2 lists "Vocal" right away, because presets of one kind share their files
    // whatever group a store points at.
    EXPECT_THAT(second.presetNames, ElementsAre("Vocal"));
    // These preconditions make sure the load has something to change, so equal values afterwards
    // cannot be left over from before.
    ASSERT_NE(compressorOf(ids::Input2).getProperty(ids::Threshold), input1.getProperty(ids::Threshold));
    ASSERT_NE(compressorOf(ids::Input2).getProperty(ids::Attack), input1.getProperty(ids::Attack));
    second.loadPreset("Vocal", tree);
    tick(); // the values travel to the device and back

    const auto input2 = compressorOf(ids::Input2);
    for (const auto& name : {ids::Threshold, ids::Ratio, ids::Attack, ids::Release, ids::Makeup, ids::Active})
        EXPECT_EQ(input2.getProperty(name), input1.getProperty(name)) << name.toString();
    // Attack comes back as the int 15 after the trip through the file and the device, not as a
    // double.
    EXPECT_EQ(input2.getProperty(ids::Attack), juce::var(15));
}
TEST_F(PresetMarskTree, AValueBeyondAnIntLeafWhereAWidgetLeftADoubleIsLimited)
{
    // A knob writes doubles into the int leaf Attack; a preset then keeps the
    // double and hands the leaf a number far beyond the int range.
    const struct
    {
        const char* name;
        const char* attack;
        // The value the device reports once the saturated number has been limited to the field.
        int onDevice; // the 16-bit field limits the saturated value
    } cases[] = {
        {"far above", "1e300", 65535},
        {"far below", "-1e300", 0},
        {"just above int", "2147483648.0", 65535},
        {"in range", "250.9", 250},
    };
    PresetManager store("compressor", {}, ref::PropertyPath({ids::Main, ids::Input1, ids::Compressor}, false));
    auto* attack = testing::findLeaf(*tree.root, "Main/Input1/Compressor/Attack");
    ASSERT_NE(attack, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A whole number the device holds as written: the pull keeps the double.
        attack->getValue() = juce::var(35.0);
        tick();
        ASSERT_TRUE(attack->getValue().getValue().isDouble());

        // The file is written by hand with version 2 and only Attack in the payload. The case text
        // goes into the JSON raw, so "1e300" parses as a double.
        ASSERT_TRUE(home.presetFolder().createDirectory());
        ASSERT_TRUE(
            home.presetFolder()
                .getChildFile("Huge.compressor.preset")
                .replaceWithText(juce::String("{\"presetVersion\": 2, \"payload\": {\"Attack\": ") + c.attack + "}}"));
        store.loadPreset("Huge", tree);
        tick();
        // 1e300 and 2147483648.0 both end at 65535 and -1e300 at 0, while 250.9 becomes 250, so an
        // in-range value is cut toward zero rather than rounded.
        EXPECT_EQ(attack->getValue().getValue(), juce::var(c.onDevice));
    }
}

} // namespace
} // namespace varnel::component

#endif
