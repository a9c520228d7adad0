/*
 * Checks the toolkit's button widgets against a small property tree: image buttons, the capsule
 * switch, circle radio buttons, styled text, toggle and bitfield buttons, and the colour button.
 * Most behaviour tests build a SmallTree, bind a button to its root with bindIdentity, click it
 * through the framework's queued click path, and then compare the toggle state with the writes the
 * tree recorded. Changing the tree's flag, number or colour and calling pull stands for a change
 * on the device: the button must show it and must not write it back. Drawing tests render a
 * snapshot over a known background and compare chosen pixels with palette colours, allowing a
 * small tolerance where edges are antialiased.
 */
#include "WidgetTestSupport.h"
#include "support/MessageLoop.h"

#include "app/toolkit/Button.h"
#include "app/toolkit/CapsuleToggleButton.h"
#include "app/toolkit/CircleRadioButton.h"
#include "app/toolkit/ColorButton.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/ToggleTextButtons.h"
#include "device/pello/PelloApiV1.h"

#include <algorithm>
#include <optional>

namespace
{
using namespace varnel::component;
namespace ids = varnel::tree::ids;
namespace palette = varnel::palette;
using varnel::ref::PropertyPathList;
using varnel::testing::near;
using varnel::testing::paletteColour;
using varnel::testing::SmallTree;
using varnel::testing::snapshot;
using varnel::testing::solidImage;

// A user click: the framework's click path, delivered by the message loop with all it queues.
void click(juce::Button& button)
{
    // triggerClick only posts the click to the message queue, so toggle state and tree writes
    // change only once the queued messages are delivered on the next line.
    button.triggerClick();
    ASSERT_TRUE(varnel::testing::deliverQueuedMessages());
}

// Turns the path SmallTree gives for a named leaf into the path list every bound button is built
// with.
PropertyPathList pathOf(const juce::Identifier& name)
{
    return PropertyPathList(SmallTree::path(name));
}

// Text colour ids in the order normal, down, hover, on. Only the normal entry is set, and the
// text-colour cases below show that transparent entries fall back to it, so the text keeps one
// colour in every state.
const std::array<palette::ColourId, 4> plainText{palette::standardText, palette::transparent, palette::transparent,
                                                 palette::transparent};

// The default image is always red, and pressed, hover and active are green, blue and yellow when
// asked for. An image not asked for is left default-constructed, so a single sampled pixel tells
// which image was drawn.
ButtonImageSet colouredImages(bool pressed, bool hover, bool active)
{
    ButtonImageSet set;
    set.defaultImage = MultiRes{solidImage(30, 20, juce::Colours::red)};
    if (pressed)
        set.pressed = MultiRes{solidImage(30, 20, juce::Colours::green)};
    if (hover)
        set.hover = MultiRes{solidImage(30, 20, juce::Colours::blue)};
    if (active)
        set.active = MultiRes{solidImage(30, 20, juce::Colours::yellow)};
    return set;
}

// Builds a 30x20 image button bound to the Mute leaf. Its size matches the images, so the drawing
// tests start with no stretching.
std::unique_ptr<Button> imageButton(bool inverted, ButtonImageSet images = colouredImages(true, true, true),
                                    std::array<palette::ColourId, 4> colours = plainText, const juce::String& text = {},
                                    int inset = 0, varnel::tooltips::TooltipKey key = {})
{
    // The fourth argument makes the button toggleable; the unbound test below shows that false
    // gives a button that is neither toggleable nor toggled by clicks.
    auto button = std::make_unique<Button>(key, pathOf(ids::Mute), std::move(images), true, inverted, text, colours,
                                           regularFont(12.0f), inset);
    button->setSize(30, 20);
    return button;
}

// ---- image button ----

TEST(ImageButton, FollowsAndWritesItsBooleanLeaf)
{
    // leaf is the flag before the click, shown is the toggle state expected for it, and written is
    // the single write a click must produce.
    struct Case
    {
        bool inverted;
        bool leaf;
        bool shown;
        const char* written;
    };
    // An inverted button is on when the leaf is false. Take inverted with leaf true: it shows off,
    // and a click turns it on and writes Mute=0.
    for (const auto& c : {Case{false, false, false, "Mute=1"}, Case{false, true, true, "Mute=0"},
                          Case{true, true, false, "Mute=0"}, Case{true, false, true, "Mute=1"}})
    {
        SCOPED_TRACE(juce::String(c.inverted ? "inverted, " : "plain, ") + (c.leaf ? "leaf true" : "leaf false"));
        SmallTree tree;
        tree.flag = c.leaf;
        // pull makes the tree take up the flag set above, as it would after a read from the
        // device.
        tree.pull();
        const auto button = imageButton(c.inverted);
        int clicks = 0;
        button->onClick = [&clicks] { ++clicks; };
        // Binding shows the leaf's value at once, and that must not count as a click.
        varnel::tree::bindIdentity(tree.tree.root.get(), button.get());
        EXPECT_EQ(button->getToggleState(), c.shown);
        EXPECT_EQ(clicks, 0) << "showing the leaf is no click";

        click(*button);
        EXPECT_EQ(button->getToggleState(), !c.shown);
        EXPECT_EQ(tree.writes, std::vector<juce::String>{c.written});
        EXPECT_EQ(tree.flag, !c.leaf);

        // Restoring the old value from the device side must undo the click's toggle without
        // producing a second write.
        tree.flag = c.leaf; // changed on the hardware
        tree.pull();
        EXPECT_EQ(button->getToggleState(), c.shown);
        EXPECT_EQ(tree.writes.size(), 1u) << "a device change is not written back";
        EXPECT_EQ(clicks, 1);
    }
}

TEST(ImageButton, UnboundStillTogglesButWritesNothing)
{
    SmallTree tree;
    // An empty path, no images and no text: the click still toggles, but with no leaf there is
    // nothing to write.
    auto button = std::make_unique<Button>(varnel::tooltips::noTooltip, PropertyPathList(), ButtonImageSet{}, true,
                                           false, "", plainText, regularFont(12.0f), 0);
    click(*button);
    EXPECT_TRUE(button->getToggleState());
    EXPECT_TRUE(tree.writes.empty());

    auto plain = std::make_unique<Button>(varnel::tooltips::noTooltip, pathOf(ids::Mute), ButtonImageSet{}, false,
                                          false, "", plainText, regularFont(12.0f), 0);
    EXPECT_FALSE(plain->isToggleable());
    EXPECT_FALSE(plain->getClickingTogglesState());
}

TEST(ImageButton, ChoosesTheImageByState)
{
    // Indexes the expected array built in the loop, in the same order as the addresses stored
    // there.
    enum Shown
    {
        defaultImage,
        pressed,
        hover,
        active
    };
    struct Case
    {
        bool hasPressed, hasHover, hasActive;
        bool on, highlighted, down;
        Shown shown;
    };
    // Rules the cases pin down: down shows pressed when that image exists; on shows active even
    // while highlighted; on without an active image falls back to pressed, then to hover if
    // highlighted, then to default; highlighted alone shows hover when it exists.
    const std::vector<Case> cases{
        {true, true, true, false, false, false, defaultImage},  {true, true, true, false, true, false, hover},
        {true, true, true, false, true, true, pressed},         {true, true, true, true, false, false, active},
        {true, true, true, true, true, false, active},          {true, true, true, true, false, true, pressed},
        {true, true, false, true, false, false, pressed}, // on without an active image
        {false, true, false, true, false, false, defaultImage}, {false, true, false, true, true, false, hover},
        {false, false, false, false, true, true, defaultImage}, {false, true, true, false, true, true, hover},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String("pressed/hover/active images ") + (c.hasPressed ? "y" : "n")
                     + (c.hasHover ? "y" : "n") + (c.hasActive ? "y" : "n") + ", on " + (c.on ? "y" : "n")
                     + ", highlighted " + (c.highlighted ? "y" : "n") + ", down " + (c.down ? "y" : "n"));
        const auto button = imageButton(false, colouredImages(c.hasPressed, c.hasHover, c.hasActive));
        button->setToggleState(c.on, juce::dontSendNotification);
        const auto& images = button->getImages();
        // The check compares addresses rather than pixels, so it proves which stored image is
        // returned; two empty images would look alike.
        const MultiRes* expected[] = {&images.defaultImage, &images.pressed, &images.hover, &images.active};
        EXPECT_EQ(&button->imageFor(c.highlighted, c.down), expected[c.shown]);
    }
}

TEST(ImageButton, DrawsTheChosenImageStretchedOverItsBounds)
{
    const auto button = imageButton(false);
    // The images stay 30x20 while the button grows to 60x24, so a red bottom-right pixel at (59,
    // 23) shows the image is stretched over the whole bounds.
    button->setSize(60, 24);
    EXPECT_TRUE(near(snapshot(*button).getPixelAt(59, 23), juce::Colours::red, 4));
    button->setToggleState(true, juce::dontSendNotification);
    EXPECT_TRUE(near(snapshot(*button).getPixelAt(0, 0), juce::Colours::yellow, 4));
    // At scale 1.25 the snapshot is 75x30, since 60 * 1.25 = 75 and 24 * 1.25 = 30, so (74, 29) is
    // its last pixel and is still yellow.
    EXPECT_TRUE(near(snapshot(*button, juce::Colours::black, 1.25f).getPixelAt(74, 29), juce::Colours::yellow, 4));
}

TEST(ImageButton, ChoosesTheTextColourByState)
{
    constexpr auto none = palette::transparent;
    struct Case
    {
        // A transparent entry counts as not set for that state.
        std::array<palette::ColourId, 4> ids; // normal, down, hover, on
        bool on, highlighted, down;
        palette::ColourId expected;
    };
    // Rules the cases pin down: down uses the down id and outranks on and hover; on uses the on id
    // even when highlighted; on without its own id uses the down id, or the hover id when
    // highlighted and down is unset; an entry left unset falls back to the normal id.
    const std::vector<Case> cases{
        {{palette::standardText, none, none, none}, false, false, false, palette::standardText},
        {{palette::standardText, none, none, none}, false, true, false, palette::standardText},
        {{palette::standardText, none, none, none}, false, true, true, palette::standardText},
        {{palette::standardText, none, none, none}, true, true, true, palette::standardText},
        {{palette::standardText, palette::greenAccent, palette::blueAccent, palette::orangeAccent},
         false,
         false,
         false,
         palette::standardText},
        {{palette::standardText, palette::greenAccent, palette::blueAccent, palette::orangeAccent},
         false,
         true,
         false,
         palette::blueAccent},
        {{palette::standardText, palette::greenAccent, palette::blueAccent, palette::orangeAccent},
         false,
         true,
         true,
         palette::greenAccent},
        {{palette::standardText, palette::greenAccent, palette::blueAccent, palette::orangeAccent},
         true,
         true,
         false,
         palette::orangeAccent},
        {{palette::standardText, palette::greenAccent, palette::blueAccent, palette::orangeAccent},
         true,
         false,
         true,
         palette::greenAccent},
        {{palette::standardText, palette::greenAccent, palette::blueAccent, none},
         true,
         false,
         false,
         palette::greenAccent}, // on without its own id: the down one
        {{palette::standardText, none, palette::blueAccent, none}, true, true, false, palette::blueAccent},
    };
    for (const auto& c : cases)
    {
        // The ids are shown in hex in the trace so a failing case can be identified.
        auto hex = [](palette::ColourId id) { return juce::String::toHexString(static_cast<int>(id)); };
        SCOPED_TRACE(hex(c.ids[0]) + " " + hex(c.ids[1]) + " " + hex(c.ids[2]) + " " + hex(c.ids[3])
                     + (c.on ? " on" : "") + (c.highlighted ? " highlighted" : "") + (c.down ? " down" : ""));
        const auto button = imageButton(false, colouredImages(true, true, true), c.ids, "MUTE");
        button->setToggleState(c.on, juce::dontSendNotification);
        EXPECT_EQ(button->textColourIdFor(c.highlighted, c.down), c.expected);
    }
}

// A click on a disabled button does nothing: the button shows it, image and text at half
// strength, and in full again once enabled.
TEST(ImageButton, DisabledItIsDrawnAtHalfStrength)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    // The face is kept darker than the text so that the brightest pixel in the snapshot is always
    // text.
    const juce::Colour face(120, 0, 0); // darker than the text
    ButtonImageSet images;
    images.defaultImage = MultiRes{solidImage(100, 30, face)};
    auto button = imageButton(false, images, plainText, "MUTE");
    button->setSize(100, 30);
    // Brightness is taken as the maximum over every pixel, which for these snapshots is the text.
    const auto brightest = [](const juce::Image& image) {
        float brightness = 0.0f;
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                brightness = std::max(brightness, image.getPixelAt(x, y).getBrightness());
        return brightness;
    };
    const auto enabled = snapshot(*button, juce::Colours::black);
    EXPECT_TRUE(near(enabled.getPixelAt(1, 1), face, 4));
    EXPECT_GT(brightest(enabled), 0.9f) << "the text in full";

    button->setEnabled(false);
    const auto disabled = snapshot(*button, juce::Colours::black);
    varnel::testing::keepSnapshot(disabled, "image-button-disabled");
    // A red of 120 drawn at half strength over black gives about 60, within a tolerance of 4.
    EXPECT_TRUE(near(disabled.getPixelAt(1, 1), juce::Colour(60, 0, 0), 4)) << "half of the face over black";
    EXPECT_NEAR(brightest(disabled), 0.5f, 0.05f) << "the text at half strength";

    button->setEnabled(true);
    // Enabling the button again must give the same pixels as the snapshot taken before it was
    // disabled.
    EXPECT_EQ(varnel::testing::firstDifference(snapshot(*button, juce::Colours::black), enabled), "");
}

TEST(ImageButton, DrawsItsTextCentredOrFromTheInset)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    ButtonImageSet dark;
    dark.defaultImage = MultiRes{solidImage(100, 30, juce::Colours::black)};
    // Returns the span of columns holding any pixel brighter than 0.5. Over a black face only the
    // text is that bright, and the range stays empty when no column qualifies.
    auto textColumns = [](const juce::Image& image) {
        juce::Range<int> columns;
        bool found = false;
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt(x, y).getBrightness() > 0.5f)
                {
                    // The first hit starts a fresh range: a union with the default range, which
                    // begins at zero, would stretch the span back to column 0.
                    columns = found ? columns.getUnionWith(juce::Range<int>(x, x + 1)) : juce::Range<int>(x, x + 1);
                    found = true;
                }
        return columns;
    };

    auto centred = imageButton(false, dark, plainText, "MUTE", 0);
    centred->setSize(100, 30);
    const auto centredImage = snapshot(*centred);
    varnel::testing::keepSnapshot(centredImage, "image-button-centred");
    const auto middle = textColumns(centredImage);
    // On a 100-wide button the midpoint of the text's columns must lie within 3 of column 50.
    EXPECT_NEAR((middle.getStart() + middle.getEnd()) / 2, 50, 3);

    auto inset = imageButton(false, dark, plainText, "MUTE", 30);
    inset->setSize(100, 30);
    const auto left = textColumns(snapshot(*inset));
    // With an inset of 30 the text starts at column 30 or later, and no more than three columns
    // after it.
    EXPECT_GE(left.getStart(), 30);
    EXPECT_LE(left.getStart(), 33);

    auto beyond = imageButton(false, dark, plainText, "MUTE", 500);
    beyond->setSize(100, 30);
    EXPECT_TRUE(textColumns(snapshot(*beyond)).isEmpty()) << "an inset beyond the width leaves no room";
}

TEST(ImageButton, PlaceCentredAndTooltip)
{
    varnel::testing::TooltipDisplay page;
    ButtonImageSet images;
    // The first entry is an empty image and the second is 48x32; the placement below expects a
    // 24x16 button, which is half of 48x32.
    images.defaultImage = MultiRes{juce::Image(), solidImage(48, 32, juce::Colours::red)};
    const auto button = imageButton(false, images, plainText, {}, 0, page.key(120));
    button->placeCentred({100, 50, 40, 40});
    // Centred in the 40x40 area at (100, 50): x = 100 + (40 - 24) / 2 = 108 and y = 50 + (40 - 16)
    // / 2 = 62.
    EXPECT_EQ(button->getBounds(), juce::Rectangle<int>(108, 62, 24, 16));

    page.addAndMakeVisible(*button);
    button->mouseEnter(varnel::testing::mouseEventAt(*button));
    button->mouseExit(varnel::testing::mouseEventAt(*button));
    // Entering shows the tooltip text for the key, and leaving clears it with an empty text.
    EXPECT_EQ(page.shown, (std::vector<juce::String>{"button", ""}));
}

// ---- capsule switch ----

TEST(CapsuleToggleButton, FollowsAndWritesItsBooleanLeaf)
{
    SmallTree tree;
    CapsuleToggleButton button(pathOf(ids::Mute));
    varnel::tree::bindIdentity(tree.tree.root.get(), &button);
    EXPECT_FALSE(button.getToggleState());
    click(button);
    EXPECT_TRUE(button.getToggleState());
    EXPECT_EQ(tree.writes, std::vector<juce::String>{"Mute=1"});
    tree.flag = false;
    tree.pull();
    EXPECT_FALSE(button.getToggleState());
    // Setting the flag back from the device side changes the switch without a second write.
    EXPECT_EQ(tree.writes.size(), 1u);
}

TEST(CapsuleToggleButton, DrawsTheKnobAtTheEndOfItsState)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    CapsuleToggleButton button{PropertyPathList()};
    button.setSize(40, 20);
    // A background unlike any palette colour shows where the switch leaves its area unpainted.
    const auto background = juce::Colour(0xFF102030);

    const auto off = snapshot(button, background);
    varnel::testing::keepSnapshot(off, "capsule-off");
    // On a 40x20 switch, (10, 10) is the middle of the left half, where the knob sits when the
    // switch is off.
    EXPECT_EQ(off.getPixelAt(10, 10), paletteColour(palette::capsuleKnob)) << "knob at the left end";
    // When off, the track is only outlined, so the right half shows the background colour.
    EXPECT_EQ(off.getPixelAt(30, 10), background) << "an outline only";
    // (20, 0) is on the top edge of the outline; a tolerance of 8 allows for antialiasing.
    EXPECT_TRUE(near(off.getPixelAt(20, 0), paletteColour(palette::capsuleTrackOutlineOff), 8)) << "the outline";

    button.setToggleState(true, juce::dontSendNotification);
    const auto on = snapshot(button, background);
    varnel::testing::keepSnapshot(on, "capsule-on");
    EXPECT_EQ(on.getPixelAt(30, 10), paletteColour(palette::capsuleKnob)) << "knob at the right end";
    // When on, the knob moves right and the track is filled, so (8, 10), left of the knob, has the
    // on-track colour.
    EXPECT_EQ(on.getPixelAt(8, 10), paletteColour(palette::capsuleTrackOn)) << "filled";
}

// ---- radio buttons ----

TEST(CircleRadioButton, SelectsTheValueOfItsGroupAndNeverDeselects)
{
    SmallTree tree;
    // The leaf holds 2, so after binding only the button whose select value is 2 is on.
    tree.number = 2;
    tree.pull();
    CircleRadioButton one(pathOf(ids::Source), 1);
    CircleRadioButton two(pathOf(ids::Source), 2);
    EXPECT_TRUE(one.getClickingTogglesState());
    for (auto* button : {&one, &two})
        varnel::tree::bindIdentity(tree.tree.root.get(), button);
    EXPECT_FALSE(one.getToggleState());
    EXPECT_TRUE(two.getToggleState());

    // Clicking the button that is already selected leaves it on and writes nothing; the only write
    // seen later comes from the other button.
    click(two);
    EXPECT_TRUE(two.getToggleState()) << "clicking the selected button keeps it selected";
    EXPECT_EQ(tree.leaf(ids::Source).getValue().getValue(), juce::var(2));
    EXPECT_EQ(tree.number, 2);

    click(one);
    EXPECT_TRUE(one.getToggleState());
    EXPECT_FALSE(two.getToggleState()) << "the other one hears the leaf";
    EXPECT_EQ(tree.writes, std::vector<juce::String>{"Source=1"});

    // A value that no button selects turns both off.
    tree.number = 5;
    tree.pull();
    EXPECT_FALSE(one.getToggleState());
    EXPECT_FALSE(two.getToggleState());
}

TEST(CircleRadioButton, EnumeratorsSelectTheirNumericValue)
{
    using VRN::Pello::APIv1::CustomButtonShortPress;
    SmallTree tree;
    EnumCircleRadioButton<CustomButtonShortPress> dim(pathOf(ids::Source), CustomButtonShortPress::DimOutputs);
    // The select value is the enumerator's numeric value, and a click writes that same number to
    // the leaf.
    EXPECT_EQ(dim.getSelectValue(), 8);
    varnel::tree::bindIdentity(tree.tree.root.get(), &dim);
    click(dim);
    EXPECT_EQ(tree.number, 8);
}

TEST(CircleRadioButton, DrawsADotOnlyWhenSelected)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    CircleRadioButton button(PropertyPathList(), 1);
    button.setSize(26, 26);
    const auto background = juce::Colour(0xFF102030);
    const auto unselected = snapshot(button, background);
    // The centre of the 26x26 button shows the background when it is not selected, because only
    // the ring is drawn.
    EXPECT_EQ(unselected.getPixelAt(13, 13), background);
    // (13, 4) lies on the ring; the wide tolerance of 30 allows for antialiasing of a thin stroke.
    EXPECT_TRUE(near(unselected.getPixelAt(13, 4), paletteColour(palette::radioRing), 30)) << "the ring";

    button.setToggleState(true, juce::dontSendNotification);
    const auto selected = snapshot(button, background);
    varnel::testing::keepSnapshot(selected, "radio-selected");
    EXPECT_EQ(selected.getPixelAt(13, 13), paletteColour(palette::radioDot));
}

// ---- text buttons ----

TEST(VarnelTextButton, StylesTakeTheirColoursFromThePalette)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    // The colours the constructor starts with: black fill and white outline and text, which remain
    // wherever a style sets nothing.
    const juce::Colour black(0xFF000000), white(0xFFFFFFFF);
    using Row = std::array<std::optional<palette::ColourId>, 4>; // normal, highlighted, down, on
    constexpr std::nullopt_t unset = std::nullopt;               // the constructor default stays
    using Style = VarnelTextButton::Style;
    struct Case
    {
        Style style;
        Row fill, outline, text;
    };
    const std::vector<Case> cases{
        {Style::standard,
         {palette::controlFill, palette::controlFillHighlighted, palette::controlFillDown, unset},
         {palette::panelFrame, palette::panelFrame, palette::greenAccent, unset},
         {palette::standardText, palette::greenAccent, palette::greenAccent, unset}},
        {Style::back,
         {palette::darkButtonFill, palette::darkButtonFillHighlighted, palette::darkButtonFillDown, unset},
         {palette::greenAccent, palette::greenAccent, palette::greenAccent, unset},
         {palette::greenAccent, palette::greenAccent, palette::greenAccent, unset}},
        {Style::secondary,
         {palette::darkButtonFill, palette::darkButtonFillHighlighted, palette::darkButtonFillDown, unset},
         {palette::standardText, palette::standardText, palette::standardText, unset},
         {palette::standardText, palette::standardText, palette::standardText, unset}},
        {Style::busy,
         {palette::fillerPanelBackground, palette::fillerPanelBackground, palette::fillerPanelBackground, unset},
         {palette::panelBackground, palette::panelBackground, palette::panelBackground, unset},
         {palette::panelBackground, palette::panelBackground, palette::panelBackground, unset}},
        {Style::toggle,
         {palette::controlFill, palette::controlFillHighlighted, palette::controlFillDown,
          palette::controlFillHighlighted},
         {palette::panelFrame, palette::panelFrame, palette::blueAccent, palette::blueAccent},
         {palette::standardText, palette::blueAccent, palette::blueAccent, palette::blueAccent}},
        {static_cast<Style>(7), {}, {}, {}},
        {static_cast<Style>(-1), {}, {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.style));
        VarnelTextButton button(c.style, "OK", regularFont(13.0f));
        const auto& colours = button.buttonColours();
        for (std::size_t i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(colours.fill[i], c.fill[i] ? paletteColour(*c.fill[i]) : black);
            EXPECT_EQ(colours.outline[i], c.outline[i] ? paletteColour(*c.outline[i]) : white);
            EXPECT_EQ(colours.text[i], c.text[i] ? paletteColour(*c.text[i]) : white);
        }
        // The corner size is 3 in every case, whatever the style.
        EXPECT_EQ(colours.cornerSize, 3.0f);
    }
}

TEST(VarnelTextButton, StyleOneDimsTheHighlightedFill)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    VarnelTextButton button(VarnelTextButton::Style::action, "Next", regularFont(13.0f));
    const auto& colours = button.buttonColours();
    EXPECT_EQ(colours.fill[0], paletteColour(palette::greenAccent));
    // The action style's highlighted fill is the green accent at alpha 204, which is 0.8 of full
    // opacity.
    EXPECT_EQ(colours.fill[1], paletteColour(palette::greenAccent).withAlpha(static_cast<juce::uint8>(204)));
    EXPECT_EQ(colours.fill[2], paletteColour(palette::greenButtonFillDown));
    EXPECT_EQ(colours.outline[1], paletteColour(palette::transparent));
    EXPECT_EQ(colours.text[2], paletteColour(palette::textOnGreen));
}

TEST(VarnelTextButton, ARestyleKeepsTheEntriesTheNewStyleLeavesAlone)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    VarnelTextButton button(VarnelTextButton::Style::toggle, "Link", regularFont(13.0f));
    // The standard style sets no on entry, so the on fill left by the toggle style survives the
    // restyle, while the other entries take the standard values.
    button.applyStyle(VarnelTextButton::Style::standard);
    EXPECT_EQ(button.buttonColours().fill[3], paletteColour(palette::controlFillHighlighted))
        << "the toggle style's on fill stays";
    EXPECT_EQ(button.buttonColours().fill[0], paletteColour(palette::controlFill));
    EXPECT_EQ(button.buttonColours().outline[2], paletteColour(palette::greenAccent));
}

TEST(VarnelTextButton, HoldsItsTextAndFontForTheLookAndFeel)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    VarnelTextButton button(VarnelTextButton::Style::standard, "Update firmware", regularFont(17.0f));
    // The label is kept as the button text, and the component name stays empty.
    EXPECT_TRUE(button.getName().isEmpty());
    EXPECT_EQ(button.getButtonText(), "Update firmware");
    ASSERT_NE(button.ownFont(), nullptr);
    // The look-and-feel uses the button's own 17-point font rather than a size derived from the
    // button height of 30.
    EXPECT_EQ(lookAndFeel.lookAndFeel.getTextButtonFont(button, 30).getHeight(), 17.0f);

    TextButton plain("x");
    EXPECT_EQ(plain.ownFont(), nullptr);
    // A button with no font of its own gets the look-and-feel's 12-point font.
    EXPECT_EQ(lookAndFeel.lookAndFeel.getTextButtonFont(plain, 20).getHeight(), 12.0f) << "the look-and-feel's own";
    auto font = regularFont(9.0f);
    plain.setFont(font);
    font.setHeight(30.0f);
    // setFont keeps a copy, so changing the local font afterwards leaves the button's font at 9.
    EXPECT_EQ(plain.ownFont()->getHeight(), 9.0f) << "a copy is kept";

    button.setSize(160, 30);
    varnel::testing::keepSnapshot(snapshot(button, paletteColour(palette::windowBackground)), "text-button-style0");
    VarnelTextButton next(VarnelTextButton::Style::action, "Next", regularFont(15.0f));
    next.setSize(100, 30);
    varnel::testing::keepSnapshot(snapshot(next, paletteColour(palette::windowBackground)), "text-button-style1");
}

TEST(VarnelToggleButton, FollowsAndWritesItsBooleanLeaf)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    SmallTree tree;
    VarnelToggleButton button(pathOf(ids::Mute), VarnelTextButton::Style::toggle, "MUTE", regularFont(13.0f));
    EXPECT_TRUE(button.isToggleable());
    EXPECT_TRUE(button.getClickingTogglesState());
    // The toggle button gets the green accent as its on colour when it is constructed.
    EXPECT_EQ(button.findColour(juce::TextButton::buttonOnColourId), paletteColour(palette::greenAccent));
    varnel::tree::bindIdentity(tree.tree.root.get(), &button);

    click(button);
    EXPECT_TRUE(button.getToggleState());
    EXPECT_EQ(tree.writes, std::vector<juce::String>{"Mute=1"});
    tree.flag = false;
    tree.pull();
    EXPECT_FALSE(button.getToggleState());

    button.setSize(80, 26);
    button.setToggleState(true, juce::dontSendNotification);
    varnel::testing::keepSnapshot(snapshot(button, paletteColour(palette::windowBackground)), "toggle-button-on");
}

TEST(VarnelBitfieldButton, SetsAndClearsAllBitsOfItsMask)
{
    SmallTree tree;
    tree.number = 0x05;
    tree.pull();
    // Mask 0x0C over the leaf 0x05: 0x05 & 0x0C = 0x04, which is non-zero, so the button starts
    // on.
    VarnelBitfieldButton button(pathOf(ids::Source), 0x0C, "AUX", regularFont(13.0f));
    varnel::tree::bindIdentity(tree.tree.root.get(), &button);
    EXPECT_TRUE(button.getToggleState()) << "0x05 holds bit 0x04 of the mask";

    // A click clears every bit of the mask, 0x05 & ~0x0C = 0x01, and the next sets them all, 0x01
    // | 0x0C = 0x0D.
    click(button);
    EXPECT_FALSE(button.getToggleState());
    EXPECT_EQ(tree.number, 0x01);
    click(button);
    EXPECT_TRUE(button.getToggleState());
    EXPECT_EQ(tree.number, 0x0D);

    struct Case
    {
        int leaf;
        bool on;
    };
    // Any overlap with the mask turns the button on: 0x02 and 0x33 share no bit with 0x0C and are
    // off, while 0x08 and 0x0C are on.
    for (const auto& c : {Case{0x02, false}, Case{0x08, true}, Case{0x0C, true}, Case{0x33, false}})
    {
        tree.number = c.leaf;
        tree.pull();
        EXPECT_EQ(button.getToggleState(), c.on) << c.leaf;
    }
}

TEST(VarnelBitfieldButton, ButtonsOnOneLeafKeepEachOthersBits)
{
    SmallTree tree;
    VarnelBitfieldButton input1(pathOf(ids::Source), 0x01, "IN 1", regularFont(13.0f));
    VarnelBitfieldButton aux(pathOf(ids::Source), 0x0C, "AUX", regularFont(13.0f));
    VarnelBitfieldButton mobile(pathOf(ids::Source), 0x30, "MOBILE", regularFont(13.0f));
    for (auto* button : {&input1, &aux, &mobile})
        varnel::tree::bindIdentity(tree.tree.root.get(), button);
    // Starting from 0: mobile sets 0x30, input1 adds 0x01 to give 0x31, and mobile then clears
    // only its own bits, leaving 0x01.
    click(mobile);
    click(input1);
    EXPECT_EQ(tree.number, 0x31);
    click(mobile);
    EXPECT_EQ(tree.number, 0x01);
    EXPECT_TRUE(input1.getToggleState());
    EXPECT_FALSE(aux.getToggleState());
    EXPECT_FALSE(mobile.getToggleState());
}

// ---- colour button ----

ColorButton::FromValue fromRgb()
{
    // Reads the leaf as a 24-bit RGB number and makes it fully opaque, so 0x3366CC becomes
    // 0xFF3366CC.
    return
        [](const juce::var& v) { return juce::Colour(0xFF000000u | static_cast<juce::uint32>(static_cast<int>(v))); };
}

ColorButton::ToValue toRgb()
{
    // Drops the alpha byte and writes only the low 24 bits, the reverse of fromRgb.
    return [](juce::Colour c) { return juce::var(static_cast<int>(c.getARGB() & 0xFFFFFF)); };
}

TEST(ColorButton, ShowsTheLeafsColourAsASwatch)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    SmallTree tree;
    tree.colour = 0x3366CC;
    tree.pull();
    ColorButton button(pathOf(ids::Type), fromRgb(), toRgb());
    // Before binding, the button shows opaque black.
    EXPECT_EQ(button.getColour(), juce::Colour(0xFF000000));
    varnel::tree::bindIdentity(tree.tree.root.get(), &button);
    EXPECT_EQ(button.getColour(), juce::Colour(0xFF3366CC));

    button.setSize(40, 26);
    const auto image = snapshot(button);
    varnel::testing::keepSnapshot(image, "color-button");
    EXPECT_EQ(image.getPixelAt(20, 13), juce::Colour(0xFF3366CC));
    // (3, 13) is near the left edge, outside the swatch, so it must not have the swatch colour.
    EXPECT_NE(image.getPixelAt(3, 13), juce::Colour(0xFF3366CC)) << "the swatch leaves a border";

    tree.colour = 0x00FF00;
    tree.pull();
    EXPECT_EQ(button.getColour(), juce::Colour(0xFF00FF00));

    // Without a FromValue conversion, device values are not applied and the button stays black.
    ColorButton deaf(pathOf(ids::Type), {}, toRgb());
    varnel::tree::bindIdentity(tree.tree.root.get(), &deaf);
    EXPECT_EQ(deaf.getColour(), juce::Colour(0xFF000000)) << "no conversion: device values ignored";
}

TEST(ColorButton, ASelectedColourIsOpaqueAndWritten)
{
    SmallTree tree;
    ColorButton button(pathOf(ids::Type), fromRgb(), toRgb());
    varnel::tree::bindIdentity(tree.tree.root.get(), &button);

    // The alpha channel is shown so the selector can hold a half-transparent colour; the button
    // must store it opaque (0x80123456 becomes 0xFF123456) and write 0x123456.
    juce::ColourSelector selector(juce::ColourSelector::showAlphaChannel | ColorButton::selectorFlags);
    selector.setCurrentColour(juce::Colour(0x80123456), juce::dontSendNotification);
    ASSERT_EQ(selector.getCurrentColour().getAlpha(), 128);
    button.changeListenerCallback(&selector);
    EXPECT_EQ(button.getColour(), juce::Colour(0xFF123456));
    EXPECT_EQ(tree.colour, 0x123456);

    // A change from any broadcaster that is not a colour selector is ignored.
    juce::ChangeBroadcaster other;
    button.changeListenerCallback(&other);
    EXPECT_EQ(button.getColour(), juce::Colour(0xFF123456)) << "only selectors are heard";

    SmallTree second;
    // Without a ToValue conversion, the chosen colour is still shown but nothing is written.
    ColorButton mute(pathOf(ids::Type), fromRgb(), {});
    varnel::tree::bindIdentity(second.tree.root.get(), &mute);
    mute.changeListenerCallback(&selector);
    EXPECT_EQ(mute.getColour(), juce::Colour(0xFF123456));
    EXPECT_TRUE(second.writes.empty()) << "no conversion: never written";
}

TEST(ColorButton, AClickOpensTheSelectorAndItMayOutliveTheButton)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    // The framework's call-out box closes itself when this program is not in front (its box
    // window not yet active on a busy machine, or another program's window on a desktop shared
    // by several tests): the run is then made again, a few times at most.
    bool completed = false;
    // Attempts 0 to 3 skip quietly when the box failed to open or was closed; on the fifth attempt
    // the assertion below reports it.
    for (int attempt = 0; attempt < 5 && !completed; ++attempt)
    {
        SmallTree tree;
        tree.colour = 0x204060;
        tree.pull();
        auto button = std::make_unique<ColorButton>(pathOf(ids::Type), fromRgb(), toRgb());
        varnel::tree::bindIdentity(tree.tree.root.get(), button.get());
        button->setSize(40, 26);

        click(*button);
        // A SafePointer becomes null when the selector is deleted, so each later check can notice
        // that the box closed.
        juce::Component::SafePointer<juce::ColourSelector> selector(button->getOpenSelector());
        if (selector == nullptr && attempt < 4)
            continue;
        ASSERT_NE(selector.getComponent(), nullptr);
        EXPECT_EQ(selector->getName(), "Color");
        EXPECT_EQ(selector->getWidth(), 300);
        EXPECT_EQ(selector->getHeight(), 400);
        EXPECT_EQ(selector->getCurrentColour(), juce::Colour(0xFF204060));
        EXPECT_NE(selector->findParentComponentOfClass<juce::CallOutBox>(), nullptr);

        selector->setCurrentColour(juce::Colour(0xFF0A0B0C));
        // Waits until the change has been written or the selector has gone, so the loop cannot
        // hang on a box that closed.
        varnel::testing::pumpUntil([&] { return tree.colour == 0x0A0B0C || selector == nullptr; });
        if (selector == nullptr)
            continue; // closed from outside
        EXPECT_EQ(tree.colour, 0x0A0B0C) << "changes arrive through the broadcaster";

        // Once the button is destroyed, further selector changes must not reach the tree, which
        // keeps the last written colour.
        button.reset(); // the page goes while the box is open
        selector->setCurrentColour(juce::Colour(0xFF111111));
        varnel::testing::deliverQueuedMessages();
        EXPECT_EQ(tree.colour, 0x0A0B0C);
        if (selector == nullptr)
            continue;

        // Dismissing the box must delete the selector, which the SafePointer then reports as null.
        if (auto* box = selector->findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
        varnel::testing::pumpUntil([&] { return selector == nullptr; });
        EXPECT_EQ(selector.getComponent(), nullptr) << "the box deletes the selector";
        completed = true;
    }
    EXPECT_TRUE(completed) << "the call-out box never stayed open for the whole run";
}
} // namespace
