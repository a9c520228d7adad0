// The MARSK settings window's "General" section and channel mapping table held against tables
// written from their description (not from the program's layout code): every label, box and
// switch of the general section at the section's own width of 400, with each text's colour,
// and the mapping table's place, columns and rows. A transposed number names its widget.
#include "MarskPageTestSupport.h"

#include "app/toolkit/CapsuleToggleButton.h"
#include "app/toolkit/Palette.h"
#include "model/Binding.h"
#include "ui/SettingsWindowTestSupport.h"
#include "ui/marsk/ChannelMapping.h"
#include "ui/marsk/GeneralSettingsComponent.h"
#include "ui/marsk/SettingsComponent.h"
#include "ui/marsk/SettingsWindow.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
using namespace marskpage;
using namespace component::marsk;

// Fixture for the layout checks: each test opens the settings window itself through openSettings,
// so the shared setup only has to bring the page up.
class MarskSettingsLayout : public SettingsWindowTest<MarskPageTest, SettingsComponent_Marsk>
{
protected:
    void SetUp() override
    {
        // The page is opened and ticked once before any test runs, so every test starts from a
        // page that has already run one tick.
        openPage();
        tick();
    }

    // The label of the section showing the text.
    static juce::Label* label(juce::Component& section, const juce::String& text)
    {
        // Stays null when no label matches, which the caller turns into a failed assertion; if
        // several labels carry the same text, the last one visited wins.
        juce::Label* found = nullptr;
        ref::forEachComponent(&section, [&](juce::Component* c) {
            // Only labels whose parent is the section itself count, so labels nested inside child
            // widgets are skipped (a juce::ComboBox, for one, holds its own label).
            if (auto* l = dynamic_cast<juce::Label*>(c);
                l != nullptr && l->getParentComponent() == &section && l->getText() == text)
                found = l;
        });
        return found;
    }
};

TEST_F(MarskSettingsLayout, TheGeneralSectionsWidgetsLieWhereTheDescriptionPutsThem)
{
    auto& section = dynamic_cast<GeneralSettingsComponent&>(openSettings().getSection(SettingsSection::general));
    section.setSize(400, 200); // its own size; the concertina only stretches it downwards

    // Expected colours come from the palette, so the check follows the palette rather than fixed
    // ARGB values.
    const auto standard = paletteColour(palette::standardText);
    const auto description = paletteColour(palette::descriptionText);
    // Bounds are in the section's coordinates and are chosen to meet the 400 width. The combo
    // captions run from x 20 to 260, where the 120-wide boxes begin and end at 380. The switch
    // captions are 326 wide, so they end at 346 where the 34-wide switches start, again ending at
    // 380. The description lines are 360 wide and end at 380 too, leaving the same 20 margin on
    // both sides.
    const struct
    {
        const char* text;
        juce::Rectangle<int> bounds;
        juce::Colour colour;
    } labels[] = {
        {"Map native volume controls to:", {20, 0, 240, 27}, standard},
        {"Buffer size:", {20, 44, 240, 27}, standard},
        {"LED brightness:", {20, 88, 240, 27}, standard},
        {"Mobile streaming mode", {20, 130, 326, 15}, standard},
        {"Inputs 1 & 2 summed to mono", {20, 145, 360, 15}, description},
        {"Overwrite input 1/2", {20, 175, 326, 15}, standard},
        {"in case your OS or software can only", {20, 190, 360, 15}, description},
        {"use input 1/2 and you want another", {20, 205, 360, 15}, description},
        {"channel as input", {20, 220, 360, 15}, description},
    };
    for (const auto& row : labels)
    {
        auto* shown = label(section, row.text);
        // The assertion stops the row before the next lines dereference a null label.
        ASSERT_NE(shown, nullptr) << "label \"" << row.text << "\"";
        EXPECT_EQ(shown->getBounds(), row.bounds) << "label \"" << row.text << "\"";
        EXPECT_EQ(shown->findColour(juce::Label::textColourId), row.colour) << "label \"" << row.text << "\"";
        EXPECT_EQ(shown->getJustificationType(), juce::Justification::centredLeft) << "label \"" << row.text << "\"";
        // juce::BorderSize takes top, left, bottom, right, so this is a 5-pixel gap on the right
        // only.
        EXPECT_EQ(shown->getBorderSize(), juce::BorderSize<int>(0, 0, 0, 5)) << "label \"" << row.text << "\"";
    }

    // The widgets carry a name so that a mismatch reports which one moved. The overlay needs a
    // const_cast because its getter returns a const reference. Each switch starts one pixel above
    // its 15-high caption and is 18 high, so it sits across the caption's middle. The overlay is
    // expected to have exactly the source box's bounds.
    const struct
    {
        const char* widget;
        juce::Component* component;
        juce::Rectangle<int> bounds;
    } widgets[] = {
        {"volume controls box", &section.getVolumeMapBox(), {260, 0, 120, 27}},
        {"buffer size box", &section.getBufferSizeBox(), {260, 44, 120, 27}},
        {"LED brightness box", &section.getBrightnessBox(), {260, 88, 120, 27}},
        {"mobile streaming switch", &section.getMobileStreamingSwitch(), {346, 129, 34, 18}},
        {"overwrite switch", &section.getOverwriteSwitch(), {346, 174, 34, 18}},
        {"source box", &section.getSourceBox(), {260, 215, 120, 27}},
        {"source box's overlay", const_cast<juce::Component*>(&section.getOverlay()), {260, 215, 120, 27}},
    };
    for (const auto& row : widgets)
        EXPECT_EQ(row.component->getBounds(), row.bounds) << row.widget;
}

TEST_F(MarskSettingsLayout, TheChannelMappingTableHasItsPlaceColumnsAndRows)
{
    auto& section = dynamic_cast<MappingInfoComponent&>(openSettings().getSection(SettingsSection::channelMapping));
    auto& table = section.getTable();
    // The list is inset by 8 on every side of the table: 8 + 343 + 8 = 359 wide and 8 + 300 + 8 =
    // 316 high.
    EXPECT_EQ(table.getBounds(), juce::Rectangle<int>(20, 0, 359, 316)) << "mapping table";
    auto& list = table.getListBox();
    EXPECT_EQ(list.getBounds(), juce::Rectangle<int>(8, 8, 343, 300)) << "list inside the table";
    EXPECT_EQ(list.getRowHeight(), 30) << "row height";
    EXPECT_EQ(table.getNumRows(), 9) << "rows";

    auto& header = list.getHeader();
    // Passing false counts hidden columns as well. The assertion ensures both ids looked up below
    // exist.
    ASSERT_EQ(header.getNumColumns(false), 2);
    const struct
    {
        int id;
        const char* title;
        int width;
    } columns[] = {{1, "USB input channel", 171}, {2, "Name", 170}};
    // The two column widths add up to 171 + 170 = 341, two pixels short of the list's 343.
    for (const auto& column : columns)
    {
        EXPECT_EQ(header.getColumnName(column.id), column.title) << "column " << column.id;
        EXPECT_EQ(header.getColumnWidth(column.id), column.width) << "column \"" << column.title << "\"";
    }
    // The nine rows cover the USB inputs in pairs, from 1/2 through 17/18.
    EXPECT_EQ(table.getRows().front().usbChannels, "Input 1/2") << "first row";
    EXPECT_EQ(table.getRows().back().usbChannels, "Input 17/18") << "last row";
}
} // namespace
} // namespace varnel::testing
