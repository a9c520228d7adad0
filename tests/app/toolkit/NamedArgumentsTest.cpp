// The kit's widgets built from their arguments by name (Spec) are the widgets their positional
// constructors build: the same pixels for the same bound values, and the defaults of the names
// left out are the values those constructors are given for them.
#include "KitTestSupport.h"

#include "app/toolkit/Button.h"
#include "app/toolkit/ConcertinaHeader.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/Knob.h"
#include "app/toolkit/Meter.h"
#include "app/toolkit/RotaryMeter.h"

namespace varnel::testing
{
namespace
{
using namespace component;
namespace ids = tree::ids;
using ref::PropertyPathList;

// Wraps the single path SmallTree gives for this identifier into a list, so a positional widget
// and its named twin receive equal paths.
PropertyPathList pathOf(const juce::Identifier& name)
{
    return PropertyPathList(SmallTree::path(name));
}

// A 64 by 64 transparent image with a dark grey disc inset 2 pixels on every side; each call draws
// a new image, so the two knobs of a test each get their own face with identical content.
MultiRes face()
{
    juce::Image image(juce::Image::ARGB, 64, 64, true);
    juce::Graphics g(image);
    g.setColour(juce::Colour(0xFF404040));
    g.fillEllipse(2.0f, 2.0f, 60.0f, 60.0f);
    return MultiRes{image};
}

// Four 40 by 20 solid images in different colours, so drawing the wrong one of the set for a state
// would change the pixels.
ButtonImageSet buttonImages()
{
    return {MultiRes{solidImage(40, 20, juce::Colours::red)}, MultiRes{solidImage(40, 20, juce::Colours::green)},
            MultiRes{solidImage(40, 20, juce::Colours::blue)}, MultiRes{solidImage(40, 20, juce::Colours::yellow)}};
}

// Two 9 by 60 solid images; the meter tests size their widgets 9 by 60 to match them.
ImageButtonPictures meterImages()
{
    return {MultiRes{solidImage(9, 60, juce::Colours::darkgrey)}, MultiRes{solidImage(9, 60, juce::Colours::lime)}};
}

// Both widgets at one size, bound to leaves of the same value, must draw the same pixels.
template <typename Widget>
void expectSameDrawing(Widget& positional, Widget& named, int width, int height, juce::var value)
{
    // One leaf per widget so neither widget's binding touches the other's, while both start from
    // the same value.
    FakeLeaf first(value);
    FakeLeaf second(value);
    bindLeaves(positional, {&first});
    bindLeaves(named, {&second});
    positional.setSize(width, height);
    named.setSize(width, height);
    // Each scale is compared separately; every differing pixel is counted rather than stopping at
    // the first, and a failure names the scale.
    for (const float scale : {1.0f, 2.0f})
    {
        const auto expected = snapshot(positional, juce::Colours::black, scale);
        const auto actual = snapshot(named, juce::Colours::black, scale);
        int differing = 0;
        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                differing += expected.getPixelAt(x, y) != actual.getPixelAt(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << "at scale " << scale;
    }
}

TEST(NamedArguments, KnobWithEveryArgument)
{
    DefaultLookAndFeel lookAndFeel;
    // The formatter renders one decimal with a dB unit and the transform halves the value before
    // display.
    const auto formatter = [](double v) { return ValueText(juce::String(v, 1), "dB"); };
    const auto transform = [](double v) { return v / 2.0; };
    // Positional arguments follow the order of the Spec fields in the named form below.
    Knob positional({}, pathOf(ids::Volume), face(), 10.0, 70.0, 25.0f, 4.0f, -100.0f, 120.0f, true, regularFont(15.0f),
                    formatter, "Gain", transform);
    Knob named({.key = {},
                .paths = pathOf(ids::Volume),
                .face = face(),
                .minimum = 10.0,
                .maximum = 70.0,
                .pointerRadius = 25.0f,
                .pointerWidth = 4.0f,
                .startAngle = -100.0f,
                .endAngle = 120.0f,
                .withLabels = true,
                .valueFont = regularFont(15.0f),
                .formatter = formatter,
                .caption = "Gain",
                .displayTransform = transform});
    expectSameDrawing(positional, named, 80, 100, 30.0);
    EXPECT_EQ(named.pointerAngle(), positional.pointerAngle());
    ASSERT_NE(named.getValueLabel(), nullptr);
    // The bound 30.0 is halved by the transform to 15 and formatted with one decimal, giving 15.0;
    // the unit is not part of the label's text.
    EXPECT_EQ(named.getValueLabel()->getText(), "15.0");
}

TEST(NamedArguments, KnobLeftOutIsUntippedOnTheKnobArcWithoutLabels)
{
    DefaultLookAndFeel lookAndFeel;
    // The positional form spells out what the named form leaves out: the noTooltip key, the start
    // and end of knobArc, no labels, a default font, and empty formatter, caption and transform.
    Knob positional(tooltips::noTooltip, pathOf(ids::Volume), face(), 0.0, 60.0, 27.0f, 2.7f, knobArc.start,
                    knobArc.end, false, juce::Font(), {}, {}, {});
    Knob named({.paths = pathOf(ids::Volume),
                .face = face(),
                .minimum = 0.0,
                .maximum = 60.0,
                .pointerRadius = 27.0f,
                .pointerWidth = 2.7f});
    expectSameDrawing(positional, named, 64, 64, 15.0);
    EXPECT_EQ(named.pointerAngle(), positional.pointerAngle());
    EXPECT_EQ(named.getValueLabel(), nullptr);
    // A left-out key reads back with first() equal to 0, as noTooltip does.
    EXPECT_EQ(named.getTooltipKey().first(), 0);
}

TEST(NamedArguments, HackyKnobAlwaysHasItsLabels)
{
    DefaultLookAndFeel lookAndFeel;
    HackyKnob named({.paths = pathOf(ids::Volume),
                     .face = face(),
                     .minimum = 0.0,
                     .maximum = 60.0,
                     .pointerRadius = 27.0f,
                     .pointerWidth = 2.7f,
                     .valueFont = regularFont(16.0f)});
    // Although withLabels is passed as false here, the check below expects the named HackyKnob to
    // have a value label.
    HackyKnob positional(tooltips::noTooltip, pathOf(ids::Volume), face(), 0.0, 60.0, 27.0f, 2.7f, knobArc.start,
                         knobArc.end, false, regularFont(16.0f), {}, {}, {});
    expectSameDrawing(positional, named, 80, 100, 42.0);
    EXPECT_NE(named.getValueLabel(), nullptr);
}

TEST(NamedArguments, ButtonWithEveryArgument)
{
    DefaultLookAndFeel lookAndFeel;
    // Four text colour ids; the loop at the end compares the id each form picks for all four
    // highlighted and down combinations.
    const std::array<palette::ColourId, 4> colours{palette::standardText, palette::greenAccent, palette::orangeAccent,
                                                   palette::blueAccent};
    Button positional({}, pathOf(ids::Mute), buttonImages(), true, true, "MUTE", colours, boldFont(13.0f), 5);
    Button named({.key = {},
                  .paths = pathOf(ids::Mute),
                  .images = buttonImages(),
                  .toggleable = true,
                  .inverted = true,
                  .text = "MUTE",
                  .textColourIds = colours,
                  .font = boldFont(13.0f),
                  .textInset = 5});
    // The bound value is false; because inverted is true, the next check expects the button to
    // show as on.
    expectSameDrawing(positional, named, 40, 20, false);
    EXPECT_TRUE(named.getToggleState()) << "inverted: an unset flag shows the button on";
    EXPECT_EQ(named.getClickingTogglesState(), positional.getClickingTogglesState());
    for (const bool highlighted : {false, true})
        for (const bool down : {false, true})
            EXPECT_EQ(named.textColourIdFor(highlighted, down), positional.textColourIdFor(highlighted, down));
}

TEST(NamedArguments, ButtonLeftOutIsUnboundUntippedAndPlain)
{
    DefaultLookAndFeel lookAndFeel;
    // The positional spelling of the defaults: noTooltip, no paths, not inverted, no text,
    // standardText followed by three transparent ids, a default font and a zero inset.
    Button positional(tooltips::noTooltip, {}, buttonImages(), true, false, {},
                      {palette::standardText, palette::transparent, palette::transparent, palette::transparent},
                      juce::Font(), 0);
    Button named({.images = buttonImages(), .toggleable = true});
    expectSameDrawing(positional, named, 40, 20, false);
    EXPECT_TRUE(named.getPaths().empty());
    EXPECT_TRUE(named.getClickingTogglesState());
    EXPECT_FALSE(named.getToggleState()) << "not inverted";
    for (const bool highlighted : {false, true})
        for (const bool down : {false, true})
            EXPECT_EQ(named.textColourIdFor(highlighted, down), positional.textColourIdFor(highlighted, down));
}

TEST(NamedArguments, RotaryMeterWithEveryArgumentAndLeftOut)
{
    DefaultLookAndFeel lookAndFeel;
    RotaryMeter positional(pathOf(ids::Gain), -60.0f, 0.0f, palette::orangeAccent, 40.0f, 3.0f, -120.0f, 100.0f, true,
                           -10.0f);
    RotaryMeter named({.paths = pathOf(ids::Gain),
                       .minimum = -60.0f,
                       .maximum = 0.0f,
                       .colourId = palette::orangeAccent,
                       .radius = 40.0f,
                       .thickness = 3.0f,
                       .startAngle = -120.0f,
                       .endAngle = 100.0f,
                       .fromEnd = true,
                       .reference = -10.0f});
    expectSameDrawing(positional, named, 90, 90, -30.0);

    // Empty paths, the knobArc ends, fromEnd false and a reference of 0 are the values the named
    // form below leaves out.
    RotaryMeter plain({}, -60.0f, 0.0f, palette::greenAccent, 35.5f, 3.0f, knobArc.start, knobArc.end, false, 0.0f);
    RotaryMeter leftOut(
        {.minimum = -60.0f, .maximum = 0.0f, .colourId = palette::greenAccent, .radius = 35.5f, .thickness = 3.0f});
    // Neither meter has a path to bind, so the level is set directly on both before their segments
    // are compared.
    plain.level = leftOut.level = -20.0f;
    plain.setSize(80, 80);
    leftOut.setSize(80, 80);
    EXPECT_TRUE(leftOut.getPaths().empty());
    EXPECT_EQ(leftOut.segment().getBounds(), plain.segment().getBounds());
}

TEST(NamedArguments, MeterWithEveryArgumentAndLeftOut)
{
    DefaultLookAndFeel lookAndFeel;
    // The source always returns -45, so the level reads -45 even though the bound leaf holds -20.
    const auto source = [](Meter&) { return -45.0f; };
    Meter positional(pathOf(ids::Level), -60.0f, 0.0f, meterImages(), source, true);
    Meter named({.paths = pathOf(ids::Level),
                 .minimum = -60.0f,
                 .maximum = 0.0f,
                 .images = meterImages(),
                 .levelSource = source,
                 .fillFromTop = true});
    expectSameDrawing(positional, named, 9, 60, -20.0);
    EXPECT_EQ(named.getLevel(), -45.0f);

    Meter plain(pathOf(ids::Level), -60.0f, 0.0f, meterImages(), {}, false);
    Meter leftOut({.paths = pathOf(ids::Level), .minimum = -60.0f, .maximum = 0.0f, .images = meterImages()});
    expectSameDrawing(plain, leftOut, 9, 60, -20.0);
    // Without a level source the level follows the bound leaf, here -20.
    EXPECT_EQ(leftOut.getLevel(), -20.0f);
}

TEST(NamedArguments, ConcertinaHeaderWithEveryArgumentAndLeftOut)
{
    DefaultLookAndFeel lookAndFeel;
    ConcertinaHeader positional("Audio", boldFont(14.0f), juce::Colours::white, juce::Colours::orange, 12, 2, 5, 20, 8);
    ConcertinaHeader named({.name = "Audio",
                            .font = boldFont(14.0f),
                            .textColour = juce::Colours::white,
                            .arrowColour = juce::Colours::orange,
                            .insetLeft = 12,
                            .insetTop = 2,
                            .insetRight = 5,
                            .insetBottom = 20,
                            .labelIndent = 8});
    for (auto* header : {&positional, &named})
        header->setSize(300, 45);
    EXPECT_EQ(named.innerBounds(), positional.innerBounds());
    // The inner rectangle starts at insetLeft 12 and insetTop 2 on the 300 by 45 header.
    EXPECT_EQ(named.innerBounds(), juce::Rectangle<int>(12, 2, 271, 21));
    const auto expected = snapshot(positional, juce::Colours::black);
    const auto actual = snapshot(named, juce::Colours::black);
    // ASSERT_EQ stops at the first differing pixel and reports its coordinates.
    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
            ASSERT_EQ(actual.getPixelAt(x, y), expected.getPixelAt(x, y)) << x << ", " << y;

    // An empty Spec gives an unnamed header whose inner bounds cover the whole component, so every
    // inset defaults to zero.
    ConcertinaHeader filler(ConcertinaHeader::Spec{});
    filler.setSize(300, 45);
    EXPECT_EQ(filler.getName(), "");
    EXPECT_EQ(filler.innerBounds(), filler.getLocalBounds());
}
} // namespace
} // namespace varnel::testing
