/*
 * Tests how widgets bind to leaves of a property tree built over a FakeDevice. Each Identity takes
 * its absolute path from its nearest enclosing Identity in the component tree, or from an explicit
 * parent, and resolves ".." and absolute paths against it. bindIdentity and bindComponentTree look
 * up each path of a ListeningPropertyBinder, call bind for each index that resolves to a leaf,
 * then call bindingsComplete and refresh for each bound index. Later leaf changes reach
 * valueChanged with the index of the Value. The file also covers get and set by path, the
 * component walk order and the rounding in intFromVar.
 */
#include "FakeDevice.h"
#include "model/Binding.h"
#include "model/ListeningPropertyBinder.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace ids = varnel::tree::ids;
using varnel::ref::Identity;
using varnel::ref::ListeningPropertyBinder;
using varnel::ref::PropertyInterface;
using varnel::ref::PropertyPath;
using varnel::ref::PropertyPathList;
using varnel::testing::FakeDevice;
using varnel::testing::leafAt;

namespace
{

// Turns the identifiers into strings, so whole paths compare as vectors and print readably when a
// check fails.
std::vector<juce::String> namesOf(const PropertyPath& path)
{
    std::vector<juce::String> names;
    for (const auto& name : path.getNames())
        names.push_back(name.toString());
    return names;
}

// A page or panel: a component with a place in the tree.
struct Place : juce::Component, Identity
{
    explicit Place(const juce::Identifier& name) : Identity(name) {}
    // Takes its parent Identity explicitly instead of finding it through the component tree. This
    // lets content that sits in no component tree still resolve against a panel.
    Place(PropertyPathList paths, Identity* parent) : Identity(std::move(paths), parent) {}
};

// A bound widget that records what the binding pass and the leaves tell it.
struct Probe : juce::Component, ListeningPropertyBinder
{
    explicit Probe(PropertyPathList paths, Identity* parent = nullptr)
        : ListeningPropertyBinder(std::move(paths), parent)
    {
    }

    void bind(PropertyInterface* property, std::size_t index) override
    {
        // The index is recorded before the base bind runs, so indices whose path found no leaf
        // never show up here. The base bind attaches the listener and detaches from any leaf that
        // index held before, as the rebinding tests show.
        boundIndices.push_back(index);
        ListeningPropertyBinder::bind(property, index);
    }
    void bindingsComplete() override { ++completions; }
    // Called once for each bound index after a binding pass, not for unresolved ones. indexOf maps
    // the Value back to its index.
    void refresh(juce::Value& value) override { refreshed.push_back(indexOf(value)); }
    void valueChanged(juce::Value& value) override
    {
        changedIndices.push_back(indexOf(value));
        // heard counts deliveries as well as values. The double-binding test uses its size to show
        // no listener was added twice.
        heard.push_back(value.getValue());
    }

    std::vector<std::size_t> boundIndices;
    int completions = 0;
    std::vector<int> refreshed;
    std::vector<int> changedIndices;
    std::vector<juce::var> heard;
};

class BindingTest : public ::testing::Test
{
protected:
    // root is built over device, so device must be declared before root to be constructed first.
    // The component tree is page holding microphone and plain, with speaker inside plain. plain is
    // no Identity, so speaker resolves against page.
    BindingTest() : root(varnel::testing::buildFakeTree(&device))
    {
        page.addAndMakeVisible(microphone);
        page.addAndMakeVisible(plain);
        plain.addAndMakeVisible(speaker);
    }

    varnel::tree::Property& leaf(std::vector<juce::Identifier> names)
    {
        auto* found = leafAt(*root, std::move(names));
        EXPECT_NE(found, nullptr);
        return *found;
    }

    FakeDevice device;
    std::unique_ptr<varnel::tree::Group> root;
    Place page{ids::Main};
    Place microphone{ids::Microphone};
    juce::Component plain; // a component that is no identity
    Place speaker{ids::Speaker};
};

TEST_F(BindingTest, AbsolutePathsFollowTheNearestEnclosingIdentities)
{
    Probe knob(PropertyPathList(ids::Volume));
    microphone.addAndMakeVisible(knob);
    Probe speakerKnob(PropertyPathList(ids::Volume));
    speaker.addAndMakeVisible(speakerKnob);
    Place sameAsParent(PropertyPathList(PropertyPath()), nullptr);
    microphone.addAndMakeVisible(sameAsParent);
    Place noPaths(PropertyPathList(), nullptr);
    page.addAndMakeVisible(noPaths);
    Probe fixed(PropertyPathList(PropertyPath({ids::Main, ids::HardwareBox, ids::SampleRate}, false)));
    speaker.addAndMakeVisible(fixed);
    // microphone is named as parent even though popupContent is added to no component. Its paths
    // therefore extend Main/Microphone.
    Place popupContent(PropertyPathList(ids::Speaker), &microphone); // not in the component tree
    Probe popupKnob(PropertyPathList(PropertyPath("..", "Mute")));
    popupContent.addAndMakeVisible(popupKnob);

    struct Case
    {
        const char* label;
        const Identity* identity;
        std::vector<juce::String> absolute;
        std::vector<juce::String> parent;
    };
    // Trace of the last case: popupKnob sits under popupContent at Main/Microphone/Speaker. ".."
    // drops Speaker and "Mute" is appended, giving Main/Microphone/Mute. An empty path stands for
    // the parent's own path. A path list with no entries yields an empty, relative absolute path.
    const std::vector<Case> cases{
        {"page", &page, {"Main"}, {}},
        {"panel", &microphone, {"Main", "Microphone"}, {"Main"}},
        {"knob in a panel", &knob, {"Main", "Microphone", "Volume"}, {"Main", "Microphone"}},
        {"panel below a plain component", &speaker, {"Main", "Speaker"}, {"Main"}},
        {"knob two levels down", &speakerKnob, {"Main", "Speaker", "Volume"}, {"Main", "Speaker"}},
        {"empty path stands for the parent", &sameAsParent, {"Main", "Microphone"}, {"Main", "Microphone"}},
        {"no paths at all", &noPaths, {}, {"Main"}},
        {"absolute path wherever it sits", &fixed, {"Main", "HardwareBox", "SampleRate"}, {"Main", "Speaker"}},
        {"explicit parent", &popupContent, {"Main", "Microphone", "Speaker"}, {"Main", "Microphone"}},
        {"below an explicit parent", &popupKnob, {"Main", "Microphone", "Mute"}, {"Main", "Microphone", "Speaker"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(namesOf(c.identity->getAbsolutePath()), c.absolute);
        EXPECT_EQ(namesOf(c.identity->getParentPath()), c.parent);
    }
    EXPECT_EQ(page.getParent(), nullptr);
    EXPECT_EQ(speaker.getParent(), &page);
    EXPECT_EQ(popupContent.getParent(), &microphone);
    EXPECT_FALSE(noPaths.getAbsolutePath().getNames().size() > 0);
    EXPECT_TRUE(noPaths.getAbsolutePath().isRelative());
}

TEST_F(BindingTest, PathsResolveToTheLeavesTheyName)
{
    struct Case
    {
        const char* label;
        Place* panel;
        PropertyPath path;
        std::vector<juce::Identifier> leaf; // empty: stays unbound
    };
    const std::vector<Case> cases{
        {"relative leaf", &microphone, PropertyPath(ids::Volume), {ids::Main, ids::Microphone, ids::Volume}},
        {"sibling through ..",
         &microphone,
         PropertyPath({"..", "Speaker", "Mute"}, true),
         {ids::Main, ids::Speaker, ids::Mute}},
        {"absolute path",
         &microphone,
         PropertyPath({ids::Main, ids::HardwareBox, ids::SampleRate}, false),
         {ids::Main, ids::HardwareBox, ids::SampleRate}},
        {"absolute path elsewhere",
         &speaker,
         PropertyPath({ids::Main, ids::HardwareBox, ids::SampleRate}, false),
         {ids::Main, ids::HardwareBox, ids::SampleRate}},
        {"panel below a plain component", &speaker, PropertyPath(ids::Mute), {ids::Main, ids::Speaker, ids::Mute}},
        {"a group is not bound", &microphone, PropertyPath(PropertyPath({"..", "Speaker"}, true)), {}},
        {"a missing name", &microphone, PropertyPath(ids::Balance), {}},
        {"case matters", &microphone, PropertyPath(juce::Identifier("volume")), {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        Probe probe(PropertyPathList(c.path));
        c.panel->addAndMakeVisible(probe);
        // Exactly one completion follows, whether or not the path resolved. Groups, names not in
        // the tree and names differing only in case bind nothing, leave findProperty null and are
        // never refreshed.
        varnel::tree::bindIdentity(root.get(), &probe);

        EXPECT_EQ(probe.completions, 1);
        if (c.leaf.empty())
        {
            EXPECT_TRUE(probe.boundIndices.empty());
            EXPECT_EQ(probe.findProperty(c.path), nullptr);
            EXPECT_TRUE(probe.refreshed.empty());
        }
        else
        {
            EXPECT_EQ(probe.boundIndices, std::vector<std::size_t>{0});
            EXPECT_EQ(probe.findProperty(c.path), leafAt(*root, c.leaf));
            EXPECT_EQ(probe.refreshed, std::vector<int>{0});
        }
        // Detaches the probe before it is destroyed at the end of the iteration, so the panel
        // never keeps a pointer to a dead child.
        c.panel->removeChildComponent(&probe);
    }
}

TEST_F(BindingTest, UnresolvedPathsLeaveTheirIndexEmpty)
{
    Probe probe(PropertyPathList{PropertyPath(ids::Volume), PropertyPath(ids::Balance), PropertyPath(ids::Mute)});
    microphone.addAndMakeVisible(probe);
    varnel::tree::bindComponentTree(&page, root.get());

    // Balance has no leaf under Microphone, so index 1 stays null while indices 0 and 2 are bound.
    // The list keeps its full size of 3.
    EXPECT_EQ(probe.boundIndices, (std::vector<std::size_t>{0, 2}));
    ASSERT_EQ(probe.getBoundProperties().size(), 3u);
    EXPECT_EQ(probe.getBoundProperties()[1], nullptr);
    EXPECT_EQ(probe.completions, 1);
    EXPECT_EQ(probe.refreshed, (std::vector<int>{0, 2}));

    // The value accessors give 0 or false both for the unbound index 1 and for index 7, which is
    // past the end.
    EXPECT_DOUBLE_EQ(probe.valueAsDouble(0), 12.0);
    EXPECT_EQ(probe.valueAsInt(0), 12);
    EXPECT_FALSE(probe.valueAsBool(2));
    EXPECT_EQ(probe.valueAsDouble(1), 0.0);
    EXPECT_EQ(probe.valueAsInt(7), 0);
    EXPECT_FALSE(probe.valueAsBool(7));
    EXPECT_EQ(varnel::ref::getDouble(probe, PropertyPath(ids::Balance)), 0.0);

    // Later changes of a bound leaf reach the binder with its index.
    device.changeOnHardware([](auto& block) { block.micMute = true; });
    // pull brings the hardware change into the tree. Only the mute leaf changes, so only index 2
    // is reported.
    root->pull();
    EXPECT_EQ(probe.changedIndices, std::vector<int>{2});
    EXPECT_TRUE(probe.valueAsBool(2));
}

TEST_F(BindingTest, SetAndGetByPathGoThroughTheLeaf)
{
    const PropertyPath volume(ids::Volume);
    // Names the Speaker group, not its Mute leaf, and matches no path in the list. The setBool
    // through it below therefore reaches no leaf.
    const PropertyPath mute("..", "Speaker");
    Probe probe(PropertyPathList{volume, PropertyPath({"..", "Speaker", "Mute"}, true),
                                 PropertyPath({ids::Main, ids::HardwareBox, ids::SampleRate}, false)});
    microphone.addAndMakeVisible(probe);
    varnel::tree::bindIdentity(root.get(), &probe);

    varnel::ref::setDouble(probe, volume, 21.5);
    EXPECT_EQ(device.pending.micGain, 21.5);
    EXPECT_DOUBLE_EQ(varnel::ref::getDouble(probe, volume), 21.5);

    varnel::ref::setBool(probe, PropertyPath({"..", "Speaker", "Mute"}, true), true);
    EXPECT_TRUE(device.pending.speakerMute);
    EXPECT_TRUE(varnel::ref::getBool(probe, PropertyPath({"..", "Speaker", "Mute"}, true)));

    const PropertyPath rate({ids::Main, ids::HardwareBox, ids::SampleRate}, false);
    varnel::ref::setInt(probe, rate, 96000);
    EXPECT_EQ(device.pending.sampleRate, 96000);
    EXPECT_EQ(varnel::ref::getInt(probe, rate), 96000);

    // Paths are matched as written in the binder: same names, other flag, no match.
    EXPECT_EQ(probe.findProperty(PropertyPath(ids::Volume, false)), nullptr);
    // A lookup succeeds only for a path that appears in the binder's list exactly as written. This
    // absolute path names the same leaf as index 0 but still finds nothing.
    EXPECT_EQ(probe.findProperty(PropertyPath({ids::Main, ids::Microphone, ids::Volume}, false)), nullptr);
    const int setsBefore = device.setCalls;
    // The list holds SampleRate only as an absolute path, so this relative one sets nothing and
    // reads back 0.
    varnel::ref::setInt(probe, PropertyPath(ids::SampleRate), 1);
    varnel::ref::setBool(probe, mute, true);
    EXPECT_EQ(device.setCalls, setsBefore);
    EXPECT_EQ(varnel::ref::getInt(probe, PropertyPath(ids::SampleRate)), 0);
}

TEST_F(BindingTest, IndexOfKnowsTheLeafsOwnValueSource)
{
    Probe probe(PropertyPathList{PropertyPath(ids::Volume), PropertyPath(ids::Mute)});
    microphone.addAndMakeVisible(probe);
    varnel::tree::bindIdentity(root.get(), &probe);

    auto& mute = leaf({ids::Main, ids::Microphone, ids::Mute});
    mute.getValue() = true;
    // Setting the leaf's Value calls the probe at once, with index 1.
    ASSERT_EQ(probe.changedIndices, std::vector<int>{1}); // the value handed to valueChanged

    // A copy of the Value and a Value that refers to it both share the leaf's source, so both map
    // to index 1 and to its path.
    juce::Value copy(mute.getValue());
    EXPECT_EQ(probe.indexOf(copy), 1);
    juce::Value referring;
    referring.referTo(mute.getValue());
    EXPECT_EQ(probe.indexOf(referring), 1);
    ASSERT_NE(probe.pathOf(referring), nullptr);
    EXPECT_EQ(*probe.pathOf(referring), PropertyPath(ids::Mute));

    auto microphoneTree = root->getTree().getChild(0);
    // A Value fetched fresh from the tree's property has its own source. Even though it names the
    // same property, it matches no index.
    const auto separate = microphoneTree.getPropertyAsValue(ids::Mute, nullptr, true);
    EXPECT_EQ(probe.indexOf(separate), -1);
    EXPECT_EQ(probe.pathOf(separate), nullptr);
}

TEST_F(BindingTest, BindingTwiceRunsTheCompletionAgainButListensOnce)
{
    Probe probe(PropertyPathList(ids::Volume));
    microphone.addAndMakeVisible(probe);
    varnel::tree::bindComponentTree(&page, root.get());
    varnel::tree::bindComponentTree(&page, root.get());

    // A second pass runs completion and refresh again, but a later change is heard once, so bind
    // adds no second listener for a leaf it already holds.
    EXPECT_EQ(probe.completions, 2);
    EXPECT_EQ(probe.refreshed, (std::vector<int>{0, 0}));
    EXPECT_EQ(probe.getBoundProperties().size(), 1u);

    leaf({ids::Main, ids::Microphone, ids::Volume}).getValue() = 3.0;
    EXPECT_EQ(probe.heard.size(), 1u);
}

TEST_F(BindingTest, RebindingDetachesFromTheReplacedLeaf)
{
    auto& gain = leaf({ids::Main, ids::Microphone, ids::Volume});
    auto& volume = leaf({ids::Main, ids::Speaker, ids::Volume});
    Probe probe(PropertyPathList{PropertyPath(ids::Volume), PropertyPath(ids::Gain)});

    probe.bind(&gain, 0);
    // Rebinding index 0 to volume detaches it from gain, so the change to gain below reaches no
    // one.
    probe.bind(&volume, 0);
    gain.getValue() = 1.0;
    EXPECT_TRUE(probe.heard.empty());
    volume.getValue() = -1.0;
    EXPECT_EQ(probe.changedIndices, std::vector<int>{0});

    // One leaf at two indices: replacing one keeps listening for the other.
    probe.bind(&gain, 1);
    probe.bind(&gain, 0);
    // gain is still bound at index 0 when index 1 moves to volume. Each leaf is then heard once,
    // for two deliveries in all.
    probe.bind(&volume, 1);
    probe.heard.clear();
    gain.getValue() = 2.0;
    volume.getValue() = -2.0;
    EXPECT_EQ(probe.heard.size(), 2u);
}

TEST_F(BindingTest, DestroyedBindersAreNoLongerCalled)
{
    auto& gain = leaf({ids::Main, ids::Microphone, ids::Volume});
    auto& volume = leaf({ids::Main, ids::Speaker, ids::Volume});
    {
        Probe probe(PropertyPathList(ids::Volume));
        probe.bind(&gain, 0);
        probe.bind(&volume, 0); // replaced: must not stay on gain's listener list
        Probe other(PropertyPathList(ids::Volume));
        other.bind(&gain, 0);
    }
    // Under the address sanitizer, a dangling listener shows here as use after free.
    gain.getValue() = 5.0;
    volume.getValue() = -5.0;
    root->pull();
    // Writes to the leaves still reach the device after both binders are gone.
    EXPECT_EQ(device.pending.micGain, 5.0);
}

TEST_F(BindingTest, ComponentWalkIsPreOrderInChildOrder)
{
    Probe knob(PropertyPathList(ids::Volume));
    microphone.addAndMakeVisible(knob);

    std::vector<juce::Component*> visited;
    varnel::ref::forEachComponent(&page, [&visited](juce::Component* c) { visited.push_back(c); });
    // The walk is pre-order in child order: page, microphone, its knob, then plain and its
    // speaker.
    EXPECT_EQ(visited, (std::vector<juce::Component*>{&page, &microphone, &knob, &plain, &speaker}));

    std::vector<Identity*> identities;
    varnel::ref::forEachIdentity(&page, [&identities](Identity* i) { identities.push_back(i); });
    // The identity walk visits the same order but skips plain, which is no Identity.
    EXPECT_EQ(identities, (std::vector<Identity*>{&page, &microphone, &knob, &speaker}));

    visited.clear();
    varnel::ref::forEachComponent(nullptr, [&visited](juce::Component* c) { visited.push_back(c); });
    EXPECT_TRUE(visited.empty());
}

TEST_F(BindingTest, NothingIsBoundWithoutBothRoots)
{
    Probe knob(PropertyPathList(ids::Volume));
    microphone.addAndMakeVisible(knob);
    varnel::tree::bindComponentTree(nullptr, root.get());
    varnel::tree::bindComponentTree(&page, nullptr);
    // A null component root or a null tree root binds nothing, so the knob gets no completion.
    EXPECT_EQ(knob.completions, 0);

    // A component added later is bound only when its own tree is bound.
    varnel::tree::bindComponentTree(&page, root.get());
    Probe late(PropertyPathList(ids::Mute));
    microphone.addAndMakeVisible(late);
    EXPECT_EQ(late.completions, 0);
    // Binding late's own subtree leaves knob's completion count at 1, so siblings are not bound
    // again.
    varnel::tree::bindComponentTree(&late, root.get());
    EXPECT_EQ(late.boundIndices, std::vector<std::size_t>{0});
    EXPECT_EQ(knob.completions, 1);

    // Identities that are no binders are left alone.
    varnel::tree::bindIdentity(root.get(), &microphone);
}

TEST(IntFromVar, RoundsHalvesToTheEvenNeighbour)
{
    struct Case
    {
        juce::var value;
        int expected;
    };
    // Halves round to the even neighbour: 2.5 goes to 2, 3.5 to 4, -0.5 to 0 and -1.5 to -2. The
    // string "4.6" is read as a number and rounds to 5, true gives 1 and an empty var gives 0.
    const std::vector<Case> cases{
        {2.5, 2},         {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {7, 7}, {true, 1}, {juce::var("4.6"), 5},
        {juce::var(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(varnel::ref::intFromVar(c.value), c.expected) << c.value.toString();
}

} // namespace
