// An editor's presets through its selector, over a MARSK on the stand-in
// driver: saved from the editor of one channel and loaded into the same
// editor of another channel, they leave the same bytes on the device; bad
// preset files and names change nothing.
#if !defined(_WIN32)

#include "PluginTestSupport.h"
#include "model/MarskTreeGolden.h"
#include "PresetTestSupport.h"
#include "ui/plugins/DuckerComponent.h"
#include "ui/plugins/DynamicsComponents.h"
#include "ui/plugins/EqualizerComponent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace varnel::component
{
namespace
{
using plugin_test::StandinPage;
using plugin_test::Strip;
using ::testing::ElementsAre;
namespace ids = tree::ids;
namespace api = VRN::Marsk::APIv1;

// Packs the API version into the high byte and the message id into the low byte. For example,
// version 1 with id 5 gives 0x0105. deviceBytes looks up the device's settings and DSP messages by
// this address.
std::uint16_t addressOf(const VRN::MessageTraits& traits)
{
    return static_cast<std::uint16_t>((traits.apiVersion << 8) | traits.id);
}

// One editor kind: how to make it, the two channels, and the settings written
// into the first channel before its preset is saved.
struct EditorCase
{
    // Shown by SCOPED_TRACE so that a failure names the editor kind.
    const char* name;
    // Builds the editor for a strip on the fixture's page; open() then binds it to the tree.
    std::function<std::unique_ptr<PluginBaseComponent>(Strip&, StandinPage&)> make;
    // The tree group below each channel, such as Equalizer; in lower case it is also the suffix of
    // the saved preset's file name.
    juce::Identifier group;
    juce::Identifier from;
    juce::Identifier to;
    // Leaf paths relative to the group, with their values; a slash reaches into a sub-group, as in
    // Channel1/Frequency.
    std::vector<std::pair<std::string, juce::var>> settings;
};

// Four cases in a fixed order. The bad-file test takes index 1, the compressor, so inserting a
// case before it changes that test. The ducker case works on AuxIn and Out34 rather than on the
// two inputs.
std::vector<EditorCase> editorCases()
{
    return {
        {"equalizer",
         [](Strip& s, StandinPage& p) { return std::make_unique<EqualizerComponent>(&s, &p); },
         ids::Equalizer,
         ids::Input1,
         ids::Input2,
         {{"Active", true},
          {"Gain", 3.0},
          {"Channel1/Enabled", true},
          {"Channel1/Frequency", 80},
          {"Channel1/Type", 3},
          {"Channel1/Q", 0.7},
          {"Channel2/Enabled", true},
          {"Channel2/Frequency", 450},
          {"Channel2/Type", 2},
          {"Channel2/Gain", -4.5},
          {"Channel2/Q", 2.0},
          {"Channel3/Type", 5},
          {"Channel3/Frequency", 3200},
          {"Channel4/Enabled", true},
          {"Channel4/Type", 1},
          {"Channel4/Frequency", 9000},
          {"Channel4/Gain", 5.0}}},
        {"compressor",
         [](Strip& s, StandinPage& p) { return std::make_unique<CompressorComponent>(&s, &p); },
         ids::Compressor,
         ids::Input1,
         ids::Input2,
         {{"Active", true}, {"Threshold", -24.0}, {"Ratio", 3.0}, {"Attack", 15}, {"Release", 250}, {"Makeup", 4.0}}},
        {"expander",
         [](Strip& s, StandinPage& p) { return std::make_unique<ExpanderComponent>(&s, &p); },
         ids::Expander,
         ids::Input1,
         ids::Input2,
         {{"Active", true}, {"Threshold", -45.0}, {"Ratio", 2}, {"Reduction", 20.0}, {"Attack", 5}, {"Release", 300}}},
        {"ducker",
         [](Strip& s, StandinPage& p) { return std::make_unique<DuckerComponent>(&s, &p, 1); },
         ids::Ducker,
         ids::AuxIn,
         ids::Out34,
         {{"Active", true},
          {"Threshold", -30.0},
          {"GainReduction", 12.0},
          {"Attack", 20},
          {"Release", 500},
          {"DuckerButtons", 0x03}}},
    };
}

class EditorPresetsTest : public ::testing::Test
{
protected:
    // Closes every modal component still open, such as a selector's popup, then delivers the
    // messages this queues. All of this runs while page, home and the look and feel are still
    // alive, because members are destroyed only after this body.
    ~EditorPresetsTest() override
    {
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState(0);
        varnel::testing::deliverQueuedMessages();
    }

    // The caller owns the editor. Binding attaches its widgets to paths below the page's tree
    // root; saving and loading go through those paths.
    std::unique_ptr<PluginBaseComponent> open(const EditorCase& c, Strip& strip)
    {
        auto editor = c.make(strip, page);
        tree::bindComponentTree(editor.get(), page.tree.root.get());
        return editor;
    }

    // Delivers queued messages after selecting, so that whatever the selector does on a change has
    // happened when this returns, such as loading a preset or opening the name field.
    static void choose(PresetComboBox& box, int id)
    {
        box.setSelectedId(id);
        varnel::testing::deliverQueuedMessages();
    }

    // Walks the top level of the selector's menu and returns the id of the first entry with this
    // text whose id is above addNewItemId, so fixed entries never match. Returns 0 when no preset
    // of that name is listed.
    static int entryId(PresetComboBox& box, const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it(*box.getRootMenu()); it.next();)
            if (it.getItem().text == text && it.getItem().itemID > PresetComboBox::addNewItemId)
                return it.getItem().itemID;
        return 0;
    }

    // Takes the same path a user does. Choosing the add-new entry opens a text field on one of the
    // box's child labels; the name is typed and confirmed with Return, and the queued messages
    // then let the save complete.
    static void typeNewName(PresetComboBox& box, const juce::String& name)
    {
        choose(box, PresetComboBox::addNewItemId);
        juce::TextEditor* editor = nullptr;
        for (auto* child : box.getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(child))
                editor = label->getCurrentTextEditor();
        // A failure here returns from this helper only; the calling test goes on and fails on its
        // own checks.
        ASSERT_NE(editor, nullptr);
        editor->setText(name, false);
        editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        varnel::testing::deliverQueuedMessages();
    }

    // The device bytes of every writable leaf of the group, leaf by leaf.
    std::map<std::string, std::vector<std::uint8_t>> deviceBytes(const juce::Identifier& channel,
                                                                 const juce::Identifier& group)
    {
        // Both device messages are read once, before the loop, so every leaf is taken from the
        // same device state.
        const auto settings = page.deviceMessage(addressOf(api::Meta<api::iface_settings_t>::traits));
        const auto dsp = page.deviceMessage(addressOf(api::Meta<api::iface_dsp_tweaking_t>::traits));
        // For Input1 and Compressor the prefix is "Main/Input1/Compressor/".
        const std::string prefix =
            "Main/" + channel.toString().toStdString() + "/" + group.toString().toStdString() + "/";
        std::map<std::string, std::vector<std::uint8_t>> bytes;
        for (const auto& leaf : varnel::testing::parseGolden(varnel::testing::kMarskGolden))
        {
            // rfind at position 0 is a starts-with test. Leaves outside the group, read-only
            // leaves and AutoMakeup leaves are left out of the comparison.
            if (!leaf.writable || leaf.path.rfind(prefix, 0) != 0 || leaf.path.ends_with("/AutoMakeup"))
                continue;
            // Keyed by the path below the group, such as "Threshold", so the maps of two channels
            // compare leaf by leaf. A leaf's fields are appended in the order the golden lists
            // them.
            auto& out = bytes[leaf.path.substr(prefix.size())];
            for (const auto& field : leaf.fields)
            {
                // The first character selects the block: S for the settings message, D for the DSP
                // message. After a one-character separator, the rest is the field name, looked up
                // in that block's descriptor table.
                const char block = field[0];
                const auto table =
                    block == 'S' ? std::span<const VRN::FieldDescriptor>(api::Meta<api::iface_settings_t>::fields)
                                 : std::span<const VRN::FieldDescriptor>(api::Meta<api::iface_dsp_tweaking_t>::fields);
                const auto& message = block == 'S' ? settings : dsp;
                const auto* descriptor = VRN::findField(table, field.substr(2));
                // An unknown field name or block letter is recorded as a test failure and adds no
                // bytes, and the loop goes on.
                if (descriptor == nullptr || (block != 'S' && block != 'D'))
                {
                    ADD_FAILURE() << "field " << field;
                    continue;
                }
                // Copies size bytes starting at the field's offset within its message.
                out.insert(out.end(), message.begin() + descriptor->offset,
                           message.begin() + descriptor->offset + descriptor->size);
            }
        }
        return bytes;
    }

    varnel::testing::DefaultLookAndFeel lookAndFeel;
    varnel::testing::TemporaryHome home;
    // Declared last so it is destroyed first, before the temporary home and the look and feel.
    StandinPage page;
};

TEST_F(EditorPresetsTest, APresetSavedOnOneChannelLeavesTheSameDeviceBytesOnAnother)
{
    for (const auto& c : editorCases())
    {
        SCOPED_TRACE(c.name);
        Strip from(c.from);
        Strip to(c.to);
        const std::string group = c.group.toString().toStdString();
        // Writes the settings into the source channel, and ticks so that the device messages hold
        // them before they are read.
        for (const auto& [leaf, value] : c.settings)
            page.set("Main/" + c.from.toString().toStdString() + "/" + group + "/" + leaf, value);
        page.tick();
        const auto saved = deviceBytes(c.from, c.group);
        // Both preconditions matter: an empty map, or a target already equal to the source, would
        // let the final comparison pass without any preset being loaded.
        ASSERT_FALSE(saved.empty());
        ASSERT_NE(deviceBytes(c.to, c.group), saved);

        auto first = open(c, from);
        // Saves under a new name. The file name joins the name and the lower-case group, as in
        // Shared.equalizer.preset, so each case writes its own file in the shared folder.
        typeNewName(first->getPresetSelector(), "Shared");
        EXPECT_EQ(first->getPresetSelector().getCurrentPreset(), "Shared");
        EXPECT_TRUE(
            home.presetFolder().getChildFile("Shared." + c.group.toString().toLowerCase() + ".preset").existsAsFile());

        auto second = open(c, to);
        auto& selector = second->getPresetSelector();
        // A second editor, on the other channel, lists the file the first one saved. Choosing it
        // loads the preset, and the tick sends it to the device.
        const int id = entryId(selector, "Shared");
        ASSERT_NE(id, 0);
        choose(selector, id);
        page.tick();
        EXPECT_EQ(deviceBytes(c.to, c.group), saved);
        // The source channel must still hold its bytes, so loading wrote only below the target
        // channel.
        EXPECT_EQ(deviceBytes(c.from, c.group), saved);
    }
}

TEST_F(EditorPresetsTest, BadPresetFilesAndNamesChangeNothing)
{
    const auto folder = home.presetFolder();
    ASSERT_TRUE(folder.createDirectory());
    // A valid preset kept on disk; the end of the test checks that its content was never
    // overwritten.
    const juce::String good = R"({"presetVersion": 2, "payload": {"Attack": 42, "Threshold": -33.0}})";
    ASSERT_TRUE(folder.getChildFile("Good.compressor.preset").replaceWithText(good));
    // Each file is broken in one way: 2 MiB of padding, 5000 levels of nested objects, values of
    // the wrong JSON types, or text that is not JSON.
    const struct
    {
        const char* name;
        juce::String text;
    } files[] = {
        {"Huge", "{\"presetVersion\": 2, \"payload\": {\"Attack\": 99}, \"pad\": \""
                     + juce::String::repeatedString("x", 2 * 1024 * 1024) + "\"}"},
        {"Deep", "{\"presetVersion\": 2, \"payload\": " + juce::String::repeatedString("{\"Attack\": ", 5000) + "1"
                     + juce::String::repeatedString("}", 5000) + "}"},
        {"Types", R"({"presetVersion": 2, "payload": {"Attack": "fast", "Threshold": [1], "Active": {"x": 1},
                       "Ratio": null, "Release": true}})"},
        {"NotJson", "{ not json"},
    };
    for (const auto& f : files)
        ASSERT_TRUE(folder.getChildFile(juce::String(f.name) + ".compressor.preset").replaceWithText(f.text));

    Strip strip(ids::Input1);
    // Index 1 of editorCases() is the compressor, which matches the .compressor.preset files
    // written above.
    auto editor = open(editorCases()[1], strip);
    auto& selector = editor->getPresetSelector();
    const std::string g = "Main/Input1/Compressor/";
    // Release is set to a known value before the baseline is taken, so the Types case can restore
    // it afterwards.
    page.set(g + "Release", 200);
    page.tick();
    const auto before = deviceBytes(ids::Input1, ids::Compressor);
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.name);
        // Each bad file is chosen in turn; Good is never loaded.
        choose(selector, entryId(selector, f.name));
        page.tick();
        const auto after = deviceBytes(ids::Input1, ids::Compressor);
        if (juce::String(f.name) == "Types")
        {
            // Only where the types fit: Release takes true as 1 ms; the open
            // editor's release knob (50 to 1000 ms) shows its least but writes
            // nothing back.
            EXPECT_EQ(page.value(g + "Release"), juce::var(1));
            auto others = after;
            auto othersBefore = before;
            others.erase("Release");
            othersBefore.erase("Release");
            EXPECT_EQ(others, othersBefore);
            // Puts Release back to 200, so the files after Types are compared with the same
            // baseline.
            page.set(g + "Release", 200);
            page.tick();
        }
        else
        {
            EXPECT_EQ(after, before);
        }
    }
    EXPECT_EQ(deviceBytes(ids::Input1, ids::Compressor), before);

    // Names that would leave the folder, or share another preset's file, are refused.
    auto& store = editor->getPresetStore();
    // With case ignored, "good" and "GOOD" name the same file as Good.compressor.preset, so saving
    // under them would overwrite it.
    store.fileNamesIgnoreCase = true;
    for (const char* name : {"../Escape", "..\\Escape", "good", "GOOD"})
    {
        EXPECT_FALSE(store.savePreset(name, page.tree)) << name;
    }
    EXPECT_EQ(folder.getChildFile("Good.compressor.preset").loadFileAsString(), good);
    EXPECT_FALSE(home.home().getChildFile("Documents/VARNEL/MARSK/Escape.compressor.preset").exists());
    // Good plus the four bad files make five, so no refused save left a file behind.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles), 5);
}
} // namespace
} // namespace varnel::component

#endif
