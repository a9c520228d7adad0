/*
 * Checks how the parameter tree shows in a JUCE TreeView over a fake device. A group item draws a
 * label with its name, and a leaf draws a label tied both ways to its value. A Tree view shows the
 * root without owning it. Each test builds the tree with buildFakeTree from the address of a local
 * FakeDevice.
 */
#include "FakeDevice.h"
#include "model/TreeDisplay.h"

#include <gtest/gtest.h>

namespace ids = varnel::tree::ids;
using varnel::testing::FakeDevice;
using varnel::testing::leafAt;

namespace
{

TEST(TreeDisplay, GroupShowsItsNameAndLeafAFieldBoundToItsValue)
{
    FakeDevice device;
    auto root = varnel::testing::buildFakeTree(&device);

    // release() hands the label out as a raw pointer, so it is deleted by hand further down once
    // the checks are done.
    auto* groupLabel = dynamic_cast<juce::Label*>(root->createItemComponent().release());
    ASSERT_NE(groupLabel, nullptr);
    EXPECT_EQ(groupLabel->getText(), "Main");
    EXPECT_FLOAT_EQ(groupLabel->getFont().getHeight(), 12.0f);
    EXPECT_EQ(root->getUniqueName(), "Main");
    EXPECT_EQ(root->getDragSourceDescription(), juce::var("Main"));
    EXPECT_TRUE(root->mightContainSubItems());
    delete groupLabel;

    auto* gain = leafAt(*root, {ids::Main, ids::Microphone, ids::Volume});
    std::unique_ptr<juce::Component> gainField(gain->createItemComponent());
    auto* field = dynamic_cast<juce::Label*>(gainField.get());
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isEditableOnSingleClick());
    EXPECT_EQ(field->getText(), "12.0");
    EXPECT_FALSE(gain->mightContainSubItems());

    // Text typed into the field is a user write.
    field->setText("20.5", juce::sendNotificationSync);
    // With sendNotificationSync the label notifies its listeners before setText returns, so the
    // pending write is already in place here.
    EXPECT_EQ(device.pending.micGain, 20.5);

    // A pull shows the device's value in the field.
    device.changeOnHardware([](auto& block) { block.micGain = 3.0; });
    // The hardware change reaches the field only through pull, and the field shows it with one
    // decimal, so 3 appears as "3.0".
    root->pull();
    EXPECT_EQ(field->getText(), "3.0");

    auto* level = leafAt(*root, {ids::Main, ids::Microphone, ids::Level});
    std::unique_ptr<juce::Component> levelField(level->createItemComponent());
    auto* readOnly = dynamic_cast<juce::Label*>(levelField.get());
    ASSERT_NE(readOnly, nullptr);
    EXPECT_FALSE(readOnly->isEditableOnSingleClick());
    EXPECT_FALSE(readOnly->isEditableOnDoubleClick());
}

TEST(TreeDisplay, ViewShowsTheTreeWithoutOwningIt)
{
    FakeDevice device;
    auto root = varnel::testing::buildFakeTree(&device);
    {
        varnel::tree::Tree view(root.get());
        view.setBounds(0, 0, 300, 400);
        root->setOpen(true);
        EXPECT_EQ(view.getRootItem(), root.get());
        EXPECT_GE(view.getNumRowsInTree(), 5);
        EXPECT_EQ(view.findItemFromIdentifierString("/Main"), root.get());

        // Changes while shown keep working (the group repaints its row).
        root->getTree().getChild(0).setProperty(ids::Mute, true, nullptr);
        EXPECT_TRUE(device.pending.micMute);
    }
    // Leaving the block destroys the view, and the root stays alive, detached from any view, with
    // all four children intact.
    EXPECT_EQ(root->getOwnerView(), nullptr);
    EXPECT_EQ(root->getNumSubItems(), 4);
}

} // namespace
