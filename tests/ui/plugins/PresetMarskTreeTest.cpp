// Presets over the six-channel tree of a MARSK on the stand-in driver: what a
// save holds, and that a load reaches the device with the next poll.
#if !defined(_WIN32)

#include "PresetTestSupport.h"
#include "model/MarskTreeGolden.h"
#include "model/TreeTestSupport.h"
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
    auto& members = object.getProperties();
    for (int i = 0; i < members.size(); ++i)
    {
        const auto name = prefix + members.getName(i).toString().toStdString();
        if (auto* child = members.getValueAt(i).getDynamicObject())
            flatten(*child, name + "/", out);
        else
            out.insert(name);
    }
}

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
        device = openMarsk();
        device->sync(true);
        tree.setRoot(varnel::tree::buildMarskTree(device.get()));
    }
    void TearDown() override
    {
        tree.setRoot(nullptr);
        device.reset();
        StandinTreeTest::TearDown();
    }

    // One page tick: synchronise, then pull.
    void tick()
    {
        device->sync(true);
        tree.pull();
    }

    juce::ValueTree compressorOf(const juce::Identifier& input)
    {
        return tree.root->getTree().getChildWithName(input).getChildWithName(ids::Compressor);
    }

    juce::DynamicObject::Ptr savedObject(const juce::String& fileName)
    {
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
    EXPECT_TRUE(payload->getProperty("Active").isBool());
    EXPECT_TRUE(payload->getProperty("Threshold").isDouble());
    EXPECT_TRUE(payload->getProperty("Attack").isInt());
}

TEST_F(PresetMarskTree, HeaderPresetHoldsEveryWritableLeafButHardwareBoxAndAutoMakeup)
{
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
        const bool hardware = leaf.path.rfind("Main/HardwareBox/", 0) == 0;
        const bool autoMakeup = leaf.path.size() >= 11 && leaf.path.ends_with("/AutoMakeup");
        if (leaf.writable && !hardware && !autoMakeup)
            expected.insert(leaf.path.substr(std::string("Main/").size()));
    }
    EXPECT_EQ(inFile, expected);
}

TEST_F(PresetMarskTree, CompressorPresetsAreSharedByKeyAndReachTheDevice)
{
    auto input1 = compressorOf(ids::Input1);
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
    EXPECT_THAT(second.presetNames, ElementsAre("Vocal"));
    ASSERT_NE(compressorOf(ids::Input2).getProperty(ids::Threshold), input1.getProperty(ids::Threshold));
    ASSERT_NE(compressorOf(ids::Input2).getProperty(ids::Attack), input1.getProperty(ids::Attack));
    second.loadPreset("Vocal", tree);
    tick(); // the values travel to the device and back

    const auto input2 = compressorOf(ids::Input2);
    for (const auto& name : {ids::Threshold, ids::Ratio, ids::Attack, ids::Release, ids::Makeup, ids::Active})
        EXPECT_EQ(input2.getProperty(name), input1.getProperty(name)) << name.toString();
    EXPECT_EQ(input2.getProperty(ids::Attack), juce::var(15));
}
} // namespace
} // namespace varnel::component

#endif
