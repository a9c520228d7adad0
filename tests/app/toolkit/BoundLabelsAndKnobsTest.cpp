/*
 * Tests the bound Label, NamedPanel, Knob and HackyKnob widgets against a SmallTree. Its level and
 * flag fields feed its leaves on pull(), and its writes list records each value a widget writes
 * back as Name=value text. A widget is bound either alone with bindIdentity or, inside Place
 * components that give it a position in the tree, by a bindComponentTree pass over the page.
 * Device changes arrive through pull() and user changes through the editor, setValue or drag
 * callbacks; each test checks which of the two reaches the other side. NamedPanel tests also use
 * the application settings singleton, so their fixture clears the stored name around every test.
 */
#include "WidgetTestSupport.h"
#include "support/MessageLoop.h"

#include "app/ApplicationSettings.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/Knob.h"
#include "app/toolkit/Label.h"
#include "app/toolkit/NamedPanel.h"

namespace
{
using namespace varnel::component;
namespace ids = varnel::tree::ids;
namespace palette = varnel::palette;
using varnel::ref::Identity;
using varnel::ref::PropertyPath;
using varnel::ref::PropertyPathList;
using varnel::testing::SmallTree;
using varnel::testing::snapshot;

// Counts the repaints a component asks for.
struct RepaintProbe final : juce::CachedComponentImage
{
    void paint(juce::Graphics&) override {}
    // Whole and partial invalidation both count, so any repaint request the label makes is seen.
    bool invalidateAll() override
    {
        ++repaints;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>&) override
    {
        ++repaints;
        return true;
    }
    void releaseResources() override {}
    int repaints = 0;
};

// A page or panel with a place in the tree.
struct Place : juce::Component, Identity
{
    // The Identity name is the segment this component adds to its children's tree position: in the
    // panel fixture, Main and Input1 lead to the settings key ChannelNames.Main.Input1.Name.
    explicit Place(const juce::Identifier& name) : Identity(name) {}
};

Label volumeLabel()
{
    // Bound to the SmallTree Volume leaf, with "-" as the text shown until a binding fills it.
    return Label(PropertyPathList(SmallTree::path(ids::Volume)), "Volume", "-", juce::Justification::centred,
                 regularFont(13.0f));
}

// ---- Label ----

TEST(BoundLabel, ShowsTheLeafsValueAndRepaintsWhenItChanges)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    SmallTree tree;
    tree.level = 3.5;
    // The value is pushed before the label exists, so only the binding can bring it into the
    // label.
    tree.pull();
    Label label(PropertyPathList(SmallTree::path(ids::Volume)), "Volume", "-", juce::Justification::centredLeft,
                regularFont(13.0f));
    EXPECT_EQ(label.getText(), "-") << "its own text until bound";
    EXPECT_EQ(label.findColour(juce::Label::textColourId), varnel::testing::paletteColour(palette::standardText));
    EXPECT_EQ(label.getJustificationType().getFlags(), juce::Justification::centredLeft);

    // Created with new because the label takes ownership of its cached component image.
    auto* probe = new RepaintProbe;
    label.setCachedComponentImage(probe);
    // Made visible so that repaint requests are passed on to the probe.
    label.setVisible(true);
    struct Listener : juce::Label::Listener
    {
        void labelTextChanged(juce::Label*) override { ++calls; }
        int calls = 0;
    } listener;
    label.addListener(&listener);

    varnel::tree::bindIdentity(tree.tree.root.get(), &label);
    EXPECT_EQ(label.getText(), "3.5");

    // The count is taken after binding, so only the device change below can raise it.
    const int before = probe->repaints;
    tree.level = -12.25;
    tree.pull();
    EXPECT_EQ(label.getText(), "-12.25");
    EXPECT_GT(probe->repaints, before) << "a device change shows at once";
    EXPECT_EQ(listener.calls, 0) << "label listeners hear only user edits";
    EXPECT_TRUE(tree.writes.empty()) << "showing a value writes nothing";
    label.removeListener(&listener);
}

TEST(BoundLabel, AnEditWritesTheTextIntoTheLeaf)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    SmallTree tree;
    auto label = std::make_unique<Label>(PropertyPathList(SmallTree::path(ids::Volume)), "Volume", "-",
                                         juce::Justification::centredRight, regularFont(13.0f));
    label->setColour(juce::Label::textColourId, juce::Colours::orange);
    varnel::tree::bindIdentity(tree.tree.root.get(), label.get());
    label->setEditable(true);
    label->setSize(80, 20);

    label->showEditor();
    auto* editor = label->getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    // The editor copies the label's right justification and orange text colour. It drops the
    // border, indents and outlines, so the edited text sits where the shown text was.
    EXPECT_EQ(editor->getJustificationType().getFlags(), juce::Justification::centredRight);
    EXPECT_EQ(editor->getBorder(), juce::BorderSize<int>(0));
    EXPECT_EQ(editor->getLeftIndent(), 0);
    EXPECT_EQ(editor->getTopIndent(), 0);
    EXPECT_EQ(editor->findColour(juce::TextEditor::textColourId), juce::Colours::orange);
    EXPECT_EQ(editor->findColour(juce::TextEditor::outlineColourId), juce::Colour());
    EXPECT_EQ(editor->findColour(juce::TextEditor::focusedOutlineColourId), juce::Colour());

    editor->setText("7.25");
    // Passing false keeps the typed text, so the edit is committed as a user change and written
    // once as Volume=7.25.
    label->hideEditor(false);
    EXPECT_EQ(tree.writes, std::vector<juce::String>{"Volume=7.25"});
    EXPECT_DOUBLE_EQ(tree.level, 7.25);
    EXPECT_EQ(tree.leaf(ids::Volume).getValue().toString(), "7.25");
}

TEST(BoundLabel, AProgrammaticTextEqualToAnEarlierOneIsShownAfterTheDeviceChangedIt)
{
    SmallTree tree;
    auto label = volumeLabel();
    varnel::tree::bindIdentity(tree.tree.root.get(), &label);
    // A programmatic setText reaches the leaf even without a notification.
    label.setText("5.5", juce::dontSendNotification);
    EXPECT_EQ(tree.leaf(ids::Volume).getValue().toString(), "5.5");

    tree.level = 2.0; // the device changes it
    tree.pull();
    EXPECT_EQ(label.getText(), "2.0");

    // The same 5.5 must not be skipped as unchanged: the shown text is now 2.0 from the device, so
    // both the label and the leaf must go back to 5.5.
    label.setText("5.5", juce::dontSendNotification);
    EXPECT_EQ(label.getText(), "5.5");
    EXPECT_EQ(tree.leaf(ids::Volume).getValue().toString(), "5.5");
}

TEST(BoundLabel, AddBoundPathMakesTheSecondLeafDecideVisibility)
{
    SmallTree tree;
    Place page(ids::Main);
    Place box(ids::HardwareBox);
    page.addAndMakeVisible(box);
    Label label(PropertyPathList(), "Link", "linked", juce::Justification::centred, regularFont(13.0f));
    box.addAndMakeVisible(label);

    // With no path yet, adding one first inserts an empty relative placeholder at index 0. The
    // Mute path therefore lands at index 1 and becomes the visibility path, while the text path
    // stays empty.
    label.addBoundPath(PropertyPath(ids::Mute));
    ASSERT_EQ(label.getPaths().size(), 2u);
    EXPECT_TRUE(label.getPaths()[0].empty());
    EXPECT_TRUE(label.getPaths()[0].isRelative());
    EXPECT_EQ(label.getVisibilityIndex(), 1);

    varnel::tree::bindComponentTree(&page, tree.tree.root.get());
    EXPECT_FALSE(label.isVisible()) << "the binding pass applies the leaf's false";
    EXPECT_EQ(label.getText(), "linked") << "the placeholder binds nothing";

    // Each pull carries tree.flag into the Mute leaf. Visibility follows it in both directions,
    // and the text never changes.
    for (const bool linked : {true, false, true})
    {
        tree.flag = linked;
        tree.pull();
        EXPECT_EQ(label.isVisible(), linked);
        EXPECT_EQ(label.getText(), "linked");
    }

    Label bound = volumeLabel();
    // A label that already has its Volume path gets no placeholder, so Mute is again at index 1.
    bound.addBoundPath(SmallTree::path(ids::Mute));
    ASSERT_EQ(bound.getPaths().size(), 2u) << "no placeholder when a path exists";
    EXPECT_EQ(bound.getVisibilityIndex(), 1);
}

TEST(BoundLabel, BindingsCompleteCallbackRunsOnEveryBinding)
{
    SmallTree tree;
    Label label = volumeLabel();
    int calls = 0;
    varnel::tree::bindIdentity(tree.tree.root.get(), &label);
    // The callback is set after the first binding, so only the later two bindings count: 2 calls.
    label.onBindingsComplete = [&calls] { ++calls; };
    varnel::tree::bindIdentity(tree.tree.root.get(), &label);
    varnel::tree::bindIdentity(tree.tree.root.get(), &label);
    EXPECT_EQ(calls, 2);
}

TEST(BoundLabel, LabelWithTooltipShowsItsTooltip)
{
    varnel::testing::TooltipDisplay page;
    LabelWithTooltip label(page.key(110), PropertyPathList(), "Name", "x", juce::Justification::centred,
                           regularFont(13.0f));
    page.addAndMakeVisible(label);
    // Entering shows the text registered for the key and leaving clears it, which gives the two
    // entries.
    label.mouseEnter(varnel::testing::mouseEventAt(label));
    label.mouseExit(varnel::testing::mouseEventAt(label));
    EXPECT_EQ(page.shown, (std::vector<juce::String>{"knob", ""}));
}

// ---- NamedPanel ----

class NamedPanelTest : public ::testing::Test
{
protected:
    NamedPanelTest()
    {
        // The settings singleton outlives each test. The stored name is removed both before and
        // after, so a rename in one test cannot show up in another.
        page.addAndMakeVisible(input);
        varnel::ApplicationSettings::getInstance()->removeValue(key);
    }
    ~NamedPanelTest() override { varnel::ApplicationSettings::getInstance()->removeValue(key); }

    // The panel's own path is only the relative Name; its position in the tree comes from being
    // placed inside input within page.
    std::unique_ptr<NamedPanel> makePanel(bool editable, varnel::tooltips::TooltipKey key = {})
    {
        auto panel = std::make_unique<NamedPanel>(key, "INPUT 1", editable, PropertyPath(ids::Name), MultiRes());
        input.addAndMakeVisible(*panel);
        panel->setSize(90, 300);
        return panel;
    }

    // The user renames the channel through the label's editor.
    static void rename(NamedPanel& panel, const juce::String& name)
    {
        // Uses showEditor and then hideEditor(false), so the rename arrives as a committed user
        // edit.
        auto& label = *panel.getNameLabel();
        label.showEditor();
        ASSERT_NE(label.getCurrentTextEditor(), nullptr);
        label.getCurrentTextEditor()->setText(name);
        label.hideEditor(false);
    }

    const juce::String key{"ChannelNames.Main.Input1.Name"};
    SmallTree tree;
    Place page{ids::Main};
    Place input{ids::Input1};
};

TEST_F(NamedPanelTest, TheNameLabelTakesTheTooltipAfterThePanels)
{
    varnel::testing::TooltipDisplay display;
    // The name label takes the key after the panel's, so 100 gives 101; noTooltip stays noTooltip
    // instead of becoming a key.
    const auto withKey = makePanel(true, display.key(100));
    EXPECT_EQ(withKey->getNameLabel()->getTooltipKey(), display.key(101));
    const auto withoutKey = makePanel(true, varnel::tooltips::noTooltip);
    EXPECT_EQ(withoutKey->getNameLabel()->getTooltipKey(), varnel::tooltips::noTooltip);
}

TEST_F(NamedPanelTest, TheNameLabelIsSmallCentredAndEditableOnDoubleClickOnly)
{
    const auto panel = makePanel(true);
    auto& label = *panel->getNameLabel();
    EXPECT_EQ(label.getName(), "Panel Name");
    EXPECT_EQ(label.getText(), "INPUT 1");
    EXPECT_EQ(label.getFont().getHeight(), 11.0f);
    EXPECT_EQ(label.getJustificationType().getFlags(), juce::Justification::centred);
    EXPECT_FALSE(label.isEditableOnSingleClick());
    EXPECT_TRUE(label.isEditableOnDoubleClick());
    EXPECT_FALSE(makePanel(false)->getNameLabel()->isEditableOnDoubleClick());

    struct Case
    {
        int height;
        juce::Rectangle<int> expected;
    };
    // The label sits 8 pixels down. Its height fits panel height minus 16, at most 16 and never
    // below 0: 300 gives 16, 30 gives 14 and 10 gives 0.
    for (const auto& c : {Case{300, {0, 8, 90, 16}}, Case{30, {0, 8, 90, 14}}, Case{10, {0, 8, 90, 0}}})
    {
        panel->setSize(90, c.height);
        EXPECT_EQ(label.getBounds(), c.expected) << c.height;
    }
}

TEST_F(NamedPanelTest, RenamingStoresTheNameUnderTheChannelPath)
{
    const auto panel = makePanel(true);
    // The key joins ChannelNames, the Place names Main and Input1, and the panel's Name path.
    EXPECT_EQ(panel->nameSettingsKey(), key);
    rename(*panel, "Vocals");
    EXPECT_EQ(panel->getPanelName(), "Vocals");
    EXPECT_EQ(varnel::ApplicationSettings::getInstance()->getValue(key), "Vocals");
}

TEST_F(NamedPanelTest, ANameThatCannotBeEditedIsNeverStoredNorLoaded)
{
    varnel::ApplicationSettings::getInstance()->setValue(key, "Stored");
    const auto panel = makePanel(false);
    // On a non-editable panel even a notified text change is not stored, and the binding pass
    // after it does not load Stored either.
    panel->getNameLabel()->setText("Changed", juce::sendNotification);
    EXPECT_EQ(varnel::ApplicationSettings::getInstance()->getValue(key), "Stored");
    varnel::tree::bindComponentTree(&page, tree.tree.root.get());
    EXPECT_EQ(panel->getPanelName(), "Changed");
}

TEST_F(NamedPanelTest, ALaterStartShowsTheStoredNameOnceBound)
{
    {
        const auto panel = makePanel(true);
        // The first panel is renamed and then destroyed, so only the stored value links it to the
        // next one.
        rename(*panel, "Guitar");
    }
    const auto panel = makePanel(true);
    EXPECT_EQ(panel->getPanelName(), "INPUT 1") << "not before the binding pass";
    // The stored name is loaded during the binding pass, not at construction.
    varnel::tree::bindComponentTree(&page, tree.tree.root.get());
    EXPECT_EQ(panel->getPanelName(), "Guitar");

    varnel::ApplicationSettings::getInstance()->removeValue(key);
    panel->getNameLabel()->setText("Kept", juce::dontSendNotification);
    varnel::tree::bindComponentTree(&page, tree.tree.root.get());
    EXPECT_EQ(panel->getPanelName(), "Kept") << "a missing key keeps the current text";
}

TEST_F(NamedPanelTest, APanelOutsideAnyPlaceUsesItsPathAlone)
{
    // Outside any Place the key is ChannelNames followed by the path's own segments: three for the
    // full path, and just Name for the relative one.
    NamedPanel panel({}, "AUX", true, PropertyPath({ids::Main, ids::AuxIn, ids::Name}, false), MultiRes());
    EXPECT_EQ(panel.nameSettingsKey(), "ChannelNames.Main.AuxIn.Name");
    NamedPanel relative({}, "AUX", true, PropertyPath(ids::Name), MultiRes());
    EXPECT_EQ(relative.nameSettingsKey(), "ChannelNames.Name");
}

TEST_F(NamedPanelTest, NameChangedCallbackRunsAtOnceAndOnEveryChange)
{
    const auto panel = makePanel(true);
    std::vector<juce::String> names;
    // Setting the callback calls it once with the current name, and each committed rename calls it
    // again.
    panel->setNameChangedCallback([&] { names.push_back(panel->getPanelName()); });
    EXPECT_EQ(names, std::vector<juce::String>{"INPUT 1"});
    rename(*panel, "Keys");
    EXPECT_EQ(names, (std::vector<juce::String>{"INPUT 1", "Keys"}));
}

TEST_F(NamedPanelTest, TheCaptionVariantHasNoName)
{
    varnel::testing::TooltipDisplay display;
    // This constructor takes a caption picture instead of a name, so there is no label, name or
    // settings key, and setting the callback does not fire it.
    NamedPanel panel(display.key(100), MultiRes(), MultiRes{varnel::testing::solidImage(60, 12, juce::Colours::red)});
    EXPECT_EQ(panel.getNameLabel(), nullptr);
    EXPECT_TRUE(panel.getPanelName().isEmpty());
    EXPECT_TRUE(panel.nameSettingsKey().isEmpty());
    bool called = false;
    panel.setNameChangedCallback([&] { called = true; });
    EXPECT_FALSE(called);

    auto* caption = panel.getCaptionPicture();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getTooltipKey(), display.key(101));
    // The caption takes key 101 after the panel's 100, is centred at its logical size and is not
    // opaque.
    EXPECT_EQ(caption->getPlacement(), MultiRes::logicalSizeCentred);
    EXPECT_FALSE(caption->isOpaque());
    panel.setSize(90, 300);
    // At 300 the caption gets the picture's full 12-pixel height at y 8; at 20, only 20 minus 16
    // leaves 4.
    EXPECT_EQ(caption->getBounds(), juce::Rectangle<int>(0, 8, 90, 12));
    panel.setSize(90, 20);
    EXPECT_EQ(caption->getBounds(), juce::Rectangle<int>(0, 8, 90, 4));
}

// ---- Knob ----

Knob::Formatter decibels()
{
    // One decimal for the number and dB as the unit, which the knob shows in place of its caption.
    return [](double v) { return ValueText(juce::String(v, 1), "dB"); };
}

std::unique_ptr<Knob> makeKnob(varnel::tooltips::TooltipKey key = {}, Knob::Formatter formatter = {},
                               Knob::Transform transform = {}, bool withLabels = true)
{
    // Range 0 to 60, swept from -141 to 141 degrees, with Gain as the caption. Passing withLabels
    // false builds it without value and caption labels.
    auto knob = std::make_unique<Knob>(key, PropertyPathList(SmallTree::path(ids::Volume)), MultiRes(), 0.0, 60.0,
                                       27.0f, 2.7f, -141.0f, 141.0f, withLabels, regularFont(15.0f),
                                       std::move(formatter), "Gain", std::move(transform));
    knob->setSize(80, 80);
    return knob;
}

TEST(Knob, FollowsItsLeafBothWays)
{
    SmallTree tree;
    tree.level = 24.0;
    tree.pull();
    const auto knob = makeKnob();
    // Unbound, the knob sits at its minimum and its value label is empty rather than showing 0.
    EXPECT_DOUBLE_EQ(knob->getValue(), 0.0) << "the minimum until bound";
    EXPECT_TRUE(knob->getValueLabel()->getText().isEmpty());

    varnel::tree::bindIdentity(tree.tree.root.get(), knob.get());
    EXPECT_DOUBLE_EQ(knob->getValue(), 24.0);
    EXPECT_EQ(knob->getValueLabel()->getText(), "24");
    EXPECT_TRUE(tree.writes.empty());

    // A user change is recorded once as Volume=33.0, while the label shows the rounded 33.
    knob->setValue(33.0, juce::sendNotificationSync);
    EXPECT_EQ(tree.writes, std::vector<juce::String>{"Volume=33.0"});
    EXPECT_EQ(knob->getValueLabel()->getText(), "33");

    tree.level = 12.0;
    tree.pull();
    EXPECT_DOUBLE_EQ(knob->getValue(), 12.0);
    EXPECT_EQ(knob->getValueLabel()->getText(), "12");
    EXPECT_EQ(tree.writes.size(), 1u) << "a device change is not written back";
}

TEST(Knob, IsAContinuousRotaryDragWithoutTextBox)
{
    const auto knob = makeKnob();
    EXPECT_EQ(knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ(knob->getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_DOUBLE_EQ(knob->getInterval(), 0.0);
    EXPECT_DOUBLE_EQ(knob->getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ(knob->getMaximum(), 60.0);
    // adjustTrackBounds hands the rectangle back unchanged.
    EXPECT_EQ(knob->adjustTrackBounds({1, 2, 3, 4}), juce::Rectangle<int>(1, 2, 3, 4));
}

TEST(Knob, TextWithoutFormatterIsTheRoundedValue)
{
    SmallTree tree;
    const auto knob = makeKnob();
    varnel::tree::bindIdentity(tree.tree.root.get(), knob.get());
    // Halves go to the even neighbour, so 2.5 shows 2 and 3.5 shows 4; 2.49 and 59.51 round to the
    // nearest whole number.
    const std::vector<std::pair<double, const char*>> cases{
        {2.5, "2"}, {3.5, "4"}, {2.49, "2"}, {59.51, "60"}, {0.0, "0"},
    };
    for (const auto& [value, text] : cases)
    {
        tree.level = value;
        tree.pull();
        EXPECT_EQ(knob->getValueLabel()->getText(), text) << value;
    }
}

TEST(Knob, FormatterSetsTheValueAndTheUnit)
{
    SmallTree tree;
    tree.level = 12.5;
    tree.pull();

    const auto withUnit = makeKnob({}, decibels());
    varnel::tree::bindIdentity(tree.tree.root.get(), withUnit.get());
    EXPECT_EQ(withUnit->getValueLabel()->getText(), "12.5");
    EXPECT_EQ(withUnit->getCaptionLabel()->getText(), "dB");

    // A formatter with an empty unit keeps the caption Gain. Doubling 12.5 shows 25.
    const auto withoutUnit = makeKnob({}, [](double v) { return ValueText(juce::String(v * 2.0)); });
    EXPECT_EQ(withoutUnit->getCaptionLabel()->getText(), "Gain");
    varnel::tree::bindIdentity(tree.tree.root.get(), withoutUnit.get());
    EXPECT_EQ(withoutUnit->getValueLabel()->getText(), "25");
    EXPECT_EQ(withoutUnit->getCaptionLabel()->getText(), "Gain") << "an empty unit keeps the caption";
}

TEST(Knob, DisplayTransformShapesTextAndPointer)
{
    SmallTree tree;
    tree.level = 10.0;
    tree.pull();
    // The transform is applied before both the text and the pointer, so a leaf value of 10 is
    // shown as 30.
    const auto knob = makeKnob({}, {}, [](double v) { return v * 3.0; });
    varnel::tree::bindIdentity(tree.tree.root.get(), knob.get());
    EXPECT_EQ(knob->getValueLabel()->getText(), "30");
    EXPECT_FLOAT_EQ(knob->pointerAngle(), 0.0f) << "30 of 0..60 is the middle";
}

TEST(Knob, PointerTurnsFromStartToEndAngle)
{
    SmallTree tree;
    const auto knob = makeKnob();
    varnel::tree::bindIdentity(tree.tree.root.get(), knob.get());
    struct Case
    {
        double value;
        float angle;
    };
    // The pointer maps the value linearly onto the sweep: 15 is a quarter of 0..60, so -141 + 0.25
    // * 282 = -70.5.
    for (const auto& c : {Case{0.0, -141.0f}, Case{30.0, 0.0f}, Case{60.0, 141.0f}, Case{15.0, -70.5f}})
    {
        tree.level = c.value;
        tree.pull();
        EXPECT_NEAR(knob->pointerAngle(), c.angle, 1e-4) << c.value;
    }
}

TEST(Knob, PaintsTheFaceAndAnUprightPointerAtTheMiddle)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    SmallTree tree;
    tree.level = 30.0;
    tree.pull();

    juce::Image face(juce::Image::ARGB, 64, 64, true);
    {
        juce::Graphics g(face);
        g.setColour(juce::Colour(0xFF404040));
        g.fillEllipse(2.0f, 2.0f, 60.0f, 60.0f);
    }
    // A second picture at twice the size goes with the face, for use by the 2x snapshot.
    juce::Image sharpFace = face.rescaled(128, 128);
    Knob knob({}, PropertyPathList(SmallTree::path(ids::Volume)), MultiRes{face, sharpFace}, 0.0, 60.0, 27.0f, 2.7f,
              -141.0f, 141.0f, true, regularFont(15.0f), decibels(), "Gain", {});
    knob.setSize(80, 80);
    varnel::tree::bindIdentity(tree.tree.root.get(), &knob);

    const auto image = snapshot(knob, juce::Colours::black);
    varnel::testing::keepSnapshot(image, "knob-middle");
    varnel::testing::keepSnapshot(snapshot(knob, juce::Colours::black, 2.0f), "knob-middle-x2");
    const auto pointer = varnel::testing::paletteColour(palette::knobIndicator);
    // At value 30 the pointer stands upright, so a point 24 pixels above the centre at 40, 40
    // carries its colour.
    EXPECT_TRUE(varnel::testing::near(image.getPixelAt(40, 40 - 24), pointer, 40)) << "above the centre";
    EXPECT_EQ(image.getPixelAt(14, 40), juce::Colour(0xFF404040)) << "face left of the centre";
    EXPECT_EQ(image.getPixelAt(1, 1), juce::Colours::black) << "face corners keep their transparency";

    tree.level = 0.0;
    tree.pull();
    const auto atMinimum = snapshot(knob, juce::Colours::black);
    varnel::testing::keepSnapshot(atMinimum, "knob-minimum");
    EXPECT_FALSE(varnel::testing::near(atMinimum.getPixelAt(40, 40 - 24), pointer, 40));
    // -141 degrees: the tip lies down and to the left of the centre.
    const float angle = -141.0f * 0.017453292f;
    // At radius 23 the tip comes out near 26, 58: left of and below the centre.
    const int tipX = juce::roundToInt(40.0f + std::sin(angle) * 23.0f);
    const int tipY = juce::roundToInt(40.0f - std::cos(angle) * 23.0f);
    EXPECT_LT(tipX, 40);
    EXPECT_GT(tipY, 40);
    EXPECT_TRUE(varnel::testing::near(atMinimum.getPixelAt(tipX, tipY), pointer, 60));
}

TEST(Knob, LabelsSitInTheMiddleAndBelow)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    const auto knob = makeKnob();
    auto* value = knob->getValueLabel();
    auto* caption = knob->getCaptionLabel();
    ASSERT_NE(value, nullptr);
    ASSERT_NE(caption, nullptr);
    knob->setSize(80, 100);

    const auto border = value->getBorderSize();
    // The value label is as tall as its font height rounded up plus its border. It spans the full
    // width and is centred vertically within 100.
    const int h = border.getTopAndBottom() + static_cast<int>(std::ceil(value->getFont().getHeight()));
    EXPECT_EQ(value->getBounds(), juce::Rectangle<int>(0, (100 - h) / 2, 80, h));
    const int captionHeight =
        caption->getBorderSize().getTopAndBottom() + static_cast<int>(std::ceil(caption->getFont().getHeight()));
    // For this 80 x 100 knob, the caption starts at y 62.
    EXPECT_EQ(caption->getBounds(), juce::Rectangle<int>(0, 62, 80, captionHeight));

    EXPECT_EQ(caption->getText(), "Gain");
    EXPECT_EQ(caption->findColour(juce::Label::textColourId), varnel::testing::paletteColour(palette::knobUnitText));
    EXPECT_EQ(value->findColour(juce::Label::textColourId), varnel::testing::paletteColour(palette::standardText));
    EXPECT_EQ(caption->getFont().getHeight(), 13.0f);
    EXPECT_EQ(value->getFont().getHeight(), 15.0f);
    bool clicks = true, childClicks = true;
    // The value label lies over the knob but does not take clicks, so drags reach the knob beneath
    // it.
    value->getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks) << "drags reach the knob";

    // With withLabels false both labels are null, and resizing must not reach for them.
    const auto bare = makeKnob({}, {}, {}, false);
    EXPECT_EQ(bare->getValueLabel(), nullptr);
    EXPECT_EQ(bare->getCaptionLabel(), nullptr);
    bare->setSize(50, 50); // lays out nothing
}

TEST(Knob, UnboundKnobNeverUpdatesItsLabels)
{
    const auto knob = makeKnob();
    juce::Value stray(juce::var(5.0));
    // A refresh from a value the knob was never bound to leaves its label empty.
    knob->refresh(stray);
    EXPECT_TRUE(knob->getValueLabel()->getText().isEmpty());
}

TEST(Knob, ShowsItsTooltip)
{
    varnel::testing::TooltipDisplay page;
    const auto knob = makeKnob(page.key(110));
    page.addAndMakeVisible(*knob);
    knob->mouseEnter(varnel::testing::mouseEventAt(*knob));
    knob->mouseExit(varnel::testing::mouseEventAt(*knob));
    EXPECT_EQ(page.shown, (std::vector<juce::String>{"knob", ""}));
}

// ---- HackyKnob ----

std::unique_ptr<HackyKnob> makeHackyKnob(bool decoupled)
{
    // Built with withLabels false, yet the next test expects both labels to exist.
    auto knob = std::make_unique<HackyKnob>(varnel::tooltips::noTooltip, PropertyPathList(SmallTree::path(ids::Volume)),
                                            MultiRes(), 0.0, 60.0, 27.0f, 2.7f, -141.0f, 141.0f, false,
                                            regularFont(15.0f), decibels(), "Gain", Knob::Transform());
    // decoupled selects the behaviour under test: coupled acts as a plain Knob, while decoupled
    // keeps its own value and drops device values while the user is busy.
    knob->decoupled = decoupled;
    return knob;
}

TEST(HackyKnob, AlwaysHasItsLabels)
{
    const auto knob = makeHackyKnob(false);
    EXPECT_NE(knob->getValueLabel(), nullptr);
    EXPECT_NE(knob->getCaptionLabel(), nullptr);
    // Nothing has started a drag yet, so the busy state and its timer are both off.
    EXPECT_FALSE(knob->isUserBusy());
    EXPECT_FALSE(knob->isTimerRunning());
}

TEST(HackyKnob, CoupledBehavesAsAKnob)
{
    SmallTree tree;
    tree.level = 6.0;
    tree.pull();
    const auto knob = makeHackyKnob(false);
    varnel::tree::bindIdentity(tree.tree.root.get(), knob.get());
    EXPECT_DOUBLE_EQ(knob->getValue(), 6.0);
    EXPECT_EQ(knob->getValueLabel()->getText(), "6.0");
    knob->setValue(7.0, juce::sendNotificationSync);
    EXPECT_EQ(tree.writes, std::vector<juce::String>{"Volume=7.0"}) << "the user's change is written";

    knob->sliderDragStarted(knob.get());
    tree.level = 9.0;
    tree.pull();
    EXPECT_DOUBLE_EQ(knob->getValue(), 9.0) << "no busy rule when coupled";
    EXPECT_EQ(knob->getValueLabel()->getText(), "9.0");
}

TEST(HackyKnob, DecoupledIgnoresDeviceValuesWhileTheUserIsBusy)
{
    SmallTree tree;
    tree.level = 6.0;
    tree.pull();
    const auto knob = makeHackyKnob(true);
    varnel::tree::bindIdentity(tree.tree.root.get(), knob.get());
    // Decoupled, the knob's Value is separate from the leaf's, so the leaf only changes when the
    // knob writes it.
    EXPECT_FALSE(knob->getValueObject().refersToSameSourceAs(tree.leaf(ids::Volume).getValue()));
    EXPECT_DOUBLE_EQ(knob->getValue(), 6.0);
    EXPECT_EQ(knob->getValueLabel()->getText(), "6.0");

    // The user drags: the knob writes the leaf itself.
    knob->sliderDragStarted(knob.get());
    knob->setValue(20.0, juce::sendNotificationSync);
    EXPECT_EQ(tree.writes.back(), "Volume=20.0");
    EXPECT_EQ(knob->getValueLabel()->getText(), "20.0");

    // A device value that arrives during the drag is dropped.
    tree.level = 7.0;
    tree.pull();
    EXPECT_DOUBLE_EQ(knob->getValue(), 20.0);

    // Released: still dropped until the 200 ms have passed.
    knob->sliderDragEnded(knob.get());
    // Releasing starts a 200 ms timer, and until it fires, device values such as 8 are still
    // dropped.
    EXPECT_TRUE(knob->isTimerRunning());
    EXPECT_EQ(knob->getTimerInterval(), 200);
    tree.level = 8.0;
    tree.pull();
    EXPECT_DOUBLE_EQ(knob->getValue(), 20.0);
    EXPECT_EQ(knob->getValueLabel()->getText(), "20.0");

    // Pumping lets the timer fire and end the busy state; only after that does 9 get through.
    varnel::testing::pumpUntil([&] { return !knob->isUserBusy(); });
    EXPECT_FALSE(knob->isTimerRunning());
    EXPECT_FALSE(knob->isUserBusy());
    tree.level = 9.0;
    tree.pull();
    EXPECT_DOUBLE_EQ(knob->getValue(), 9.0);
    EXPECT_EQ(knob->getValueLabel()->getText(), "9.0");
}

TEST(HackyKnob, DecoupledWritesOnlyTheUsersChanges)
{
    SmallTree tree;
    tree.level = 6.0;
    tree.pull();
    const auto knob = makeHackyKnob(true);
    varnel::tree::bindIdentity(tree.tree.root.get(), knob.get());
    // 70 lies outside 0..60 and 12.5 arrives last, so the knob ends at 12.5. Queued messages are
    // delivered after each pull, so any write they post would show up.
    for (const double shown : {9.0, 70.0, 12.5})
    {
        tree.level = shown; // the device's values, one inside the range
        tree.pull();
        varnel::testing::deliverQueuedMessages();
    }
    EXPECT_DOUBLE_EQ(knob->getValue(), 12.5);
    EXPECT_TRUE(tree.writes.empty()) << "the device's own values are not written back";

    // A user change made after that is written exactly once.
    knob->setValue(30.0, juce::sendNotificationSync);
    varnel::testing::deliverQueuedMessages();
    EXPECT_EQ(tree.writes, std::vector<juce::String>{"Volume=30.0"});
}

TEST(HackyKnob, BusyEndsAboutTwoHundredMillisecondsAfterTheRelease)
{
    const auto knob = makeHackyKnob(true);
    knob->sliderDragStarted(knob.get());
    // The time is read just before the release, so the measured gap covers the whole settling time
    // of at least 200 ms.
    const auto released = juce::Time::getMillisecondCounter();
    knob->sliderDragEnded(knob.get());
    EXPECT_TRUE(knob->isUserBusy());
    varnel::testing::pumpUntil([&] { return !knob->isUserBusy(); });
    EXPECT_FALSE(knob->isUserBusy());
    EXPECT_GE(juce::Time::getMillisecondCounter() - released, 200u);
}

TEST(HackyKnob, ANewDragStaysBusyPastThePreviousReleasesSettlingTime)
{
    const auto knob = makeHackyKnob(true);
    knob->sliderDragStarted(knob.get());
    knob->sliderDragEnded(knob.get());
    // The first release's timer is still running when the knob is grabbed again; when it fires
    // after 200 ms, the new drag must keep the knob busy.
    knob->sliderDragStarted(knob.get()); // grabbed again at once
    // Past the 200 ms a release keeps the knob busy: the new drag must still hold it.
    varnel::testing::pumpFor(300);
    EXPECT_TRUE(knob->isUserBusy()) << "still dragging";
}
} // namespace
