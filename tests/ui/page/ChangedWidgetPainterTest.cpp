// A frame drawn by the widgets that changed shows exactly what the framework's walk of the page
// shows, and the walk is taken wherever the changed widgets alone would not draw the frame right.
#include "FrameDrawing.h"
#include "app/toolkit/WidgetTestSupport.h"
#include "ui/page/ChangedWidgetPainter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>
#include <memory>
#include <vector>

namespace varnel::testing
{
namespace
{
using component::ChangedWidgetPainter;

// A widget that fills itself and draws an antialiased line across, so that a part drawn from the
// wrong origin or outside its clip shows. One that paints unclipped keeps its line inside.
class Swatch : public juce::Component
{
public:
    enum class Clip
    {
        toBounds,
        none,
    };
    Swatch(juce::Colour fillColour, bool opaque, Clip clip = Clip::toBounds) : colour(fillColour)
    {
        setOpaque(opaque);
        setPaintingIsUnclipped(clip == Clip::none);
    }
    void paint(juce::Graphics& g) override
    {
        g.setColour(colour);
        if (isOpaque())
            g.fillRect(getLocalBounds()); // not the whole clip, which for one unclipped reaches past it
        else
            g.fillEllipse(getLocalBounds().toFloat().reduced(2.0f)); // leaves its corners to what is beneath
        g.setColour(colour.contrasting());
        const float inset = isPaintingUnclipped() ? 1.0f : 0.0f;
        g.drawLine(inset, inset, static_cast<float>(getWidth()) - inset, static_cast<float>(getHeight()) - inset, 1.5f);
    }
    juce::Colour colour;
};

// The page: counts the framework's walks through it (each ends drawing over its children).
class Page final : public Swatch
{
public:
    Page() : Swatch(juce::Colours::darkgrey, true) {}
    void paintOverChildren(juce::Graphics&) override { ++walks; }
    int walks = 0;
};

// A window's content holding a page with a strip of three meters (two of which paint unclipped),
// a ring under an opaque cover, a panel beside the strip and a banner that can show over the
// meters, and a widget outside the page.
struct Fixture
{
    Fixture()
    {
        content.setSize(220, 130);
        const std::tuple<juce::Component*, juce::Component*, juce::Rectangle<int>> placed[] = {
            {&content, &outside, {0, 0, 10, 10}}, {&content, &page, {10, 12, 190, 110}},
            {&page, &strip, {5, 5, 120, 95}},     {&page, &panel, {135, 5, 45, 95}},
            {&strip, &meterA, {10, 10, 21, 63}},  {&strip, &meterB, {31, 10, 21, 63}},
            {&strip, &ring, {60, 11, 41, 41}},    {&strip, &cover, {60, 11, 41, 41}},
            {&strip, &meterC, {104, 10, 12, 63}}, {&strip, &label, {10, 78, 40, 12}},
            {&strip, &banner, {0, 40, 120, 17}},
        };
        for (const auto& [parent, child, bounds] : placed)
        {
            parent->addAndMakeVisible(child);
            child->setBounds(bounds);
        }
        banner.setVisible(false);
        ChangedWidgetPainter::installOn(page);
    }

    ChangedWidgetPainter& painter() { return *ChangedWidgetPainter::of(page); }

    juce::Component content;
    Page page;
    Swatch strip{juce::Colours::navy, true};
    Swatch panel{juce::Colours::teal, true};
    Swatch meterA{juce::Colours::red, true};
    Swatch meterB{juce::Colours::green, true, Swatch::Clip::none};
    Swatch meterC{juce::Colours::blue, true, Swatch::Clip::none};
    Swatch ring{juce::Colours::yellow, false};
    Swatch cover{juce::Colours::orange, true};
    Swatch banner{juce::Colours::white, false};
    Swatch outside{juce::Colours::pink, true};
    Swatch label{juce::Colours::white, false};
};

enum class Widget
{
    meterA,
    meterB,
    meterC,
    ring,
    cover,
    strip,
    panel,
    outside,
    label,
};

juce::Component& widgetOf(Fixture& f, Widget which)
{
    switch (which)
    {
        case Widget::meterA: return f.meterA;
        case Widget::meterB: return f.meterB;
        case Widget::meterC: return f.meterC;
        case Widget::ring: return f.ring;
        case Widget::cover: return f.cover;
        case Widget::strip: return f.strip;
        case Widget::panel: return f.panel;
        case Widget::outside: return f.outside;
        case Widget::label: return f.label;
    }
    return f.page;
}

struct FrameCase
{
    const char* name;
    std::vector<Widget> changed;
    // The dirty region: parts of widgets, in each widget's own coordinates.
    std::vector<std::pair<Widget, juce::Rectangle<int>>> dirty;
    bool bannerShows;
    bool drawnByTheWidgets;
};

const FrameCase frameCases[] = {
    {"TheChangedRowsOfTwoMeters",
     {Widget::meterA, Widget::meterB},
     {{Widget::meterA, {0, 7, 21, 13}}, {Widget::meterB, {0, 30, 21, 33}}},
     false,
     true},
    {"TheChangedRowsOfTwoUnclippedMeters",
     {Widget::meterC, Widget::meterB},
     {{Widget::meterB, {0, 20, 21, 9}}, {Widget::meterC, {0, 3, 12, 40}}},
     false,
     true},
    {"AWholeMeter", {Widget::meterB}, {{Widget::meterB, {0, 0, 21, 63}}}, false, true},
    {"AnUnclippedMeterThatDidNotAskForTheWholeArea",
     {Widget::meterB},
     {{Widget::meterB, {0, 5, 21, 10}}, {Widget::meterC, {0, 5, 12, 10}}},
     false,
     false},
    {"ARingDrawnByTheOpaqueWidgetOverIt", {Widget::ring}, {{Widget::ring, {20, 0, 21, 21}}}, false, true},
    {"AMeterAndAWidgetOutsideThePage",
     {Widget::outside, Widget::meterA},
     {{Widget::meterA, {3, 3, 10, 10}}},
     false,
     true},
    {"AreaBeyondTheChangedWidgets",
     {Widget::meterA},
     {{Widget::meterA, {0, 5, 21, 10}}, {Widget::strip, {60, 70, 20, 20}}},
     false,
     false},
    {"AChangedMeterThatDidNotAskForTheWholeArea",
     {Widget::meterA},
     {{Widget::meterA, {0, 5, 21, 10}}, {Widget::meterB, {0, 5, 21, 10}}},
     false,
     false},
    {"ABannerOverAChangedMeter", {Widget::meterA}, {{Widget::meterA, {0, 30, 21, 20}}}, true, false},
    {"AWidgetThatLetsWhatIsBeneathShowAndHasNoCover", {Widget::label}, {{Widget::label, {5, 2, 20, 8}}}, false, false},
    {"AnOpaqueParentThatChangedWithItsChildren",
     {Widget::strip, Widget::meterA},
     {{Widget::strip, {0, 0, 60, 30}}},
     false,
     true},
    {"NothingChanged", {}, {{Widget::meterA, {0, 0, 21, 63}}}, false, false},
};

void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChangedWidgetFrame : public ::testing::TestWithParam<std::tuple<FrameCase, float>>
{
};

TEST_P(ChangedWidgetFrame, ShowsWhatTheFrameworkShowsAndWalksThePageWhereItMust)
{
    const auto& [c, scale] = GetParam();
    Fixture f;
    f.banner.setVisible(c.bannerShows);
    std::vector<juce::Rectangle<int>> region;
    for (const auto& [which, area] : c.dirty)
        region.push_back(f.content.getLocalArea(&widgetOf(f, which), area));
    const auto before = unpaintedWindow(f.content, scale);

    for (const auto which : c.changed)
        f.painter().widgetChanged(widgetOf(f, which));
    const auto drawn = drawFrame(f.content, region, scale, before);
    // At 1.5 a widget's edge can fall inside a device pixel that also shows what lies beside it,
    // which only the walk draws: whichever way the frame went, it must look the same.
    if (scale != 1.5f)
    {
        EXPECT_EQ(f.page.walks == 0, c.drawnByTheWidgets);
    }

    // The same frame drawn by the framework's walk (nothing changed is announced).
    const int walks = f.page.walks;
    const auto walked = drawFrame(f.content, region, scale, before);
    EXPECT_EQ(f.page.walks, walks + 1);
    EXPECT_EQ(firstDifference(drawn, walked), "");
    EXPECT_NE(firstDifference(drawn, before), "") << "the frame drew nothing";
}

INSTANTIATE_TEST_SUITE_P(Frames, ChangedWidgetFrame,
                         ::testing::Combine(::testing::ValuesIn(frameCases), ::testing::Values(1.0f, 1.5f, 2.0f)),
                         [](const auto& info) {
                             const float scale = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "AtScale"
                                    + std::to_string(juce::roundToInt(scale * 100.0f));
                         });

TEST(ChangedWidgetPainter, AChangedWidgetGoneOrHiddenBeforeTheFrameLeavesTheFrameToTheWalk)
{
    for (const bool deleted : {true, false})
    {
        Fixture f;
        auto meter = std::make_unique<Swatch>(juce::Colours::red, true);
        f.strip.addAndMakeVisible(*meter);
        meter->setBounds(f.meterA.getBounds().translated(0, 20).withHeight(10));
        const auto region = std::vector{f.content.getLocalArea(meter.get(), meter->getLocalBounds())};
        const auto before = unpaintedWindow(f.content, 1.0f);
        f.painter().widgetChanged(*meter);
        if (deleted)
            meter.reset();
        else
            meter->setVisible(false);
        const auto drawn = drawFrame(f.content, region, 1.0f, before);
        EXPECT_EQ(f.page.walks, 1) << (deleted ? "deleted" : "hidden");
        EXPECT_EQ(firstDifference(drawn, drawFrame(f.content, region, 1.0f, before)), "");
    }
}

TEST(ChangedWidgetPainter, EachFrameForgetsTheWidgetsOfTheFrameBefore)
{
    Fixture f;
    const auto region = std::vector{f.content.getLocalArea(&f.meterA, juce::Rectangle<int>(0, 0, 21, 20))};
    const auto before = unpaintedWindow(f.content, 1.0f);
    f.painter().widgetChanged(f.meterA);
    drawFrame(f.content, region, 1.0f, before);
    EXPECT_EQ(f.page.walks, 0);
    drawFrame(f.content, region, 1.0f, before);
    EXPECT_EQ(f.page.walks, 1) << "an area the meter did not ask for again";
}

TEST(ChangedWidgetPainter, MoreChangedWidgetsThanItKeepsLeaveTheFrameToTheWalk)
{
    Fixture f;
    const auto region = std::vector{f.content.getLocalArea(&f.meterA, juce::Rectangle<int>(0, 0, 21, 20))};
    for (std::size_t i = 0; i <= ChangedWidgetPainter::maxChangedWidgets; ++i)
        f.painter().widgetChanged(f.meterA);
    drawFrame(f.content, region, 1.0f, unpaintedWindow(f.content, 1.0f));
    EXPECT_EQ(f.page.walks, 1);
}

TEST(ChangedWidgetPainter, APageWithACachedImageOfItsOwnKeepsIt)
{
    juce::Component page;
    page.setBufferedToImage(true);
    auto* own = page.getCachedComponentImage();
    ChangedWidgetPainter::installOn(page);
    EXPECT_EQ(page.getCachedComponentImage(), own);
    EXPECT_EQ(ChangedWidgetPainter::of(page), nullptr);
}
} // namespace
} // namespace varnel::testing
