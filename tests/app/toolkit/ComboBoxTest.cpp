/*
 * Tests for component::ComboBox: how an option list becomes menu items, which palette colours the
 * box takes, and how a bound leaf and the box's selection follow each other. Each option's item id
 * is its id plus one, and options with a negative id or an empty label do not appear in the menu.
 * A box is bound through bind or bindLeaves. Its selection then follows the leaf's value, and a
 * choice made in the box is written back to the leaf. Both directions go through the message
 * queue, so the tests drive them with pumpUntil and deliverQueuedMessages.
 */
#include "KitTestSupport.h"
#include "app/toolkit/ComboBox.h"
#include "app/toolkit/MultiRes.h"
#include "app/toolkit/OptionTables.h"

#include <gtest/gtest.h>

namespace
{
namespace component = varnel::component;
namespace palette = varnel::palette;
namespace test = varnel::testing;
using test::DefaultLookAndFeel;
using test::FakeLeaf;
using varnel::testing::deliverQueuedMessages;
using varnel::testing::pumpUntil;

// Wraps one property name as a one-entry path list, which is what every box here is constructed
// with.
varnel::ref::PropertyPathList onePath(const char* name)
{
    return {varnel::ref::PropertyPath{name}};
}

// Counts writes into a leaf.
struct WriteCounter : juce::Value::Listener
{
    // Registers in the constructor and unregisters in the destructor, so the watched Value must
    // outlive the counter.
    explicit WriteCounter(juce::Value& v) : value(v) { value.addListener(this); }
    ~WriteCounter() override { value.removeListener(this); }
    // Every change notification the Value delivers counts as one write, whoever made it.
    void valueChanged(juce::Value&) override { ++writes; }
    juce::Value& value;
    int writes = 0;
};

TEST(ComboBox, OffersOptionsWithLabelAndIdAsItemIdPlusOne)
{
    DefaultLookAndFeel lookAndFeel;
    // Id -1 and the entry with an empty label are expected to be dropped, leaving three items. Ids
    // 0, 3 and 7 become item ids 1, 4 and 8, because item id 0 means nothing selected.
    const component::OptionList options{
        {0, "Off", nullptr}, {-1, "Hidden", nullptr}, {2, "", nullptr}, {3, "Bright", nullptr}, {7, "Max", nullptr}};
    component::ComboBox box(onePath("Brightness"), options, false);

    ASSERT_EQ(box.getNumItems(), 3);
    const std::vector<std::pair<juce::String, int>> expected{{"Off", 1}, {"Bright", 4}, {"Max", 8}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(box.getItemText(i), expected[static_cast<size_t>(i)].first);
        EXPECT_EQ(box.getItemId(i), expected[static_cast<size_t>(i)].second);
    }
    EXPECT_EQ(box.getSelectedId(), 0); // nothing selected before binding
    // boxOptions still holds all five entries, including the two that were not shown.
    EXPECT_EQ(box.boxOptions().size(), options.size());
    EXPECT_FALSE(box.hasIcons());
    EXPECT_EQ(box.iconWidth(), 0);
}

TEST(ComboBox, TakesItsColoursFromThePalette)
{
    DefaultLookAndFeel lookAndFeel;
    const auto& installed = lookAndFeel.lookAndFeel;
    for (const bool dark : {false, true})
    {
        component::ComboBox box({}, component::sampleRateOptions(), dark);
        // A dark box fills its background, outline, focused outline and button with
        // menuBackground, and a light box with controlFill.
        const auto background = installed.findColour(dark ? palette::menuBackground : palette::controlFill);
        for (const int id : {juce::ComboBox::backgroundColourId, juce::ComboBox::outlineColourId,
                             juce::ComboBox::focusedOutlineColourId, juce::ComboBox::buttonColourId})
            EXPECT_EQ(box.findColour(id), background) << "dark " << dark << " id " << id;
        EXPECT_EQ(box.findColour(juce::ComboBox::textColourId), installed.findColour(palette::standardText));
        EXPECT_EQ(box.findColour(juce::ComboBox::arrowColourId), installed.findColour(palette::comboBoxArrow));
    }
}

TEST(ComboBox, ShowsTheBoundValueAndWritesTheUsersChoice)
{
    DefaultLookAndFeel lookAndFeel;
    FakeLeaf sampleRate(48000);
    component::ComboBox box(onePath("SampleRate"), component::sampleRateOptions(), false);
    test::bindLeaves(box, {&sampleRate});
    EXPECT_EQ(box.getBoundProperty(), &sampleRate);
    // 48000 maps to item id 48001, and index 1 shows that one shown option comes before it in
    // sampleRateOptions.
    EXPECT_EQ(box.getSelectedId(), 48001);
    EXPECT_EQ(box.getSelectedItemIndex(), 1);

    box.setSelectedId(96001); // the user's choice: the framework calls onChange asynchronously
    pumpUntil([&] { return sampleRate.value.getValue() == juce::var(96000); });
    EXPECT_EQ(sampleRate.value.getValue(), juce::var(96000));
    // The written value stays an int rather than becoming a double.
    EXPECT_TRUE(sampleRate.value.getValue().isInt());
    EXPECT_EQ(box.getSelectedId(), 96001);
}

TEST(ComboBox, ADeviceChangeSelectsWithoutWritingBack)
{
    DefaultLookAndFeel lookAndFeel;
    FakeLeaf sampleRate(48000);
    component::ComboBox box(onePath("SampleRate"), component::sampleRateOptions(), false);
    int changes = 0;
    test::bindLeaves(box, {&sampleRate});
    // The handler counts calls and would write the selection back. Changes that come from the leaf
    // must never reach it.
    box.onChange = [&box, &changes] {
        ++changes;
        box.applySelection();
    };
    // The counter is attached after binding, so only changes to the leaf made from here on are
    // counted.
    WriteCounter counter(sampleRate.value);

    sampleRate.value = 96000;
    pumpUntil([&] { return box.getSelectedId() == 96001; });
    deliverQueuedMessages(); // and whatever the selection would have written
    EXPECT_EQ(box.getSelectedId(), 96001);
    EXPECT_EQ(changes, 0);
    // Exactly one write: the assignment of 96000 itself, and no echo from the box.
    EXPECT_EQ(counter.writes, 1); // the device's own change, nothing more

    // No option matches 12345, so the box shows item id 0, and the leaf keeps 12345 instead of
    // being overwritten with -1.
    sampleRate.value = 12345; // no such option: nothing selected, and still nothing written
    pumpUntil([&] { return box.getSelectedId() == 0; });
    deliverQueuedMessages();
    EXPECT_EQ(box.getSelectedId(), 0);
    EXPECT_EQ(sampleRate.value.getValue(), juce::var(12345));
    EXPECT_EQ(changes, 0);
}

TEST(ComboBox, NothingSelectedWritesMinusOneAndAnUnboundBoxWritesNowhere)
{
    DefaultLookAndFeel lookAndFeel;
    FakeLeaf leaf(1);
    component::ComboBox box(onePath("Source"), component::marsk::mixerSourceOptions(), true);
    test::bindLeaves(box, {&leaf});
    // Item id 0 is set without notification, then applied by hand: 0 minus 1 gives the -1 that is
    // written.
    box.setSelectedId(0, juce::dontSendNotification);
    box.applySelection();
    EXPECT_EQ(leaf.value.getValue(), juce::var(-1));

    component::ComboBox unbound(onePath("Source"), component::marsk::mixerSourceOptions(), true);
    // Sending a notification with no leaf bound must only change what is shown.
    unbound.setSelectedId(2);
    deliverQueuedMessages(); // shown, written nowhere
    EXPECT_EQ(unbound.getSelectedId(), 2);
    EXPECT_EQ(unbound.getBoundProperty(), nullptr);
}

TEST(ComboBox, RebindingFollowsOnlyTheNewLeafAndOtherIndicesAreIgnored)
{
    DefaultLookAndFeel lookAndFeel;
    FakeLeaf first(44100), second(96000), other(48000);
    component::ComboBox box(onePath("SampleRate"), component::sampleRateOptions(), false);
    // Only binding index 0 counts. The later call with index 1 leaves the first leaf bound.
    box.bind(&first, 0);
    EXPECT_EQ(box.getSelectedId(), 44101);
    box.bind(&other, 1);
    EXPECT_EQ(box.getBoundProperty(), &first);
    box.bind(&second, 0);
    EXPECT_EQ(box.getSelectedId(), 96001);

    // After rebinding, the first leaf's listener is gone, so changing it does not move the
    // selection.
    first.value = 48000; // no longer followed
    deliverQueuedMessages();
    EXPECT_EQ(box.getSelectedId(), 96001);

    // The user's choice reaches only the currently bound leaf.
    box.setSelectedId(44101);
    pumpUntil([&] { return second.value.getValue() == juce::var(44100); });
    EXPECT_EQ(second.value.getValue(), juce::var(44100));
    EXPECT_EQ(first.value.getValue(), juce::var(48000));
}

TEST(ComboBox, ALeafThatOutlivesTheBoxIsLeftWithoutItsListener)
{
    DefaultLookAndFeel lookAndFeel;
    FakeLeaf leaf(48000);
    {
        component::ComboBox box(onePath("SampleRate"), component::sampleRateOptions(), false);
        test::bindLeaves(box, {&leaf});
    }
    // The box's destructor must remove its listener from the leaf's Value before the leaf changes
    // again.
    leaf.value = 96000; // would reach a deleted box if the listener stayed
    deliverQueuedMessages();
    EXPECT_EQ(leaf.value.getValue(), juce::var(96000));
}

// Builds an icon with a plain image of width by 16 and a double image of twice that, both in one
// colour.
component::MultiRes iconOfWidth(int width, juce::Colour colour)
{
    return component::MultiRes{test::solidImage(width, 16, colour), test::solidImage(width * 2, 32, colour)};
}

TEST(ComboBox, IconColumnIsTheWidestIconAndTheLookAndFeelDrawsTheSelectedOne)
{
    DefaultLookAndFeel lookAndFeel;
    const component::OptionList options{
        {0, "Mix A", std::make_shared<component::MultiRes>(iconOfWidth(24, juce::Colours::red))},
        {1, "Mix B", std::make_shared<component::MultiRes>(iconOfWidth(30, juce::Colours::blue))},
        {2, "Plain", nullptr},
    };
    FakeLeaf leaf(1);
    component::ComboBox box(onePath("Source"), options, false);
    EXPECT_TRUE(box.hasIcons());
    // The icon column is the widest plain icon width, max(24, 30) = 30. The option without an icon
    // does not shrink it.
    EXPECT_EQ(box.iconWidth(), 30);
    // iconSize reports the plain size, 24 by 16, not the double image's 48 by 32.
    EXPECT_EQ(box.iconSize(*options[0].icon), juce::Point<int>(24, 16));
    EXPECT_EQ(varnel::KVLookAndFeel::iconColumnWidth(box), 30);

    box.setSize(160, 24);
    test::bindLeaves(box, {&leaf});
    // Leaf value 1 selects Mix B, whose icon is the blue one.
    EXPECT_EQ(varnel::KVLookAndFeel::selectedOptionIcon(box), options[1].icon);
    const auto blue = test::snapshot(box, juce::Colours::black);
    test::keepSnapshot(blue.rescaled(480, 72), "combobox-icon");
    // More than half of the 30 by 16 icon, which is over 240 pixels, must be blue inside the left
    // 40 by 24 area.
    EXPECT_GT(test::countColour(blue, {0, 0, 40, 24}, juce::Colours::blue), 30 * 16 / 2);
    EXPECT_EQ(test::countColour(blue, {0, 0, 40, 24}, juce::Colours::red), 0);

    // At scale 2 the 60 by 32 double image is drawn, so more than 960 blue pixels are needed in
    // the doubled 80 by 48 area.
    const auto doubled = test::snapshot(box, juce::Colours::black, 2.0f); // the double image, 60 x 32 pixels
    EXPECT_GT(test::countColour(doubled, {0, 0, 80, 48}, juce::Colours::blue), 60 * 32 / 2);

    // Option 2 has no icon, so the selected icon becomes null and nothing blue is drawn.
    leaf.value = 2;
    pumpUntil([&] { return varnel::KVLookAndFeel::selectedOptionIcon(box) == nullptr; });
    EXPECT_EQ(varnel::KVLookAndFeel::selectedOptionIcon(box), nullptr);
    EXPECT_EQ(test::countColour(test::snapshot(box, juce::Colours::black), {0, 0, 40, 24}, juce::Colours::blue), 0);
}

TEST(ComboBox, KeepsItsOwnCopyOfTheOptions)
{
    DefaultLookAndFeel lookAndFeel;
    component::OptionList options{{0, "One", nullptr}, {1, "Two", nullptr}};
    // The box copies the list, so later edits to options must not show up in it.
    component::ComboBox box({}, options, false);
    options.push_back({2, "Three", nullptr});
    options[0].label = "Changed";
    EXPECT_EQ(box.getNumItems(), 2);
    EXPECT_EQ(box.boxOptions().size(), 2u);
    EXPECT_EQ(box.getItemText(0), "One");
}
} // namespace
