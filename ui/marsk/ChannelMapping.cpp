/*
 * Builds and shows the table of USB input channel pairs and their names. channelMappingRows turns
 * the shared option table into display rows, replacing the first row's name with the name of the
 * chosen input 1/2 source. MappingInfoComponent listens to the source value, rebuilds its own copy
 * of the rows on each change and passes it to its ChannelMappingTable. The table draws those rows
 * in a TableListBox with two fixed-width columns.
 */
#include "ui/marsk/ChannelMapping.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/OptionTables.h"
#include "app/toolkit/Palette.h"
#include "model/StateIds.h"
#include "ui/marsk/SettingsLabels.h"

#include <algorithm>

namespace varnel::component::marsk
{
namespace
{
// Column ids start at 1 because a JUCE table header does not accept 0 as a column id.
enum class Column
{
    usbChannels = 1,
    name = 2,
};

constexpr int tableInset = 8;
constexpr int textIndent = 10;
constexpr int textRightTrim = 4;
// Inside these bounds the list is inset by 8 on each side, which leaves 343 pixels: the two
// columns' 171 + 170 plus the 1-pixel outline on both sides.
const juce::Rectangle<int> tableBounds{20, 0, 359, 316};
} // namespace

std::vector<MappingRow> channelMappingRows(int source)
{
    const auto& table = usbChannelMappingOptions();
    std::vector<MappingRow> built;
    for (const auto& row : table)
    {
        auto name = channelName(row.nameKey, row.defaultName);
        // Only the first row is renamed. It takes the name of the table row whose source matches,
        // and with no match it keeps its own name.
        if (&row == &table.front())
        {
            const auto carried = std::find_if(table.begin(), table.end(),
                                              [source](const UsbChannelRow& r) { return r.source == source; });
            if (carried != table.end())
                name = channelName(carried->nameKey, carried->defaultName);
        }
        // The result has one row per table entry, in table order.
        built.push_back({row.usbChannels, name});
    }
    return built;
}

ChannelMappingTable::ChannelMappingTable(std::vector<MappingRow> rowsToShow) : rows(std::move(rowsToShow))
{
    // The header is installed before the columns are added through getHeader(), because replacing
    // it afterwards would drop them.
    listBox.setHeader(std::make_unique<juce::TableHeaderComponent>());
    listBox.setModel(this);
    auto& header = listBox.getHeader();
    header.setPopupMenuActive(false);
    listBox.setColour(juce::ListBox::outlineColourId, findColour(palette::standardText));
    listBox.setColour(juce::ListBox::backgroundColourId, findColour(palette::panelBackground));
    listBox.setOutlineThickness(1);
    // Minimum, maximum and initial width are the same, so neither column can be resized.
    header.addColumn(juce::translate("USB input channel"), static_cast<int>(Column::usbChannels), channelColumnWidth,
                     channelColumnWidth, channelColumnWidth);
    header.addColumn(juce::translate("Name"), static_cast<int>(Column::name), nameColumnWidth, nameColumnWidth,
                     nameColumnWidth);
    listBox.setRowHeight(rowHeight);
    // updateContent makes the list ask getNumRows again and redraw its rows.
    listBox.updateContent();
    header.setColour(juce::TableHeaderComponent::backgroundColourId, findColour(palette::fillerPanelBackground));
    header.setColour(juce::TableHeaderComponent::textColourId, findColour(palette::standardText));
    header.setColour(juce::TableHeaderComponent::outlineColourId, findColour(palette::standardText));
    addAndMakeVisible(listBox);
}

void ChannelMappingTable::setRows(std::vector<MappingRow> newRows)
{
    rows = std::move(newRows);
    listBox.updateContent();
    listBox.repaint();
}

void ChannelMappingTable::paintRowBackground(juce::Graphics& g, int, int width, int height, bool)
{
    g.setColour(findColour(palette::standardText));
    // A line along the bottom of each row separates it from the next; selection is not drawn.
    g.drawLine(0.0f, static_cast<float>(height), static_cast<float>(width), static_cast<float>(height));
}

void ChannelMappingTable::paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    // getNumRows always reports nine, so with a shorter row vector the extra rows stay blank
    // instead of reading past its end.
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return;
    const auto& shown = rows[static_cast<std::size_t>(row)];
    const bool channelColumn = columnId == static_cast<int>(Column::usbChannels);
    g.setColour(findColour(palette::standardText));
    g.setFont(regularFont(14.0f));
    // The last argument lets text that is too long end in an ellipsis.
    g.drawText(channelColumn ? shown.usbChannels : shown.name, textIndent, 0, width - textRightTrim, height,
               juce::Justification::centredLeft, true);
    // A 1-pixel line at the right edge of the channel cell divides the two columns.
    if (channelColumn)
        g.fillRect(width - 1, 0, 1, height);
}

void ChannelMappingTable::resized()
{
    listBox.setBounds(getLocalBounds().reduced(tableInset));
}

MappingInfoComponent::MappingInfoComponent(DeviceRoot* page)
    : ref::ListeningPropertyBinder(
        ref::PropertyPathList{ref::PropertyPath(), ref::PropertyPath(tree::ids::Input12Source)}),
      DeviceRootReferrer(page)
{
    // The rows are built from source 0 before the table exists, so the table starts with them;
    // refreshTable is false because there is no table yet.
    update(false);
    table = std::make_unique<ChannelMappingTable>(rows);
    addAndMakeVisible(*table);
}

void MappingInfoComponent::refresh(juce::Value& value)
{
    // Index 0 is the empty identity path; only index 1, Input12Source, changes the rows.
    if (indexOf(value) != 1)
        return;
    // The value is narrowed to 8 bits, so 259, for example, becomes 3.
    currentSource = static_cast<std::uint8_t>(ref::intFromVar(value.getValue()));
    update(true);
}

void MappingInfoComponent::update(bool refreshTable)
{
    // The member copy is rebuilt even without a table, so the constructor can hand it over.
    rows = channelMappingRows(currentSource);
    if (refreshTable && table != nullptr)
        table->setRows(rows);
}

void MappingInfoComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::windowBackground));
}

void MappingInfoComponent::resized()
{
    if (table != nullptr)
        table->setBounds(tableBounds);
}
} // namespace varnel::component::marsk
