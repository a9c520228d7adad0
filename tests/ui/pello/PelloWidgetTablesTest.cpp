// The PELLO page's widget tables held against the PELLO tree's own golden list of leaves (an
// independent record of every leaf, its type and access), and the built page against plain
// geometry: every bound widget names a leaf it can show or change, every tooltip number is
// the page's once and lies in its panel's block, and no two controls share a pixel.
#include "PelloPageTestSupport.h"
#include "app/toolkit/ComboBox.h"
#include "app/toolkit/Label.h"
#include "app/toolkit/Overlays.h"
#include "app/toolkit/Picture.h"
#include "app/toolkit/VertSlider.h"
#include "model/PelloTreeGolden.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace varnel::component::pello
{
namespace
{
// One golden entry: the leaf's type as written, and whether its access column reads "rw".
struct Leaf
{
    std::string type;
    bool writable;
};

// Parses the golden text into a map from path to Leaf. Lines with fewer than three
// whitespace-separated fields are skipped, a repeated path keeps its last line, and any access
// other than "rw" counts as read-only.
std::map<std::string, Leaf> goldenLeaves()
{
    std::map<std::string, Leaf> leaves;
    std::istringstream lines(testing::kPelloGolden);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        std::string path, type, access;
        if (fields >> path >> type >> access)
            leaves[path] = {type, access == "rw"};
    }
    return leaves;
}

// What a widget kind can show: the leaf types it reads and whether it writes.
struct Shows
{
    // Leaf types this widget kind can display.
    std::set<std::string> types;
    // When true, the leaf must be writable. When false, access is not checked, so a reading may
    // sit on a writable leaf.
    bool writes;
};

// The ASSERT returns only from this helper, so a missing path fails the test while the caller goes
// on to its next row.
void expectLeaf(const std::map<std::string, Leaf>& leaves, const std::string& path, const Shows& shows)
{
    const auto found = leaves.find(path);
    ASSERT_NE(found, leaves.end()) << path << " is no leaf of the PELLO tree";
    EXPECT_TRUE(shows.types.contains(found->second.type)) << path << " is " << found->second.type;
    if (shows.writes)
    {
        EXPECT_TRUE(found->second.writable) << path << " cannot be written";
    }
}

const Shows aSwitch{{"bool"}, true};
const Shows aSwitchOverANumber{{"bool", "double"}, true}; // a button writes true or false; a number leaf takes 1 or 0
const Shows aControl{{"double"}, true};
const Shows aReading{{"double"}, false};
// A read-only indicator over a bool leaf, used for clip marks.
const Shows aFlag{{"bool"}, false};

TEST(PelloWidgetTablesTest, EveryInputStripWidgetNamesALeafItCanShow)
{
    const auto leaves = goldenLeaves();
    using Kind = InputWidgetRow::Kind;
    for (const auto& row : inputWidgetRows())
    {
        // Rows without a property are not bound to the tree and are skipped.
        if (row.property == nullptr)
            continue;
        SCOPED_TRACE(row.name);
        // byKind.at throws for a kind that is not listed, so a new Kind fails here until it is
        // given a Shows.
        const std::map<Kind, Shows> byKind{{Kind::imageSwitch, aSwitch}, {Kind::styleSwitch, aSwitch},
                                           {Kind::muteSwitch, aSwitch},  {Kind::knob, aControl},
                                           {Kind::ring, aReading},       {Kind::meter, aReading},
                                           {Kind::clipMark, aFlag}};
        for (const auto* group : {"Microphone", "Instrument"})
        {
            // Index 0 of row.at is the microphone strip and index 1 the instrument strip; an empty
            // entry means the widget is not placed on that strip.
            const bool onStrip = !row.at[std::string_view(group) == "Microphone" ? 0 : 1].isEmpty();
            if (onStrip)
                expectLeaf(leaves, std::string("Main/") + group + "/" + row.property->toString().toStdString(),
                           byKind.at(row.kind));
        }
    }
}

TEST(PelloWidgetTablesTest, EveryOutputStripWidgetNamesALeafItCanShow)
{
    const auto leaves = goldenLeaves();
    using Kind = OutputWidgetRow::Kind;
    const std::map<Kind, Shows> byKind{{Kind::fader, aControl}, {Kind::muteButton, aSwitch}, {Kind::meter, aReading}};
    const char* groups[] = {"Loopback", "Speaker", "Headphone"};
    for (const auto& row : outputWidgetRows())
    {
        if (row.property == nullptr)
            continue;
        SCOPED_TRACE(row.name);
        // k indexes groups and row.at together, so the group order must match the order of the
        // table's columns.
        for (std::size_t k = 0; k < 3; ++k)
        {
            const auto path = std::string("Main/") + groups[k] + "/" + row.property->toString().toStdString();
            // The check runs both ways: a strip that shows nothing for a row must also have no
            // such leaf in the tree.
            if (row.at[k].isEmpty())
                EXPECT_FALSE(leaves.contains(path)) << "the tree has " << path << " but the strip shows nothing";
            else
                expectLeaf(leaves, path, byKind.at(row.kind));
        }
    }
}

TEST(PelloWidgetTablesTest, EveryMonitorPanelWidgetNamesALeafItCanShow)
{
    const auto leaves = goldenLeaves();
    using Kind = MonitorWidgetRow::Kind;
    const std::map<Kind, Shows> byKind{
        {Kind::knob, aControl}, {Kind::imageSwitch, aSwitch}, {Kind::textSwitch, aSwitchOverANumber}};
    for (const auto& row : monitorWidgetRows())
        if (row.property != nullptr)
        {
            SCOPED_TRACE(row.name);
            expectLeaf(leaves, "Main/Monitor/" + row.property->toString().toStdString(), byKind.at(row.kind));
        }
}

// ---- the built page ----

class PelloPageGeometryTest : public testing::PelloPageTest
{
protected:
    // Every geometry test starts from an opened page.
    void SetUp() override { openPage(); }

    // Every descendant of the page with the tooltip key it shows.
    std::vector<std::pair<juce::Component*, tooltips::TooltipKey>> tooltipKeys()
    {
        std::vector<std::pair<juce::Component*, tooltips::TooltipKey>> keys;
        // Walks every descendant and records only the four kinds that carry a tooltip key. The
        // first matching cast wins for a component that is more than one kind.
        ref::forEachComponent(page.get(), [&keys](juce::Component* c) {
            if (auto* b = dynamic_cast<Button*>(c))
                keys.emplace_back(c, b->getTooltipKey());
            else if (auto* k = dynamic_cast<Knob*>(c))
                keys.emplace_back(c, k->getTooltipKey());
            else if (auto* p = dynamic_cast<Picture*>(c))
                keys.emplace_back(c, p->getTooltipKey());
            else if (auto* l = dynamic_cast<LabelWithTooltip*>(c))
                keys.emplace_back(c, l->getTooltipKey());
        });
        return keys;
    }
};

TEST_F(PelloPageGeometryTest, EveryTooltipNumberIsThePagesOnceAndLiesInItsPanelsBlock)
{
    // The block of each panel, and the panel the page's table puts there.
    const std::vector<std::pair<juce::Component*, std::pair<int, int>>> blocks{
        {&page->getInputsCaption(), {2001, 2002}},
        {&page->getInputStrip(0), {2100, 2200}},
        {&page->getInputStrip(1), {2200, 2300}},
        {&page->getHeader(), {2300, 2400}},
        {&page->getOutputStrip(OutputKind::loopback), {2370, 2380}},
        {&page->getOutputStrip(OutputKind::speaker), {2380, 2390}},
        {&page->getOutputStrip(OutputKind::headphone), {2390, 2400}},
        {&page->getMonitorPanel(), {2400, 2410}},
    };
    std::set<int> numbers;
    int shown = 0;
    for (const auto& [component, key] : tooltipKeys())
    {
        // Keys that are not single are neither counted nor checked.
        if (!key.isSingle())
            continue;
        ++shown;
        // The set's insert reports false on a number seen before.
        EXPECT_TRUE(numbers.insert(key.first()).second) << "tooltip " << key.first() << " twice";
        EXPECT_NE(key.getStore(), nullptr) << "tooltip " << key.first() << " has no texts to show";
        bool inItsBlock = false;
        for (const auto& [panel, block] : blocks)
            if (panel->isParentOf(component) || panel == component)
                inItsBlock = inItsBlock || (key.first() >= block.first && key.first() < block.second);
        EXPECT_TRUE(inItsBlock) << "tooltip " << key.first() << " outside its panel's block";
    }
    // Input strips 11 + 10 (their lock overlays, hidden until 96 kHz, show 12 and 13), caption 1,
    // header 1, outputs 2 + 1 + 1, monitor 5.
    EXPECT_EQ(shown, 11 + 10 + 1 + 1 + 4 + 5);
}

TEST_F(PelloPageGeometryTest, ControlsLieInsideTheirPanelsAndNeverShareAPixel)
{
    // Only visible buttons, sliders and combo boxes are collected, so hidden widgets such as the
    // lock overlays take no part.
    std::vector<juce::Component*> controls;
    ref::forEachComponent(page.get(), [&controls](juce::Component* c) {
        if (dynamic_cast<juce::Button*>(c) != nullptr || dynamic_cast<juce::Slider*>(c) != nullptr
            || dynamic_cast<juce::ComboBox*>(c) != nullptr)
            if (c->isVisible())
                controls.push_back(c);
    });
    ASSERT_FALSE(controls.empty());
    for (auto* control : controls)
    {
        auto* parent = control->getParentComponent();
        ASSERT_NE(parent, nullptr);
        // Both rectangles are in the parent's coordinates, and the control must lie wholly inside
        // them.
        EXPECT_TRUE(parent->getLocalBounds().contains(control->getBounds()))
            << control->getName() << " leaves " << parent->getName();
    }
    // A knob takes the round face inside its box; the Autogain button sits in the box's corner.
    const auto shareAPixel = [this](juce::Component* one, juce::Component* other) {
        // Converting both areas to page coordinates lets controls in different panels be compared.
        const auto a = page->getLocalArea(one, one->getLocalBounds()).toFloat();
        const auto b = page->getLocalArea(other, other->getLocalBounds()).toFloat();
        if (dynamic_cast<Knob*>(one) == nullptr && dynamic_cast<Knob*>(other) == nullptr)
            return a.intersects(b);
        const auto& knob = dynamic_cast<Knob*>(one) != nullptr ? a : b;
        const auto& box = dynamic_cast<Knob*>(one) != nullptr ? b : a;
        // Circle against rectangle: the knob's centre is clamped into the box, and the pair
        // overlaps when that point is nearer than half the knob's smaller side. For a 40 by 40
        // knob centred at (20, 20) and a box starting at x 38, the distance is 18, which is less
        // than 20, so they overlap. When both are knobs, the second one is treated as a box.
        const auto centre = knob.getCentre();
        const auto nearest = juce::Point<float>(juce::jlimit(box.getX(), box.getRight(), centre.x),
                                                juce::jlimit(box.getY(), box.getBottom(), centre.y));
        return nearest.getDistanceFrom(centre) < juce::jmin(knob.getWidth(), knob.getHeight()) / 2.0f;
    };
    // Each unordered pair is checked once.
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(shareAPixel(controls[i], controls[j]))
                << controls[i]->getBounds().toString() << " and " << controls[j]->getBounds().toString();
}

TEST_F(PelloPageGeometryTest, WidgetsDrawnAtTheirImagesSizeGetExactlyThatSize)
{
    // The preamp styles and "Mono" sit centred in their cells at their plate's size.
    auto& strip = page->getInputStrip(0);
    for (auto widget : {InputWidget::clean, InputWidget::warm, InputWidget::vivid})
    {
        const auto& button = strip.button(widget);
        EXPECT_EQ(button.getWidth(), button.getImages().defaultImage.getWidth());
        EXPECT_EQ(button.getHeight(), button.getImages().defaultImage.getHeight());
    }
    const auto& mono = page->getMonitorPanel().getSwitch(MonitorWidget::monoSwitch);
    EXPECT_EQ(mono.getBounds(), juce::Rectangle<int>(85, 256, 55, 26));
    // Each output icon has its own image's size.
    for (const auto kind : {OutputKind::loopback, OutputKind::speaker, OutputKind::headphone})
    {
        // The icon widget is used as a Picture to read its image.
        auto* icon = static_cast<Picture*>(page->getOutputStrip(kind).widget(OutputWidget::icon));
        EXPECT_EQ(icon->getWidth(), icon->getImage().getWidth());
        EXPECT_EQ(icon->getHeight(), icon->getImage().getHeight());
    }
}

TEST_F(PelloPageGeometryTest, TheInstrumentStripHasNoPhantomPowerAndItsOwnPlaces)
{
    auto& instrument = page->getInputStrip(1);
    // widget returns nullptr for an element the strip does not have.
    EXPECT_EQ(instrument.widget(InputWidget::phantomPower), nullptr);
    EXPECT_EQ(instrument.widget(InputWidget::lowCut)->getX(), 64);
    EXPECT_EQ(instrument.widget(InputWidget::clipguard)->getX(), 98);
    EXPECT_EQ(instrument.widget(InputWidget::channelIcon)->getPosition(), juce::Point<int>(83, 12));
    EXPECT_EQ(page->getOutputStrip(OutputKind::loopback).widget(OutputWidget::volumeFader), nullptr)
        << "loopback has no volume";
}
} // namespace
} // namespace varnel::component::pello
