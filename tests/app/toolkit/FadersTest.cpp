/*
 * Checks the vertical fader widgets against painted snapshots and values. It covers where the
 * thumb and the filled and unfilled track land for a value, what is drawn when the fader is
 * disabled or has no usable value, how a ctrl-click resets it, and how a disabling path drives the
 * enabled state. Lone faders come from makeFader, built from flat images in distinct colours, so a
 * pixel's colour shows which image painted it. Bound leaves reach the widgets through queued
 * messages, so tests call deliverQueuedMessages or pumpUntil before reading values. FaderPair and
 * the LinkedFaders fixture check the distance a linked fader keeps to its partner, and the last
 * tests cover clamping of bound sliders and the invisible fader's thumb mapping and drag start.
 */
#include "KitTestSupport.h"
#include "app/toolkit/InvisibleVertSlider.h"
#include "app/toolkit/Knob.h"
#include "app/toolkit/VertSlider.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
namespace component = varnel::component;
namespace test = varnel::testing;
using test::DefaultLookAndFeel;
using test::FakeLeaf;
using varnel::ref::PropertyPath;
using varnel::ref::PropertyPathList;
using varnel::testing::deliverQueuedMessages;
using varnel::testing::pumpUntil;

// Each picture is one flat colour and no two are equal, so a sampled pixel tells whether the
// track, the filled track, the thumb, or a disabled form of one of them was drawn there.
const juce::Colour trackColour(0xFF404040);
const juce::Colour filledColour(0xFF30C050);
const juce::Colour disabledTrackColour(0xFF202060);
const juce::Colour thumbColour(0xFFE0E0E0);
const juce::Colour pressedColour(0xFFE0E000);
const juce::Colour disabledThumbColour(0xFF606060);

// Builds a two-resolution image of one colour, the second at twice the width and height, so
// drawing at any scale yields only colour c.
component::MultiRes solid(int w, int h, juce::Colour c)
{
    return component::MultiRes{test::solidImage(w, h, c), test::solidImage(w * 2, h * 2, c)};
}

// Builds a 30 by 200 fader with a 6 by 200 track and a 30 by 20 thumb, giving the thumb 180 pixels
// of travel. With withDisabledImages false, the disabled track and thumb slots get an empty
// MultiRes. partner, link and preset are passed through for linked faders and stay null for a lone
// one.
std::unique_ptr<component::VertSlider> makeFader(PropertyPathList paths, double minimum, double maximum,
                                                 bool withDisabledImages = true,
                                                 component::VertSlider* partner = nullptr, juce::Button* link = nullptr,
                                                 const bool* preset = nullptr)
{
    // The filled picture's second slot is pure red, a colour no test expects to find in a
    // snapshot.
    auto fader = std::make_unique<component::VertSlider>(
        std::move(paths), minimum, maximum,
        component::ImageButtonPictures{solid(6, 200, trackColour),
                                       withDisabledImages ? solid(6, 200, disabledTrackColour) : component::MultiRes{}},
        component::ImageButtonPictures{solid(6, 200, filledColour), solid(6, 200, juce::Colours::red)},
        component::ThumbImages{solid(30, 20, thumbColour), solid(30, 20, pressedColour),
                               withDisabledImages ? solid(30, 20, disabledThumbColour) : component::MultiRes{}},
        partner, link, preset);
    // Thirty pixels wide puts the 6-wide track in columns 12 to 17, the column the pixel checks
    // sample at x 14.
    fader->setSize(30, 200);
    return fader;
}

TEST(VertSlider, ThumbAndTrackFollowTheValue)
{
    DefaultLookAndFeel lookAndFeel;
    struct Case
    {
        double value;
        int centreLine;
    };
    // Range -60..12, 200 high, thumb 20 high: 180 pixels of travel.
    for (const auto& c : std::vector<Case>{{12.0, 10}, {-60.0, 190}, {-24.0, 100}, {0.0, 40}, {30.0, 10}})
    {
        // A fresh fader per case keeps one case's value out of the next. With p = (value + 60) /
        // 72, the centre line is 10 + (1 − p) × 180. For example, -24 gives p 0.5 and a centre
        // line of 100, 0 gives p 0.833 and 40, and 30 is clamped to the maximum 12, so it lands at
        // 10 like the top.
        auto fader = makeFader({}, -60.0, 12.0);
        fader->setValue(c.value, juce::dontSendNotification);
        EXPECT_EQ(fader->centreLine(), c.centreLine) << c.value;
        EXPECT_EQ(fader->thumbTop(), c.centreLine - 10) << c.value;

        // Painted over black, so any pixel no image covers stays black.
        const auto image = test::snapshot(*fader, juce::Colours::black);
        const int yc = c.centreLine;
        // Track column (x 12..17) above the thumb, filled track below it.
        if (yc - 10 > 0)
        {
            // Samples halfway between the top and the thumb's upper edge; skipped when the thumb
            // touches the top and no track shows above it.
            EXPECT_EQ(image.getPixelAt(14, (yc - 10) / 2), trackColour) << c.value;
        }
        if (fader->getValue() > -60.0 && yc + 10 < 200)
        {
            // Samples halfway between the thumb's lower edge and the bottom; skipped at the
            // minimum, where nothing is filled, and when the thumb reaches the bottom.
            EXPECT_EQ(image.getPixelAt(14, (yc + 10 + 200) / 2), filledColour) << c.value;
        }
        // The thumb covers x 0 to 29 and rows centreLine − 10 to centreLine + 9, so its top row
        // matches and the row at centreLine + 10 is the first one outside it.
        EXPECT_EQ(image.getPixelAt(2, yc), thumbColour) << c.value;
        EXPECT_EQ(image.getPixelAt(2, yc - 10), thumbColour) << c.value;
        EXPECT_NE(image.getPixelAt(2, yc + 10), thumbColour) << c.value;
        EXPECT_EQ(test::countColour(image, {0, 0, 30, 200}, juce::Colours::red), 0); // second image unused
    }
}

TEST(VertSlider, AtTheMinimumTheFilledTrackIsNotDrawnAtTheMaximumItFillsBelowTheCentre)
{
    DefaultLookAndFeel lookAndFeel;
    auto fader = makeFader({}, -60.0, 12.0);
    fader->setValue(-60.0, juce::dontSendNotification);
    auto image = test::snapshot(*fader, juce::Colours::black);
    // At -60 the thumb rests on the bottom with its top at 180, and the filled image is not drawn
    // at all.
    EXPECT_EQ(test::countColour(image, {0, 0, 30, 200}, filledColour), 0);
    EXPECT_EQ(fader->thumbTop(), 180);

    fader->setValue(12.0, juce::dontSendNotification);
    image = test::snapshot(*fader, juce::Colours::black);
    EXPECT_EQ(fader->thumbTop(), 0);
    // At 12 the thumb covers rows 0 to 19, and the filled column x 12 to 17 covers all 180 rows
    // below it (1080 pixels); no unfilled track is left anywhere.
    EXPECT_EQ(test::countColour(image, {12, 20, 6, 180}, filledColour), 6 * 180);
    EXPECT_EQ(test::countColour(image, {0, 0, 30, 200}, trackColour), 0);
    // Kept at three times the size under the name fader-top for viewing; the test does not compare
    // it.
    test::keepSnapshot(image.rescaled(90, 600), "fader-top");
}

TEST(VertSlider, ANotANumberValueOrAnEmptyRangeDrawsNothing)
{
    DefaultLookAndFeel lookAndFeel;
    struct Case
    {
        double minimum;
        double maximum;
        double value;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One case binds NaN to a normal range, the other binds a value to the empty range 0 to 0;
    // both must leave all 6000 pixels black.
    for (const auto& c : std::vector<Case>{{-60.0, 12.0, nan}, {0.0, 0.0, 0.0}})
    {
        FakeLeaf leaf(c.value);
        // The value arrives through the bound leaf rather than setValue, so the fader receives the
        // NaN as given.
        auto fader = makeFader(PropertyPathList(PropertyPath{"Gain"}), c.minimum, c.maximum);
        test::bindLeaves(*fader, {&leaf});
        const auto image = test::snapshot(*fader, juce::Colours::black);
        EXPECT_EQ(test::countColour(image, {0, 0, 30, 200}, juce::Colours::black), 30 * 200)
            << c.minimum << ".." << c.maximum << " value " << c.value;
    }
}

TEST(VertSlider, DisabledItDrawsTheDisabledImagesOrFallsBackToTheNormalOnes)
{
    DefaultLookAndFeel lookAndFeel;
    for (const bool withDisabledImages : {true, false})
    {
        // Runs once with disabled images and once with empty slots, which must fall back to the
        // normal track and thumb.
        auto fader = makeFader({}, -60.0, 12.0, withDisabledImages);
        fader->setValue(-24.0, juce::dontSendNotification);
        fader->setEnabled(false);
        const auto image = test::snapshot(*fader, juce::Colours::black);
        const auto track = withDisabledImages ? disabledTrackColour : trackColour;
        // Value -24 puts the thumb on rows 90 to 109, so rows 20 and 180 are track above and below
        // it.
        EXPECT_EQ(image.getPixelAt(14, 20), track);
        EXPECT_EQ(image.getPixelAt(14, 180), track); // whole, no filled part
        EXPECT_EQ(image.getPixelAt(2, 100), withDisabledImages ? disabledThumbColour : thumbColour);
    }
}

TEST(VertSlider, DrawsTheTrackOnDevicePixelsAtFractionalScales)
{
    DefaultLookAndFeel lookAndFeel;
    auto fader = makeFader({}, -60.0, 12.0);
    fader->setSize(31, 200); // track at x 12 .. 18 logical: 15 .. 22.5 device pixels at 1.25
    // At -60 the thumb sits at the bottom and nothing is filled, so row 50 shows only the unfilled
    // track column.
    fader->setValue(-60.0, juce::dontSendNotification);
    // Snapshot at scale 1.25, so image coordinates are device pixels.
    const auto image = test::snapshot(*fader, juce::Colours::black, 1.25f);
    // Snapped inwards to whole device pixels: columns 15..21 full track, the half column 22 left out.
    for (const int x : {15, 18, 21})
        EXPECT_EQ(image.getPixelAt(x, 50), trackColour) << x;
    for (const int x : {14, 22})
        EXPECT_EQ(image.getPixelAt(x, 50), juce::Colours::black) << x;
}

TEST(VertSlider, CtrlClickStrictlyInsideTheThumbResetsToZero)
{
    DefaultLookAndFeel lookAndFeel;
    struct Case
    {
        juce::Point<float> at;
        bool ctrl;
        bool reset;
    };
    // Value -24: thumb bottom at 200 - 90 = 110, thumb from 90 to 110.
    const std::vector<Case> cases{
        {{15.0f, 100.0f}, true, true},   {{15.0f, 90.5f}, true, true},   {{15.0f, 90.0f}, true, false},
        {{15.0f, 110.0f}, true, false},  {{0.0f, 100.0f}, true, false},  {{30.0f, 100.0f}, true, false},
        {{15.0f, 100.0f}, false, false}, {{15.0f, 150.0f}, true, false},
    };
    // Value -24 puts the thumb on rows 90 to 110 across the full width 0 to 30. Only a ctrl-click
    // with 0 < x < 30 and 90 < y < 110 resets it; a point on an edge, below the thumb or without
    // ctrl does not.
    for (const auto& c : cases)
    {
        auto fader = makeFader({}, -60.0, 12.0);
        fader->setValue(-24.0, juce::dontSendNotification);
        const juce::ModifierKeys mods(c.ctrl ? juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier
                                             : juce::ModifierKeys::leftButtonModifier);
        // The same modifiers are placed in the framework's global current state for the click,
        // then cleared so later cases start with no keys held.
        juce::ModifierKeys::currentModifiers = mods;
        fader->mouseDown(test::mouseEventAt(*fader, c.at, mods));
        fader->mouseUp(test::mouseEventAt(*fader, c.at, mods));
        juce::ModifierKeys::currentModifiers = {};
        // Lets any change the click queued reach the fader before its value is read.
        deliverQueuedMessages();
        if (c.reset)
            EXPECT_DOUBLE_EQ(fader->getValue(), 0.0) << c.at.toString();
        else if (c.ctrl)
            EXPECT_DOUBLE_EQ(fader->getValue(), -24.0) << c.at.toString();
        else
            EXPECT_NE(fader->getValue(), 0.0) << c.at.toString(); // a plain click moves it by the framework's rules
    }
}

TEST(VertSlider, ADisablingPathEnablesTheFaderWhileItsLeafIsFalse)
{
    DefaultLookAndFeel lookAndFeel;
    FakeLeaf volume(-10.0), mute(true);
    // Volume is the value path; Mute is appended as the path whose true value disables the fader.
    auto fader = makeFader({PropertyPath{"Volume"}}, -60.0, 12.0);
    fader->addDisablingPath(PropertyPath{"Mute"});
    ASSERT_EQ(fader->getPaths().size(), 2u);

    // Leaves are bound in path order, volume to Volume and mute to Mute; with mute true the fader
    // is disabled while still showing -10.
    test::bindLeaves(*fader, {&volume, &mute});
    EXPECT_FALSE(fader->isEnabled());
    EXPECT_DOUBLE_EQ(fader->getValue(), -10.0);
    mute.value = false;
    // The enabled state follows the leaf through queued updates, so the test waits for it.
    pumpUntil([&fader] { return fader->isEnabled(); });
    EXPECT_TRUE(fader->isEnabled());

    // With no value path, adding a disabling path still gives two paths with the first one empty,
    // so the disabling path keeps its second place.
    auto pathless = makeFader({}, -60.0, 12.0);
    pathless->addDisablingPath(PropertyPath{"Mute"});
    ASSERT_EQ(pathless->getPaths().size(), 2u);
    EXPECT_TRUE(pathless->getPaths()[0].empty());
}

// Two faders linked as the channel strips link them: three paths each (own
// value, partner value, link flag), each other's partner.
// Two faders linked as the channel strips link them: three paths each (own
// value, partner value, link flag), each other's partner.
[[maybe_unused]] component::VertSlider makeLinked(PropertyPathList paths, double maximum,
                                                  component::VertSlider* partner, juce::Button* link,
                                                  const bool* preset)
{
    return component::VertSlider(std::move(paths), -60.0, maximum,
                                 component::ImageButtonPictures{solid(6, 200, trackColour), {}},
                                 component::ImageButtonPictures{solid(6, 200, filledColour), {}},
                                 component::ThumbImages{solid(30, 20, thumbColour), {}, {}}, partner, link, preset);
}

// Two faders linked as the channel strips link them: three paths each (own
// value, partner value, link flag), each other's partner (the address of a
// member is known before it is built).
struct FaderPair
{
    // Each list holds own value, partner value, then link flag, so the two lists mirror each
    // other. first receives second's address while second is not yet built. secondMaximum lets a
    // test give the partner a smaller range than first's 12.
    FaderPair(juce::Button& link, const bool& preset, double secondMaximum = 6.0)
        : first({PropertyPath{"Left"}, PropertyPath{"Right"}, PropertyPath{"Linked"}}, -60.0, 12.0,
                component::ImageButtonPictures{solid(6, 200, trackColour), {}},
                component::ImageButtonPictures{solid(6, 200, filledColour), {}},
                component::ThumbImages{solid(30, 20, thumbColour), {}, {}}, &second, &link, &preset),
          second({PropertyPath{"Right"}, PropertyPath{"Left"}, PropertyPath{"Linked"}}, -60.0, secondMaximum,
                 component::ImageButtonPictures{solid(6, 200, trackColour), {}},
                 component::ImageButtonPictures{solid(6, 200, filledColour), {}},
                 component::ThumbImages{solid(30, 20, thumbColour), {}, {}}, &first, &link, &preset)
    {
    }
    // Declaration order fixes construction order: first is built before second.
    component::VertSlider first;
    component::VertSlider second;
};

// Starts with left at -10, right at -4 and the link off, so switching the link on takes a distance
// of 6.
class LinkedFaders : public ::testing::Test
{
protected:
    LinkedFaders()
    {
        // With clicking toggling its state, the button acts as an on/off switch.
        link.setClickingTogglesState(true);
        // Each fader's leaves follow the order of its paths (own value, partner value, link flag),
        // so first gets left then right and second gets right then left.
        test::bindLeaves(*first, {&left, &right, &linked});
        test::bindLeaves(*second, {&right, &left, &linked});
    }

    // Imitates the link being toggled. The button changes state without notification, the link
    // leaf takes the same value, and queued messages are delivered so both faders see the leaf
    // before the test goes on.
    void switchLink(bool on)
    {
        link.setToggleState(on, juce::dontSendNotification);
        linked.value = on;
        deliverQueuedMessages();
    }

    // Members are built in declaration order, so link and applyingPreset exist before pair takes
    // references to them, and pair exists before first and second take its addresses.
    DefaultLookAndFeel lookAndFeel;
    juce::ToggleButton link;
    bool applyingPreset = false;
    FakeLeaf left{-10.0}, right{-4.0}, linked{false};
    FaderPair pair{link, applyingPreset};
    component::VertSlider* first = &pair.first;
    component::VertSlider* second = &pair.second;
};

TEST_F(LinkedFaders, ThePartnerKeepsTheDistanceTakenWhenTheLinkWasSwitchedOn)
{
    switchLink(true);
    // Switching on takes the distance of that moment: right -4 minus left -10 is 6 for first, and
    // -6 seen from second.
    EXPECT_DOUBLE_EQ(first->getLinkOffset(), 6.0);
    EXPECT_DOUBLE_EQ(second->getLinkOffset(), -6.0);

    first->setValue(-20.0, juce::sendNotificationSync);
    // first at -20 plus 6 gives -14, written to second and to its leaf, right.
    pumpUntil([this] { return second->getValue() == -14.0; });
    deliverQueuedMessages();
    EXPECT_DOUBLE_EQ(second->getValue(), -14.0);
    EXPECT_EQ(right.value.getValue(), juce::var(-14.0));
    EXPECT_DOUBLE_EQ(first->getValue(), -20.0); // and the partner does not push back

    // Limited to the first fader's range (12), not the partner's; the partner's
    // own range (6 here) then caps it, and its echo leaves the first where it is.
    first->setValue(12.0, juce::sendNotificationSync);
    // 12 plus 6 would be 18, but second's own maximum of 6 caps it, and first stays at 12.
    pumpUntil([this] { return second->getValue() == 6.0; });
    deliverQueuedMessages();
    EXPECT_DOUBLE_EQ(second->getValue(), 6.0);
    EXPECT_DOUBLE_EQ(first->getValue(), 12.0);
    EXPECT_EQ(left.value.getValue(), juce::var(12.0));
    // The capped move does not re-take the distance; it stays 6.
    EXPECT_DOUBLE_EQ(first->getLinkOffset(), 6.0);

    // The partner leads as well.
    second->setValue(-30.0, juce::sendNotificationSync);
    // second at -30 minus 6 gives -36 for first.
    pumpUntil([this] { return first->getValue() == -36.0; });
    deliverQueuedMessages();
    EXPECT_DOUBLE_EQ(first->getValue(), -36.0);
    EXPECT_DOUBLE_EQ(second->getValue(), -30.0);
}

TEST(LinkedFaderPair, AtTheTopOfEqualRangesBothReachTheTopAndStayThere)
{
    DefaultLookAndFeel lookAndFeel;
    juce::ToggleButton link;
    link.setToggleState(true, juce::dontSendNotification);
    bool applyingPreset = false;
    FakeLeaf left{-10.0}, right{-4.0}, linked{true};
    // Both ranges end at 12, and the link leaf is already on when the leaves are bound, so the
    // distance of 6 is taken at binding.
    FaderPair pair(link, applyingPreset, 12.0);
    test::bindLeaves(pair.first, {&left, &right, &linked});
    test::bindLeaves(pair.second, {&right, &left, &linked});
    EXPECT_DOUBLE_EQ(pair.first.getLinkOffset(), 6.0);

    pair.first.setValue(12.0, juce::sendNotificationSync);
    // 12 plus 6 exceeds 12, so second also stops at 12 and both sit at the top.
    pumpUntil([&pair] { return pair.second.getValue() == 12.0; });
    deliverQueuedMessages();
    EXPECT_DOUBLE_EQ(pair.second.getValue(), 12.0);
    EXPECT_DOUBLE_EQ(pair.first.getValue(), 12.0);

    // Although both stood at 12, the kept distance is still 6, so first at -20 puts second at -14
    // again.
    pair.first.setValue(-20.0, juce::sendNotificationSync);
    pumpUntil([&pair] { return pair.second.getValue() == -14.0; });
    deliverQueuedMessages();
    EXPECT_DOUBLE_EQ(pair.second.getValue(), -14.0);
    EXPECT_DOUBLE_EQ(pair.first.getValue(), -20.0);
}

TEST_F(LinkedFaders, UnlinkedFadersMoveAloneAndReTakeTheDistance)
{
    first->setValue(-30.0, juce::sendNotificationSync);
    deliverQueuedMessages();
    EXPECT_DOUBLE_EQ(second->getValue(), -4.0);
    // While unlinked, second stays at -4 and the offset still follows the faders: -4 minus -30 is
    // 26.
    EXPECT_DOUBLE_EQ(first->getLinkOffset(), 26.0);

    switchLink(true); // the distance of this moment
    EXPECT_DOUBLE_EQ(first->getLinkOffset(), 26.0);
    first->setValue(-40.0, juce::sendNotificationSync);
    // first at -40 plus the kept 26 gives -14.
    pumpUntil([this] { return second->getValue() == -14.0; });
    EXPECT_DOUBLE_EQ(second->getValue(), -14.0);
}

TEST_F(LinkedFaders, WhileAPresetIsAppliedTheDistanceIsReTakenOnEveryChange)
{
    switchLink(true);
    // While applyingPreset is true, both leaves are written and each fader keeps its own new
    // value; the distance ends as -2 minus -30, which is 28.
    applyingPreset = true;
    left.value = -30.0; // the preset writes both faders
    right.value = -2.0;
    pumpUntil([this] { return first->getValue() == -30.0 && second->getValue() == -2.0; });
    deliverQueuedMessages();
    // Cleared only after the updates are delivered, so every change arrives while the flag is set.
    applyingPreset = false;
    EXPECT_DOUBLE_EQ(first->getValue(), -30.0);
    EXPECT_DOUBLE_EQ(second->getValue(), -2.0);
    EXPECT_DOUBLE_EQ(first->getLinkOffset(), 28.0);
}

TEST(BoundSliders, ALeafValueOutsideTheRangeIsShownClampedAndNeverWrittenBack)
{
    DefaultLookAndFeel lookAndFeel;
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<component::Slider>()> make;
    };
    // Each case builds one kind of slider bound to the single path Gain with the range -60 to 12.
    const PropertyPathList gain(PropertyPath{"Gain"});
    const std::vector<Case> cases{
        {"fader", [&] { return std::unique_ptr<component::Slider>(makeFader(gain, -60.0, 12.0)); }},
        {"invisible fader",
         [&] {
             return std::make_unique<component::InvisibleVertSlider>(gain, -60.0, 12.0, nullptr,
                                                                     solid(30, 20, thumbColour));
         }},
        {"knob",
         [&] {
             return std::make_unique<component::Knob>(varnel::tooltips::noTooltip, gain, component::MultiRes(), -60.0,
                                                      12.0, 27.0f, 2.7f, -141.0f, 141.0f, false, juce::Font(),
                                                      component::Knob::Formatter(), "", component::Knob::Transform());
         }},
    };
    for (const auto& c : cases)
    {
        // One value above the range and one below it, each with a new slider and leaf.
        for (const double held : {40.0, -90.0})
        {
            FakeLeaf leaf(held);
            auto slider = c.make();
            test::bindLeaves(*slider, {&leaf});
            deliverQueuedMessages();
            // 40 is shown as the maximum 12 and -90 as the minimum -60.
            EXPECT_DOUBLE_EQ(slider->getValue(), held > 0.0 ? 12.0 : -60.0) << c.name << " shows the nearest end";
            EXPECT_EQ(leaf.value.getValue(), juce::var(held)) << c.name << ": the device's value stays";

            // The user's own change is written.
            slider->setValue(-6.0, juce::sendNotificationSync);
            // Only a change made through the slider with notification reaches the leaf.
            EXPECT_EQ(leaf.value.getValue(), juce::var(-6.0)) << c.name;
        }
    }
}

TEST(InvisibleVertSlider, MapsTheValueBetweenTheThumbCentresAndPlacesItselfOnATrack)
{
    DefaultLookAndFeel lookAndFeel;
    // Range -60 to 0 with a 24 by 12 thumb and no drag callback.
    component::InvisibleVertSlider fader({}, -60.0, 0.0, nullptr, solid(24, 12, thumbColour));
    fader.placeOnTrack({40, 30, 10, 196});
    // The widget is as wide as the thumb and reaches half a thumb above and below the track: x 28
    // is 40 − 12, y 24 is 30 − 6, and the height 208 is 196 + 12.
    EXPECT_EQ(fader.getBounds(), juce::Rectangle<int>(28, 24, 24, 208));
    // Inside its own bounds, the track is inset by half the thumb height, 6, at top and bottom.
    EXPECT_EQ(fader.adjustTrackBounds(fader.getLocalBounds()), juce::Rectangle<int>(0, 6, 24, 196));

    struct Case
    {
        double value;
        int thumbY;
    };
    // Travel 196: y = 195 - round(p * 196).
    for (const auto& c : std::vector<Case>{{-60.0, 195}, {0.0, -1}, {-30.0, 97}, {-45.0, 146}})
    {
        // For -45, p is 0.25 and round(49) gives 195 − 49 = 146; at 0 the thumb top is -1, one row
        // above the widget.
        fader.setValue(c.value, juce::dontSendNotification);
        EXPECT_EQ(fader.thumbBounds(), juce::Rectangle<int>(0, c.thumbY, 24, 12)) << c.value;
    }

    fader.setValue(-30.0, juce::dontSendNotification);
    const auto image = test::snapshot(fader, juce::Colours::black);
    // Only the thumb is drawn: exactly 288 thumb-coloured pixels in the whole image, all of them
    // inside rows 97 to 108.
    EXPECT_EQ(test::countColour(image, {0, 0, 24, 208}, thumbColour), 24 * 12);
    EXPECT_EQ(test::countColour(image, {0, 97, 24, 12}, thumbColour), 24 * 12);
}

TEST(InvisibleVertSlider, OnlyAPressOnTheThumbStartsADrag)
{
    DefaultLookAndFeel lookAndFeel;
    std::vector<bool> calls;
    component::InvisibleVertSlider fader(
        {}, -60.0, 0.0, [&calls](bool starting) { calls.push_back(starting); }, solid(24, 12, thumbColour));
    fader.setSize(24, 208);
    fader.setValue(-30.0, juce::dontSendNotification); // thumb at y 97..108
    const juce::ModifierKeys button(juce::ModifierKeys::leftButtonModifier);

    // Below the thumb: ignored, and the following drag does nothing either.
    fader.mouseDown(test::mouseEventAt(fader, {12.0f, 150.0f}, button));
    // The press at y 150 misses the thumb, so the drag to 190 must not move the value.
    fader.mouseDrag(test::mouseEventAt(fader, {12.0f, 190.0f}, button, true));
    fader.mouseUp(test::mouseEventAt(fader, {12.0f, 190.0f}, button, true));
    EXPECT_DOUBLE_EQ(fader.getValue(), -30.0);
    EXPECT_TRUE(calls.empty());

    // On the thumb: the drag starts and ends with the callback.
    fader.mouseDown(test::mouseEventAt(fader, {12.0f, 103.0f}, button));
    EXPECT_TRUE(fader.isDragging());
    fader.mouseUp(test::mouseEventAt(fader, {12.0f, 103.0f}, button));
    EXPECT_FALSE(fader.isDragging());
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));

    // After a real drag, a press beside the thumb must not reuse it.
    const double before = fader.getValue();
    // y 20 is above the thumb; the drag to 200 must neither move the value nor call the callback,
    // so nothing from the earlier drag is carried over.
    fader.mouseDown(test::mouseEventAt(fader, {12.0f, 20.0f}, button));
    fader.mouseDrag(test::mouseEventAt(fader, {12.0f, 200.0f}, button, true));
    fader.mouseUp(test::mouseEventAt(fader, {12.0f, 200.0f}, button, true));
    EXPECT_DOUBLE_EQ(fader.getValue(), before);
    EXPECT_EQ(calls.size(), 2u);
}
} // namespace
