#include "FakeDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace ids = varnel::tree::ids;
using varnel::ref::PropertyPath;
using varnel::testing::FakeCommand;
using varnel::testing::FakeDevice;
using varnel::testing::findPath;
using varnel::testing::leafAt;
using varnel::testing::RecordingListener;
using namespace varnel::tree;

namespace
{

class ParameterTreeTest : public ::testing::Test
{
protected:
    void SetUp() override { holder.setRoot(varnel::testing::buildFakeTree(&device)); }

    Group& root() { return *holder.root; }
    Property& leaf(std::vector<juce::Identifier> names)
    {
        auto* found = leafAt(root(), std::move(names));
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // What a page does every 20 ms.
    void tick()
    {
        holder.applyQueuedPresetWrites();
        device.sync();
        holder.pull();
    }

    FakeDevice device;
    ParameterTree holder;
};

TEST_F(ParameterTreeTest, ConstructionListsPropertiesBeforeSubgroupsAndSeedsTheMirror)
{
    std::vector<juce::String> order;
    for (auto* child : root().getChildren())
        order.push_back(child->getName());
    EXPECT_EQ(order, (std::vector<juce::String>{"Input12StereoLinked", "Microphone", "Speaker", "HardwareBox"}));

    // The tree view sees the same sub-items.
    ASSERT_EQ(root().getNumSubItems(), 4);
    EXPECT_EQ(root().getSubItem(1), root().getChildren()[1]);

    const auto& mirror = root().getTree();
    EXPECT_EQ(mirror.getType(), ids::Main);
    ASSERT_EQ(mirror.getNumChildren(), 3);
    EXPECT_EQ(mirror.getChild(0).getType(), ids::Microphone);
    EXPECT_EQ(mirror.getChild(1).getType(), ids::Speaker);
    EXPECT_EQ(mirror.getChild(2).getType(), ids::HardwareBox);

    const auto microphone = mirror.getChild(0);
    EXPECT_EQ(microphone.getNumProperties(), 5);
    EXPECT_EQ(microphone.getPropertyName(0), ids::Volume);
    EXPECT_DOUBLE_EQ(static_cast<double>(microphone[ids::Volume]), 12.0);
    EXPECT_EQ(microphone[ids::Mute], juce::var(false));
    EXPECT_TRUE(microphone[ids::AutoGain].isVoid());
    EXPECT_EQ(static_cast<int>(mirror.getChild(2)[ids::SampleRate]), 48000);

    // Every getter ran once to seed the mirror (the action has none).
    EXPECT_EQ(device.getCalls, 8);
    EXPECT_EQ(device.setCalls, 0);
}

TEST_F(ParameterTreeTest, LeafValueIsASynchronousViewOfTheMirrorProperty)
{
    auto& volume = leaf({ids::Main, ids::Microphone, ids::Volume});
    auto microphone = root().getTree().getChild(0);

    RecordingListener widget;
    juce::Value bound;
    bound.referTo(volume.getValue());
    bound.addListener(&widget);

    microphone.setProperty(ids::Volume, 20.5, nullptr);
    ASSERT_EQ(widget.heard.size(), 1u); // heard before setProperty returned
    EXPECT_DOUBLE_EQ(static_cast<double>(volume.getValue().getValue()), 20.5);
    EXPECT_EQ(device.pending.micGain, 20.5);
    bound.removeListener(&widget);
}

TEST_F(ParameterTreeTest, FindFollowsNamesFromTheRoot)
{
    struct Case
    {
        std::vector<juce::Identifier> names;
        juce::String found; // "" for no node
    };
    const std::vector<Case> cases{
        {{ids::Main}, "Main"},
        {{ids::Main, ids::Microphone}, "Microphone"},
        {{ids::Main, ids::Microphone, ids::Volume}, "Volume"},
        {{ids::Main, ids::Input12StereoLinked}, "Input12StereoLinked"},
        {{ids::Main, ids::HardwareBox, ids::SampleRate}, "SampleRate"},
        {{ids::Main, ids::Volume}, ""},
        {{ids::Microphone, ids::Volume}, ""},
        {{ids::Main, ids::Microphone, ids::Volume, ids::Level}, ""},
        {{ids::Main, ids::Microphone, juce::Identifier("volume")}, ""},
        {{}, ""},
    };

    for (const auto& c : cases)
    {
        const PropertyPath path(c.names, false);
        SCOPED_TRACE(path.toString("/"));
        auto* node = findPath(root(), path);
        EXPECT_EQ(node == nullptr ? juce::String() : node->getName(), c.found);
    }

    // The same names under two groups are two leaves.
    EXPECT_NE(&leaf({ids::Main, ids::Microphone, ids::Mute}), &leaf({ids::Main, ids::Speaker, ids::Mute}));
    // The relative flag plays no part in the lookup from the root.
    EXPECT_EQ(findPath(root(), PropertyPath("Main", "Speaker")),
              findPath(root(), PropertyPath({ids::Main, ids::Speaker}, false)));
}

TEST(ParameterTreeFind, FirstSiblingWinsWhenNamesRepeat)
{
    FakeDevice device;
    Group root(
        ids::Main,
        {PropertyEntry(ids::Mute, varnel::testing::fakeValue<bool>(&device, &varnel::testing::FakeBlock::micMute)),
         PropertyEntry(ids::Mute,
                       varnel::testing::fakeValue<bool>(&device, &varnel::testing::FakeBlock::speakerMute))});
    ASSERT_EQ(root.getChildren().size(), 2u);
    EXPECT_EQ(findPath(root, PropertyPath("Main", "Mute")), root.getChildren()[0]);
}

TEST_F(ParameterTreeTest, PullBringsChangedDeviceValuesAndNothingElse)
{
    auto& gain = leaf({ids::Main, ids::Microphone, ids::Volume});
    auto& rate = leaf({ids::Main, ids::HardwareBox, ids::SampleRate});
    RecordingListener gainWidget, rateWidget;
    gain.getValue().addListener(&gainWidget);
    rate.getValue().addListener(&rateWidget);

    // Idle: nothing differs, nobody hears anything.
    holder.pull();
    EXPECT_TRUE(gainWidget.heard.empty());
    EXPECT_TRUE(rateWidget.heard.empty());

    device.changeOnHardware([](auto& block) {
        block.micGain = 30.0;
        block.sampleRate = 96000;
    });
    holder.pull();
    ASSERT_EQ(gainWidget.heard.size(), 1u);
    EXPECT_DOUBLE_EQ(static_cast<double>(gainWidget.heard[0]), 30.0);
    ASSERT_EQ(rateWidget.heard.size(), 1u);
    EXPECT_EQ(static_cast<int>(rateWidget.heard[0]), 96000);

    // The pull's own notifications are never written back to the device.
    EXPECT_EQ(device.setCalls, 0);

    holder.pull();
    EXPECT_EQ(gainWidget.heard.size(), 1u);

    gain.getValue().removeListener(&gainWidget);
    rate.getValue().removeListener(&rateWidget);
}

TEST_F(ParameterTreeTest, PullComparesNumbersByValue)
{
    auto& rate = leaf({ids::Main, ids::HardwareBox, ids::SampleRate});
    rate.getValue() = 48000.0; // a widget writes a double into an int leaf
    const int setsAfterWrite = device.setCalls;
    RecordingListener widget;
    rate.getValue().addListener(&widget);

    holder.pull();
    EXPECT_TRUE(widget.heard.empty());
    EXPECT_TRUE(rate.getValue().getValue().isDouble());
    EXPECT_EQ(device.setCalls, setsAfterWrite);
    rate.getValue().removeListener(&widget);
}

TEST_F(ParameterTreeTest, UserWriteReachesThePendingCopyAtOnce)
{
    auto& gain = leaf({ids::Main, ids::Microphone, ids::Volume});
    gain.getValue() = 18.0;
    EXPECT_EQ(device.pending.micGain, 18.0);
    EXPECT_EQ(device.current.micGain, 12.0); // nothing sent yet

    tick();
    EXPECT_EQ(device.current.micGain, 18.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(gain.getValue().getValue()), 18.0);
}

TEST_F(ParameterTreeTest, PullAfterAFailedSyncKeepsAWaitingUserChangeShown)
{
    auto& gain = leaf({ids::Main, ids::Microphone, ids::Volume});
    auto& speaker = leaf({ids::Main, ids::Speaker, ids::Volume});
    gain.getValue() = 18.0;

    // The synchronisation read the speaker's new volume, then failed before sending the gain.
    device.current.speakerVolume = -20.0;
    holder.pullAfterFailedSync();
    EXPECT_DOUBLE_EQ(static_cast<double>(speaker.getValue().getValue()), -20.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(gain.getValue().getValue()), 18.0);

    // The user goes back to the device's old value before the change went out: it is the
    // user's last word, so it must reach the device rather than the older change.
    gain.getValue() = 12.0;
    EXPECT_EQ(device.pending.micGain, 12.0);
    holder.pullAfterFailedSync();
    tick();
    EXPECT_EQ(device.current.micGain, 12.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(gain.getValue().getValue()), 12.0);
}

TEST_F(ParameterTreeTest, CompleteSyncShowsTheDeviceValueOfAChangeItDropped)
{
    auto& rate = leaf({ids::Main, ids::HardwareBox, ids::SampleRate});
    rate.getValue() = 96000;
    holder.pullAfterFailedSync();
    EXPECT_EQ(static_cast<int>(rate.getValue().getValue()), 96000);

    // The device refused the rate: the next complete synchronisation shows what it holds, and a
    // later failed one does not bring the refused value back.
    device.pending.sampleRate = device.current.sampleRate;
    tick();
    EXPECT_EQ(static_cast<int>(rate.getValue().getValue()), 48000);
    device.current.sampleRate = 44100;
    holder.pullAfterFailedSync();
    EXPECT_EQ(static_cast<int>(rate.getValue().getValue()), 44100);
}

TEST_F(ParameterTreeTest, LastUserWriteWithinOneTickWins)
{
    struct Case
    {
        const char* label;
        std::vector<juce::Identifier> path;
        std::vector<juce::var> writes;
        juce::var sent;
    };
    const std::vector<Case> cases{
        {"mute on and off again", {ids::Main, ids::Microphone, ids::Mute}, {true, false}, false},
        {"fader moved and back", {ids::Main, ids::Speaker, ids::Volume}, {-3.0, -6.5, -10.0}, -10.0},
        {"int leaf back to its value as a double",
         {ids::Main, ids::HardwareBox, ids::SampleRate},
         {44100, 48000.0},
         48000},
        {"switch toggled three times", {ids::Main, ids::Input12StereoLinked}, {true, false, true}, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        auto& property = leaf(c.path);
        for (const auto& write : c.writes)
            property.getValue() = write;
        tick();
        EXPECT_EQ(property.getAdapter().get(), c.sent);
        EXPECT_EQ(property.getValue().getValue(), c.sent);
    }
}

TEST_F(ParameterTreeTest, ReadOnlyLeafKeepsAWidgetWriteOnlyUntilTheNextPull)
{
    auto& level = leaf({ids::Main, ids::Microphone, ids::Level});
    ASSERT_TRUE(level.getAdapter().isReadOnly());
    device.micLevel = -42.0;
    holder.pull();

    level.getValue() = -3.0;
    EXPECT_DOUBLE_EQ(static_cast<double>(level.getValue().getValue()), -3.0);
    EXPECT_EQ(device.setCalls, 0);

    holder.pull();
    EXPECT_DOUBLE_EQ(static_cast<double>(level.getValue().getValue()), -42.0);
    EXPECT_EQ(device.setCalls, 0);
}

TEST_F(ParameterTreeTest, ActionRunsOncePerWriteAndIsResetByThePull)
{
    auto& autoGain = leaf({ids::Main, ids::Microphone, ids::AutoGain});
    RecordingListener widget;
    autoGain.getValue().addListener(&widget);

    autoGain.getValue() = true;
    EXPECT_EQ(device.command, FakeCommand::autoGain);
    device.command = FakeCommand::none;

    // The same value again before a pull changes nothing: nothing runs.
    autoGain.getValue() = true;
    EXPECT_EQ(device.command, FakeCommand::none);

    tick();
    EXPECT_TRUE(autoGain.getValue().getValue().isVoid()); // reset, read as false by widgets
    EXPECT_FALSE(static_cast<bool>(autoGain.getValue().getValue()));
    EXPECT_TRUE(device.sentCommands.empty());

    // After the reset the same value runs the action again.
    autoGain.getValue() = true;
    tick();
    EXPECT_EQ(device.sentCommands, std::vector<FakeCommand>{FakeCommand::autoGain});

    // Putting the action back to nothing from the user interface runs nothing.
    autoGain.getValue() = 1;
    device.command = FakeCommand::none;
    autoGain.getValue() = juce::var();
    EXPECT_EQ(device.command, FakeCommand::none);

    autoGain.getValue().removeListener(&widget);
}

// Whoever writes a leaf (a preset through the tree, the device through the pull, the user through
// the leaf's value, as a number or as the text of the tree display's field), the leaf and its
// tree property show the same value, a bound widget hears each change exactly once, and what the
// device is sent is the user's and the preset's writes only.
TEST_F(ParameterTreeTest, EveryWriterKeepsTheLeafItsTreePropertyAndTheDeviceInStep)
{
    auto& gain = leaf({ids::Main, ids::Microphone, ids::Volume});
    auto microphone = root().getTree().getChild(0);
    RecordingListener widget;
    juce::Value bound; // as a binder holds it
    bound.referTo(gain.getValue());
    bound.addListener(&widget);

    struct Step
    {
        const char* label;
        std::function<void()> write;
        juce::var shown;
        std::size_t heard;          // notifications of the widget
        std::optional<double> sent; // handed to the device's pending copy
    };
    const auto onHardware = [this](double value) {
        device.changeOnHardware([value](auto& block) { block.micGain = value; });
        holder.pull();
    };
    const std::vector<Step> steps{
        {"a preset's write",
         [&] {
             holder.presetQueue->push({microphone, ids::Volume, juce::var(7.5)});
             holder.applyQueuedPresetWrites();
         },
         7.5, 1, 7.5},
        {"its synchronisation: the pull finds nothing new", [&] { tick(); }, 7.5, 0, {}},
        {"a change on the hardware", [&] { onHardware(3.0); }, 3.0, 1, {}},
        {"the user's write", [&] { gain.getValue() = 9.0; }, 9.0, 1, 9.0},
        {"the same write again", [&] { gain.getValue() = 9.0; }, 9.0, 0, {}},
        {"its synchronisation", [&] { tick(); }, 9.0, 0, {}},
        {"text, as the tree display's field writes it", [&] { gain.getValue() = juce::var("4.25"); }, "4.25", 1, 4.25},
        {"its synchronisation: the number equals the text", [&] { tick(); }, "4.25", 0, {}},
        {"the hardware again", [&] { onHardware(-1.0); }, -1.0, 1, {}},
        {"a write straight on the tree", [&] { microphone.setProperty(ids::Volume, 2.0, nullptr); }, 2.0, 1, 2.0},
        {"the pull before its synchronisation", [&] { holder.pull(); }, -1.0, 1, {}},
        {"a pull with nothing changed", [&] { holder.pull(); }, -1.0, 0, {}},
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.label);
        const auto heardBefore = widget.heard.size();
        const auto setsBefore = device.setCalls;
        step.write();

        const auto shown = gain.getValue().getValue();
        EXPECT_TRUE(shown.equalsWithSameType(step.shown)) << shown.toString();
        EXPECT_TRUE(microphone[ids::Volume].equalsWithSameType(shown));
        EXPECT_TRUE(bound.getValue().equalsWithSameType(shown));
        ASSERT_EQ(widget.heard.size() - heardBefore, step.heard);
        if (step.heard > 0)
        {
            EXPECT_TRUE(widget.heard.back().equalsWithSameType(shown));
        }
        EXPECT_EQ(device.setCalls - setsBefore, step.sent ? 1 : 0);
        if (step.sent)
        {
            EXPECT_EQ(device.pending.micGain, *step.sent);
        }
    }
    bound.removeListener(&widget);
}

// Whoever else listens to a group's tree, through the group's handle, another handle or its
// parent's, reads the leaf's new value when told of a change, whoever made it.
TEST_F(ParameterTreeTest, AListenerOnTheTreeReadsTheLeafsNewValue)
{
    auto& gain = leaf({ids::Main, ids::Microphone, ids::Volume});
    auto* microphone = dynamic_cast<Group*>(findPath(root(), PropertyPath({ids::Main, ids::Microphone}, false)));
    ASSERT_NE(microphone, nullptr);

    struct Reader : juce::ValueTree::Listener
    {
        explicit Reader(juce::Value& valueToRead) : value(valueToRead) {}
        void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& property) override
        {
            if (property == ids::Volume)
                read.push_back(value.getValue());
        }
        juce::Value& value;
        std::vector<juce::var> read;
    };
    Reader onTheGroupsHandle(gain.getValue());
    Reader onAnotherHandle(gain.getValue());
    Reader onTheParent(gain.getValue());
    juce::ValueTree anotherHandle = microphone->getTree();
    microphone->getTree().addListener(&onTheGroupsHandle);
    anotherHandle.addListener(&onAnotherHandle);
    root().getTree().addListener(&onTheParent);

    device.changeOnHardware([](auto& block) { block.micGain = 30.0; });
    holder.pull();
    gain.getValue() = 18.0;
    microphone->getTree().setProperty(ids::Volume, 5.0, nullptr);

    const std::vector<juce::var> expected{30.0, 18.0, 5.0};
    EXPECT_EQ(onTheGroupsHandle.read, expected);
    EXPECT_EQ(onAnotherHandle.read, expected);
    EXPECT_EQ(onTheParent.read, expected);
    microphone->getTree().removeListener(&onTheGroupsHandle);
    anotherHandle.removeListener(&onAnotherHandle);
    root().getTree().removeListener(&onTheParent);
}

// A widget's value may outlive the tree (the page drops the tree before its widgets): it then
// reads and writes the property its leaf had.
TEST_F(ParameterTreeTest, AValueHeldPastTheTreeReadsTheLeafsProperty)
{
    auto& gain = leaf({ids::Main, ids::Microphone, ids::Volume});
    auto microphone = root().getTree().getChild(0);
    juce::Value held;
    held.referTo(gain.getValue());
    gain.getValue() = 18.0;

    holder.setRoot(nullptr);
    EXPECT_EQ(held.getValue(), juce::var(18.0));
    microphone.setProperty(ids::Volume, 5.0, nullptr);
    EXPECT_EQ(held.getValue(), juce::var(5.0));
    held = 6.0;
    EXPECT_EQ(microphone[ids::Volume], juce::var(6.0));
    EXPECT_EQ(held.getValue(), juce::var(6.0));
    EXPECT_EQ(device.setCalls, 1); // the leaves went with the tree: only the first write was sent
}

TEST_F(ParameterTreeTest, ApplyPendingWorksInBatchesOfTenInOrder)
{
    auto speaker = root().getTree().getChild(1);
    auto& volume = leaf({ids::Main, ids::Speaker, ids::Volume});
    std::vector<double> written;
    RecordingListener widget;
    volume.getValue().addListener(&widget);

    for (int i = 1; i <= 25; ++i)
        holder.presetQueue->push({speaker, ids::Volume, juce::var(-static_cast<double>(i))});

    holder.presetQueue->applyPending();
    EXPECT_EQ(holder.presetQueue->size(), 15u);
    EXPECT_EQ(widget.heard.size(), 10u);
    EXPECT_EQ(device.pending.speakerVolume, -10.0);

    holder.presetQueue->applyPending();
    EXPECT_EQ(holder.presetQueue->size(), 5u);
    EXPECT_EQ(device.pending.speakerVolume, -20.0);

    holder.presetQueue->applyPending();
    EXPECT_TRUE(holder.presetQueue->empty());
    EXPECT_EQ(device.pending.speakerVolume, -25.0);
    ASSERT_EQ(widget.heard.size(), 25u);
    for (std::size_t i = 0; i < widget.heard.size(); ++i)
        EXPECT_EQ(static_cast<double>(widget.heard[i]), -static_cast<double>(i + 1));

    holder.presetQueue->applyPending(); // empty: nothing happens
    EXPECT_TRUE(holder.presetQueue->empty());
    volume.getValue().removeListener(&widget);
}

// Widgets that move with a partner (linked faders) must tell a preset's write from the user's.
TEST_F(ParameterTreeTest, QueuedPresetWritesAreAppliedTenATickUnderThePresetFlag)
{
    auto speaker = root().getTree().getChild(1);
    auto& volume = leaf({ids::Main, ids::Speaker, ids::Volume});
    struct FlagWatcher : juce::Value::Listener
    {
        explicit FlagWatcher(const bool& flagToWatch) : flag(flagToWatch) {}
        void valueChanged(juce::Value&) override { seen.push_back(flag); }
        const bool& flag;
        std::vector<bool> seen;
    } widget(holder.applyingPreset);
    volume.getValue().addListener(&widget);

    holder.applyQueuedPresetWrites(); // nothing queued
    EXPECT_TRUE(widget.seen.empty());
    EXPECT_FALSE(holder.applyingPreset);

    for (int i = 1; i <= 12; ++i)
        holder.presetQueue->push({speaker, ids::Volume, juce::var(-static_cast<double>(i))});
    holder.applyQueuedPresetWrites();
    EXPECT_EQ(widget.seen, std::vector<bool>(10, true));
    EXPECT_FALSE(holder.applyingPreset);
    EXPECT_EQ(holder.presetQueue->size(), 2u);

    holder.applyQueuedPresetWrites();
    EXPECT_EQ(widget.seen.size(), 12u);
    EXPECT_TRUE(holder.presetQueue->empty());
    EXPECT_EQ(device.pending.speakerVolume, -12.0);
    EXPECT_FALSE(holder.applyingPreset);

    volume.getValue().removeListener(&widget);
}

TEST_F(ParameterTreeTest, ApplyPendingSkipsStandingValuesAndInvalidTrees)
{
    auto microphone = root().getTree().getChild(0);
    holder.presetQueue->push({microphone, ids::Volume, juce::var(12.0)});       // already stands
    holder.presetQueue->push({juce::ValueTree(), ids::Volume, juce::var(1.0)}); // invalid
    holder.presetQueue->push({microphone, ids::Mute, juce::var(true)});

    tick();
    EXPECT_TRUE(holder.presetQueue->empty());
    EXPECT_FALSE(holder.applyingPreset);
    EXPECT_EQ(device.setCalls, 1); // only the mute changed
    EXPECT_TRUE(device.current.micMute);
    EXPECT_EQ(device.current.micGain, 12.0);
}

TEST(ParameterTreeHolder, StartsEmptyAndReplacesItsRoot)
{
    ParameterTree holder;
    EXPECT_FALSE(holder.applyingPreset);
    EXPECT_EQ(holder.root, nullptr);
    ASSERT_NE(holder.presetQueue, nullptr);
    EXPECT_TRUE(holder.presetQueue->empty());
    holder.pull(); // nothing to pull

    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    holder.setRoot(std::make_unique<Group>(
        ids::Main, std::initializer_list<PropertyEntry>{
                       PropertyEntry(ids::Mute, dev::Value<bool, 0>([keep = alive] { return *keep != 0; }, {}, {}))}));
    alive.reset();
    EXPECT_FALSE(watch.expired()); // the adapter holds its callables

    FakeDevice device;
    holder.setRoot(varnel::testing::buildFakeTree(&device));
    EXPECT_TRUE(watch.expired()); // the previous tree and its adapters are gone
    EXPECT_NE(leafAt(*holder.root, {ids::Main, ids::Speaker, ids::Mute}), nullptr);
}

} // namespace

namespace
{
// A leaf named like a leaf of its parent group hears only its own property.
TEST(ParameterTreeLeaves, ALeafHearsItsOwnGroupsPropertyOnlyNotALikeNamedOneBelow)
{
    const juce::Identifier level("Level");
    double outerLevel = -10.0;
    double innerLevel = -20.0;
    auto* inner = new Group(juce::Identifier("Inner"),
                            {PropertyEntry(level, dev::Value<double, 0>([&] { return innerLevel; }, {}, {}))});
    Group outer(juce::Identifier("Outer"),
                {PropertyEntry(level, dev::Value<double, 0>([&] { return outerLevel; }, {}, {}))}, {inner});
    auto& outerLeaf = *dynamic_cast<Property*>(outer.getChildren()[0]);
    auto& innerLeaf = *dynamic_cast<Property*>(inner->getChildren()[0]);
    RecordingListener outerWidget;
    RecordingListener innerWidget;
    outerLeaf.getValue().addListener(&outerWidget);
    innerLeaf.getValue().addListener(&innerWidget);

    innerLevel = -3.0;
    outer.pull();
    EXPECT_TRUE(outerWidget.heard.empty());
    ASSERT_EQ(innerWidget.heard.size(), 1u);
    EXPECT_DOUBLE_EQ(static_cast<double>(innerLeaf.getValue().getValue()), -3.0);

    outer.getTree().setProperty(level, -1.0, nullptr); // a change straight on the mirror
    EXPECT_EQ(outerWidget.heard.size(), 1u);
    EXPECT_EQ(innerWidget.heard.size(), 1u);
    EXPECT_DOUBLE_EQ(static_cast<double>(outerLeaf.getValue().getValue()), -1.0);

    outerLeaf.getValue().removeListener(&outerWidget);
    innerLeaf.getValue().removeListener(&innerWidget);
}

// Among many leaves of one group, each hears the changes of its own property and of no other,
// whether they come through the tree or the pull.
TEST(ParameterTreeLeaves, EachOfManyLeavesOfAGroupHearsOnlyItsOwnProperty)
{
    constexpr int count = 40;
    std::vector<double> deviceValues(count, 0.0);
    std::vector<juce::Identifier> names;
    std::vector<PropertyEntry> entries;
    for (int i = 0; i < count; ++i)
    {
        // Names in an order unlike their texts' (Leaf7, Leaf14, ..., Leaf0, ...).
        names.emplace_back("Leaf" + juce::String((i * 7) % count));
        entries.emplace_back(names.back(),
                             dev::Value<double, 0>([&deviceValues, i] { return deviceValues[i]; }, {}, {}));
    }
    Group group(juce::Identifier("Many"), std::move(entries), {});
    auto leafAtIndex = [&group](int i) -> Property& {
        return *dynamic_cast<Property*>(group.getChildren()[static_cast<std::size_t>(i)]);
    };
    std::vector<RecordingListener> widgets(count);
    for (int i = 0; i < count; ++i)
        leafAtIndex(i).getValue().addListener(&widgets[static_cast<std::size_t>(i)]);

    for (int i = 0; i < count; ++i)
    {
        group.getTree().setProperty(names[static_cast<std::size_t>(i)], i + 0.5, nullptr);
        for (int j = 0; j < count; ++j)
            ASSERT_EQ(widgets[static_cast<std::size_t>(j)].heard.size(), j <= i ? 1u : 0u) << i << " " << j;
        EXPECT_EQ(leafAtIndex(i).getValue().getValue(), juce::var(i + 0.5));
    }

    // The device holds what the tree shows, except every third leaf.
    for (int i = 0; i < count; ++i)
        deviceValues[static_cast<std::size_t>(i)] = i % 3 == 0 ? -1.0 - i : i + 0.5;
    group.pull();
    for (int i = 0; i < count; ++i)
    {
        const auto& heard = widgets[static_cast<std::size_t>(i)].heard;
        ASSERT_EQ(heard.size(), i % 3 == 0 ? 2u : 1u) << i;
        EXPECT_EQ(heard.back(), juce::var(deviceValues[static_cast<std::size_t>(i)])) << i;
        EXPECT_EQ(group.getTree()[names[static_cast<std::size_t>(i)]], heard.back()) << i;
    }

    for (int i = 0; i < count; ++i)
        leafAtIndex(i).getValue().removeListener(&widgets[static_cast<std::size_t>(i)]);
}
} // namespace
