// The channel strips as the page lays them out, held against the places, tooltip numbers and
// images listed for them: every widget's bounds at the strip's size on the page, every tooltip
// number of the strips, and every image at both resolutions with the size its widget gets.
#include "StripTestSupport.h"
#include "app/toolkit/EmbeddedIcons.h"
#include "ui/marsk/StereoLink.h"

#include <gtest/gtest.h>

#include <map>

namespace varnel::testing
{
namespace
{
using component::marsk::CommonWidget;
using component::marsk::InputWidget;
using component::marsk::OutputWidget;
namespace images = component::marsk::stripImages;
using R = juce::Rectangle<int>;

// SetUp runs plugAndOpen without a tick: the layout, tooltip and image checks read the strips as
// built.
class StripLayoutTest : public MarskStripTest
{
protected:
    void SetUp() override { plugAndOpen(); }
};

// ---- bounds ----

const std::map<InputWidget, R> kInputBounds = {
    {InputWidget::autosetupButton, {8, 39, 121, 26}},
    {InputWidget::gainKnob, {22, 80, 94, 93}},
    {InputWidget::phantomPowerSwitch, {11, 194, 36, 25}},
    {InputWidget::highPassFilterSwitch, {53, 194, 36, 25}},
    {InputWidget::phaseFlipSwitch, {95, 194, 36, 25}},
    {InputWidget::muteButton, {34, 227, 69, 26}},
    {InputWidget::expanderSwitch, {8, 275, 21, 21}},
    {InputWidget::expanderButton, {35, 275, 95, 21}},
    {InputWidget::compressorSwitch, {8, 304, 21, 21}},
    {InputWidget::compressorButton, {35, 304, 95, 21}},
    {InputWidget::equalizerSwitch, {8, 333, 21, 21}},
    {InputWidget::equalizerButton, {35, 333, 95, 21}},
    {InputWidget::clipMark, {69, 392, 21, 4}},
    {InputWidget::levelMeter, {69, 398, 21, 163}},
    {InputWidget::mixAFader, {18, 398, 20, 163}},
    {InputWidget::mixBFader, {100, 398, 20, 163}},
    {InputWidget::levelScale, {53, 396, 12, 168}},
    {InputWidget::mixAButton, {16, 573, 26, 26}},
    {InputWidget::mixBButton, {96, 573, 26, 26}},
    {InputWidget::linkButton, {62, 579, 13, 13}},
};

// Bounds are relative to each strip, so both input strips are held against the one table above.
TEST_F(StripLayoutTest, EveryWidgetOfBothInputStripsLiesWhereTheStripPlacesIt)
{
    for (int i : {0, 1})
    {
        auto& strip = host->input(i);
        // The table fits only a strip 138 pixels wide, so the ASSERT stops a strip of any other
        // width before its widgets are compared.
        ASSERT_EQ(strip.getBounds().getWidth(), 138);
        for (const auto& [which, bounds] : kInputBounds)
            EXPECT_EQ(strip.widget(which).getBounds(), bounds)
                << "input " << i << " widget " << static_cast<int>(which);
    }
}

// Playback strip at 170 and aux/mobile strip at 157 pixels.
const std::map<CommonWidget, std::pair<R, R>> kCommonBounds = {
    {CommonWidget::leftMeter, {{85, 43, 9, 158}, {79, 43, 9, 158}}},
    {CommonWidget::rightMeter, {{95, 43, 9, 158}, {89, 43, 9, 158}}},
    {CommonWidget::divider, {{94, 43, 1, 158}, {88, 43, 1, 158}}},
    {CommonWidget::mixAFader, {{30, 16, 20, 185}, {24, 16, 20, 185}}},
    {CommonWidget::mixBFader, {{119, 16, 20, 185}, {113, 16, 20, 185}}},
    {CommonWidget::levelScale, {{63, 39, 14, 166}, {57, 39, 14, 166}}},
    {CommonWidget::mixAButton, {{27, 215, 26, 26}, {20, 215, 26, 26}}},
    {CommonWidget::mixBButton, {{117, 215, 26, 26}, {110, 215, 26, 26}}},
    {CommonWidget::linkButton, {{78, 221, 13, 13}, {71, 221, 13, 13}}},
    {CommonWidget::duckerSwitch, {{25, 254, 21, 21}, {18, 254, 21, 21}}},
    {CommonWidget::duckerButton, {{50, 254, 95, 21}, {43, 254, 95, 21}}},
};

// Indexes 0 and 1 are the 157-pixel aux and mobile strips, and 2 to 5 are 170 wide.
TEST_F(StripLayoutTest, EveryWidgetOfTheCommonStripsLiesWhereTheStripPlacesIt)
{
    for (int i = 0; i < 6; ++i)
    {
        auto& strip = host->common(i);
        // Narrow strips take the second rectangle of each pair. For example, the left meter moves
        // from x 85 to 79 (6 pixels), while the Mix A button moves from 27 to 20 (7 pixels), so
        // the shift differs per widget.
        const bool narrow = i < 2;
        ASSERT_EQ(strip.getWidth(), narrow ? 157 : 170);
        for (const auto& [which, bounds] : kCommonBounds)
            EXPECT_EQ(strip.widget(which).getBounds(), narrow ? bounds.second : bounds.first)
                << "common strip " << i << " widget " << static_cast<int>(which);
    }
    // The aux overlay's picture and caption share the one rectangle 8, 28, 141, 232.
    EXPECT_EQ(host->aux().getOverlayPicture()->getBounds(), R(8, 28, 141, 232));
    EXPECT_EQ(host->aux().getOverlayLabel()->getBounds(), R(8, 28, 141, 232));
    // Out 1/2 has no overlay, and asking for its picture yields nullptr.
    EXPECT_EQ(host->common(2).getOverlayPicture(), nullptr);
}

// Seven output strips share one table of bounds. Only some of them carry every widget in it.
TEST_F(StripLayoutTest, EveryWidgetOfTheOutputStripsLiesWhereTheStripPlacesIt)
{
    const std::map<OutputWidget, R> bounds = {
        {OutputWidget::sourceBox, {13, 39, 85, 29}},   {OutputWidget::leftMeter, {40, 87, 9, 150}},
        {OutputWidget::rightMeter, {50, 87, 9, 150}},  {OutputWidget::divider, {49, 87, 1, 150}},
        {OutputWidget::levelScale, {24, 85, 12, 154}}, {OutputWidget::volumeFader, {73, 87, 20, 150}},
        {OutputWidget::muteButton, {26, 254, 55, 26}},
    };
    for (int i = 0; i < 7; ++i)
    {
        auto& strip = host->output(i);
        const bool hardwareOutput = i >= 3;
        // Strips 0 to 2 have no mute button, while 3 to 6 have one.
        EXPECT_EQ(strip.getMuteButton() != nullptr, hardwareOutput) << "output " << i;
        for (const auto& [which, at] : bounds)
        {
            // widget() yields null for a widget the strip lacks, so only the widgets present are
            // compared.
            if (auto* widget = strip.widget(which))
            {
                EXPECT_EQ(widget->getBounds(), at) << "output " << i << " widget " << static_cast<int>(which);
            }
        }
    }
    // The mobile output's overlay is narrower and placed lower than the aux overlay: 8, 33, 86,
    // 222.
    EXPECT_EQ(host->mobileOut().getOverlayPicture()->getBounds(), R(8, 33, 86, 222));
}

// Each widget drawn from one picture is paired with that picture, and every pair must match at the
// 1x size.
TEST_F(StripLayoutTest, ThePicturesDrawnAtTheirOwnSizeGetBoundsOfThatSize)
{
    // Scales, knob, dividers, buttons and meters: the layout's sizes are the artwork's sizes.
    std::vector<std::pair<juce::Component*, const component::MultiRes*>> drawn;
    for (int i : {0, 1})
    {
        auto& strip = host->input(i);
        // The gain knob is compared through its face image, and the meter through its background.
        drawn.emplace_back(&strip.widget(InputWidget::gainKnob), &strip.getGainKnob().getFace());
        drawn.emplace_back(&strip.getLevelMeter(), &strip.getLevelMeter().getBackgroundImage());
        // The level scale widget is read as a Picture to reach the image it draws.
        drawn.emplace_back(&strip.widget(InputWidget::levelScale),
                           &static_cast<component::Picture&>(strip.widget(InputWidget::levelScale)).getImage());
        // These buttons are compared through their default image, which sets their size.
        for (auto which : {InputWidget::autosetupButton, InputWidget::phantomPowerSwitch, InputWidget::muteButton,
                           InputWidget::expanderSwitch, InputWidget::equalizerButton, InputWidget::mixBButton,
                           InputWidget::linkButton})
            drawn.emplace_back(&strip.button(which), &strip.button(which).getImages().defaultImage);
    }
    for (int i = 0; i < 6; ++i)
    {
        auto& strip = host->common(i);
        for (auto which : {CommonWidget::levelScale, CommonWidget::divider})
            drawn.emplace_back(&strip.widget(which), &static_cast<component::Picture&>(strip.widget(which)).getImage());
        // Of the two meters, only the left one of each common strip is compared.
        drawn.emplace_back(&strip.getMeter(CommonWidget::leftMeter),
                           &strip.getMeter(CommonWidget::leftMeter).getBackgroundImage());
        for (auto which : {CommonWidget::mixAButton, CommonWidget::linkButton, CommonWidget::duckerSwitch,
                           CommonWidget::duckerButton})
            drawn.emplace_back(&strip.button(which), &strip.button(which).getImages().defaultImage);
    }
    for (int i = 0; i < 7; ++i)
    {
        auto& strip = host->output(i);
        for (auto which : {OutputWidget::levelScale, OutputWidget::divider})
            drawn.emplace_back(strip.widget(which), &static_cast<component::Picture*>(strip.widget(which))->getImage());
        drawn.emplace_back(&strip.getMeter(OutputWidget::rightMeter),
                           &strip.getMeter(OutputWidget::rightMeter).getBackgroundImage());
        // A mute button is compared only on the strips that have one.
        if (auto* mute = strip.getMuteButton())
            drawn.emplace_back(mute, &mute->getImages().defaultImage);
    }
    for (const auto& [widget, image] : drawn)
    {
        // The parent strip's bounds appear in the message to show which strip a failing widget
        // belongs to.
        EXPECT_EQ(widget->getWidth(), image->getWidth()) << widget->getParentComponent()->getBounds().toString();
        EXPECT_EQ(widget->getHeight(), image->getHeight()) << widget->getParentComponent()->getBounds().toString();
    }
    // Backgrounds: the strip's own size.
    for (auto* strip : host->all())
    {
        // Each strip is itself a Picture, whose image is the strip's background. That image must
        // match the strip's own width and height.
        const auto& background = static_cast<component::Picture*>(strip)->getImage();
        EXPECT_EQ(background.getWidth(), strip->getWidth());
        EXPECT_EQ(background.getHeight(), strip->getHeight());
    }
}

TEST(StereoLinkLayoutTest, TheButtonAndTheCoverTakeTheirPlacesOnThePage)
{
    // The link button sits at x 118 to 158 and y 172 to 197 on the page.
    EXPECT_EQ(component::marsk::StereoLinkButton::pageBounds(), R(118, 172, 40, 25));
    // The cover spans x 139 to 275 and y 100 to 705, the area over input 2 that the stereo link
    // test clicks into.
    EXPECT_EQ(component::marsk::StereoLinkCover::pageBounds(), R(139, 100, 136, 605));
}

// ---- tooltips ----

int tipOf(juce::Component& widget)
{
    // Returns the one tooltip number of a button, knob or picture. A key holding more than one
    // number, or any other kind of widget, gives 0, so 0 in the table stands for both cases.
    if (auto* button = dynamic_cast<component::Button*>(&widget))
        return button->getTooltipKey().isSingle() ? button->getTooltipKey().first() : 0;
    if (auto* knob = dynamic_cast<component::Knob*>(&widget))
        return knob->getTooltipKey().isSingle() ? knob->getTooltipKey().first() : 0;
    if (auto* picture = dynamic_cast<component::Picture*>(&widget))
        return picture->getTooltipKey().isSingle() ? picture->getTooltipKey().first() : 0;
    return 0;
}

TEST_F(StripLayoutTest, EveryWidgetShowsItsTooltipNumber)
{
    // The numbers follow the strips. Input 1 uses 11xx and input 2 uses 12xx, for example
    // autosetup 1111 against phantom power 1213. Out 3/4's ducker switch and Ducker button share
    // 1336.
    const struct
    {
        const char* widget;
        // Each case finds its widget through the host passed in, so the table can be built before
        // the loop reads the host.
        std::function<juce::Component&(StripHost&)> find;
        int tip; // 0: none
    } cases[] = {
        {"Input 2 name", [](auto& h) -> juce::Component& { return *h.input(1).getNameLabel(); }, 1201},
        {"Input 1 Autosetup",
         [](auto& h) -> juce::Component& { return h.input(0).widget(InputWidget::autosetupButton); }, 1111},
        {"Input 1 gain knob", [](auto& h) -> juce::Component& { return h.input(0).widget(InputWidget::gainKnob); },
         1112},
        {"Input 2 phantom power",
         [](auto& h) -> juce::Component& { return h.input(1).widget(InputWidget::phantomPowerSwitch); }, 1213},
        {"Input 2 high-pass filter",
         [](auto& h) -> juce::Component& { return h.input(1).widget(InputWidget::highPassFilterSwitch); }, 1214},
        {"Input 2 phase flip",
         [](auto& h) -> juce::Component& { return h.input(1).widget(InputWidget::phaseFlipSwitch); }, 1215},
        {"Input 2 MUTE", [](auto& h) -> juce::Component& { return h.input(1).widget(InputWidget::muteButton); }, 1216},
        {"Input 2 Mix A", [](auto& h) -> juce::Component& { return h.input(1).widget(InputWidget::mixAButton); }, 1217},
        {"Input 2 Mix B", [](auto& h) -> juce::Component& { return h.input(1).widget(InputWidget::mixBButton); }, 1218},
        {"Input 2 link", [](auto& h) -> juce::Component& { return h.input(1).widget(InputWidget::linkButton); }, 1219},
        {"Input 1 compressor switch",
         [](auto& h) -> juce::Component& { return h.input(0).widget(InputWidget::compressorSwitch); }, 0},
        {"Input 1 Equalizer",
         [](auto& h) -> juce::Component& { return h.input(0).widget(InputWidget::equalizerButton); }, 0},
        {"Aux in overlay", [](auto& h) -> juce::Component& { return *h.aux().getOverlayPicture(); }, 1302},
        {"Mobile in overlay", [](auto& h) -> juce::Component& { return *h.mobileIn().getOverlayPicture(); }, 1312},
        {"Out 3/4 name", [](auto& h) -> juce::Component& { return *h.common(3).getNameLabel(); }, 1331},
        {"Out 3/4 ducker switch",
         [](auto& h) -> juce::Component& { return h.common(3).widget(CommonWidget::duckerSwitch); }, 1336},
        {"Out 3/4 Ducker", [](auto& h) -> juce::Component& { return h.common(3).widget(CommonWidget::duckerButton); },
         1336},
        {"Out 3/4 Mix A", [](auto& h) -> juce::Component& { return h.common(3).widget(CommonWidget::mixAButton); },
         1337},
        {"Out 3/4 Mix B", [](auto& h) -> juce::Component& { return h.common(3).widget(CommonWidget::mixBButton); },
         1338},
        {"Out 3/4 link", [](auto& h) -> juce::Component& { return h.common(3).widget(CommonWidget::linkButton); },
         1339},
        {"Out 7/8 link", [](auto& h) -> juce::Component& { return h.common(5).widget(CommonWidget::linkButton); },
         1359},
        {"Loopback icon", [](auto& h) -> juce::Component& { return *h.output(0).getCaptionPicture(); }, 1382},
        {"Headphone 2 icon", [](auto& h) -> juce::Component& { return *h.output(5).getCaptionPicture(); }, 1442},
        {"Mobile out icon", [](auto& h) -> juce::Component& { return *h.mobileOut().getCaptionPicture(); }, 1452},
        {"Mobile out overlay", [](auto& h) -> juce::Component& { return *h.mobileOut().getOverlayPicture(); }, 1453},
        {"Speakers MUTE", [](auto& h) -> juce::Component& { return *h.output(3).getMuteButton(); }, 0},
    };
    for (const auto& c : cases)
    {
        auto& widget = c.find(*host);
        // Labels are not handled by tipOf, so a label's number is read directly as the first entry
        // of its key.
        if (auto* label = dynamic_cast<component::LabelWithTooltip*>(&widget))
            EXPECT_EQ(label->getTooltipKey().first(), c.tip) << c.widget;
        else
            EXPECT_EQ(tipOf(widget), c.tip) << c.widget;
    }
}

// ---- artwork ----

TEST(StripImagesTest, EveryImageOfTheStripsLoadsAtBothSizes)
{
    DefaultLookAndFeel lookAndFeel;
    // Each single image listed in the table is loaded by name and checked against its listed size.
    for (const auto& spec : images::table.singleImages())
    {
        SCOPED_TRACE(std::string(spec.name));
        const auto image = images::image(spec.name);
        // An image must hold exactly two resolutions: [0] at the listed size and [1] at twice
        // that.
        ASSERT_EQ(image.getImages().size(), 2u);
        const auto& plain = image.getImages()[0];
        const auto& twice = image.getImages()[1];
        EXPECT_EQ(plain.getWidth(), spec.width);
        EXPECT_EQ(plain.getHeight(), spec.height);
        EXPECT_EQ(twice.getWidth(), 2 * spec.width);
        EXPECT_EQ(twice.getHeight(), 2 * spec.height);
        // Only the top-left and bottom-right pixels are tested for opacity.
        const bool cornersOpaque =
            plain.getPixelAt(0, 0).isOpaque() && plain.getPixelAt(spec.width - 1, spec.height - 1).isOpaque();
        // Images with an opaque edge need both tested corners opaque. All others need a top-left
        // alpha below 0x40, that is 64 of 255.
        if (spec.edge == component::ImageEdge::opaque)
            EXPECT_TRUE(cornersOpaque) << "a background, meter, scale or track covers its area";
        else
            EXPECT_LT(plain.getPixelAt(0, 0).getAlpha(), 0x40) << "drawn over a panel: its corners show the panel";
    }
}

TEST(StripImagesTest, EveryButtonSetHasItsStatesOfOneSizeWithTransparentCornersEachLookingDifferent)
{
    DefaultLookAndFeel lookAndFeel;
    for (const auto& set : images::table.buttonImageSets())
    {
        SCOPED_TRACE(std::string(set.base));
        const auto states = images::buttonImages(set.base);
        // Default and active are always checked. Four-state sets add pressed and hover, while
        // two-state sets must leave those two empty.
        std::vector<const component::MultiRes*> present{&states.defaultImage, &states.active};
        if (set.fourStates)
            present.insert(present.end(), {&states.pressed, &states.hover});
        else
            EXPECT_TRUE(states.pressed.isEmpty() && states.hover.isEmpty()) << "two states only";
        for (const auto* state : present)
        {
            ASSERT_EQ(state->getImages().size(), 2u);
            EXPECT_EQ(state->getWidth(), set.width);
            EXPECT_EQ(state->getHeight(), set.height);
            EXPECT_EQ(state->getImages()[1].getWidth(), 2 * set.width);
            EXPECT_EQ(state->getImages()[1].getHeight(), 2 * set.height);
            // Every state's top-left pixel must be mostly transparent, below alpha 64.
            EXPECT_LT(state->getImages()[0].getPixelAt(0, 0).getAlpha(), 0x40) << "rounded corners";
        }
        // Each state is compared pixel by pixel with the default at 1x, stopping at the first
        // pixel that differs. The size checks above make the two images the same size.
        const auto& plain = states.defaultImage.getImages()[0];
        // The loop starts at 1 because present[0] is the default image itself.
        for (std::size_t i = 1; i < present.size(); ++i)
        {
            const auto& other = present[i]->getImages()[0];
            bool differs = false;
            for (int y = 0; y < plain.getHeight() && !differs; ++y)
                for (int x = 0; x < plain.getWidth() && !differs; ++x)
                    differs = plain.getPixelAt(x, y) != other.getPixelAt(x, y);
            EXPECT_TRUE(differs) << "state " << i << " looks like the default";
        }
    }
}

TEST(StripImagesTest, ANameOutsideTheTableIsAFaultOfTheProgramNamingTheImage)
{
    try
    {
        // An unknown name must throw std::logic_error. FAIL is reached only if nothing is thrown.
        images::image("marsk-no-such-image");
        FAIL() << "no error";
    }
    catch (const std::logic_error& error)
    {
        // The error's message must contain the name that was asked for.
        EXPECT_NE(std::string(error.what()).find("marsk-no-such-image"), std::string::npos);
    }
    // An unknown button set name must throw the same kind of error.
    EXPECT_THROW(images::buttonImages("marsk-no-such-set"), std::logic_error);
}

TEST(StripImagesTest, ThePagesPicturesHaveTheSizesTheStripsExpect)
{
    DefaultLookAndFeel lookAndFeel;
    using images::OutputIcon;
    const struct
    {
        OutputIcon icon;
        int width, height;
    } icons[] = {{OutputIcon::loopback1, 26, 18}, {OutputIcon::loopback2, 26, 18},  {OutputIcon::loopback3, 26, 18},
                 {OutputIcon::speakers, 26, 19},  {OutputIcon::headphone1, 20, 24}, {OutputIcon::headphone2, 20, 24},
                 {OutputIcon::mobile, 13, 23}};
    // The three loopback icons share 26 by 18, while the speakers icon is one pixel taller.
    for (const auto& i : icons)
    {
        const auto icon = images::outputIcon(i.icon);
        EXPECT_EQ(icon.getWidth(), i.width) << static_cast<int>(i.icon);
        EXPECT_EQ(icon.getHeight(), i.height) << static_cast<int>(i.icon);
    }
    // The aux plug and mobile cable pictures share a height of 106 and differ in width.
    EXPECT_EQ(images::auxPlugPicture().getWidth(), 18);
    EXPECT_EQ(images::auxPlugPicture().getHeight(), 106);
    EXPECT_EQ(images::mobileCablePicture().getWidth(), 36);
    EXPECT_EQ(images::mobileCablePicture().getHeight(), 106);
}
} // namespace
} // namespace varnel::testing
