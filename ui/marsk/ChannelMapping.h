#pragma once
// The "Channel mapping info" section of the MARSK settings window: a two-column table of what
// the computer receives on each pair of the device's 18 USB input channels, with the user's
// channel names. The first pair carries the input 1/2 source (Main/HardwareBox/Input12Source),
// so the section rebuilds its rows whenever that value changes, on the device too.
//
// The section's first path is empty: it keeps the settings window's identity
// (Main/HardwareBox); binding index 1 is Input12Source.

#include "app/toolkit/Component.h"
#include "app/toolkit/DeviceRoot.h"
#include "model/ListeningPropertyBinder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace varnel::component::marsk
{
struct MappingRow
{
    juce::String usbChannels;
    juce::String name;
};

// The nine rows for an input 1/2 source, names as stored in "ChannelNames" (one line each).
std::vector<MappingRow> channelMappingRows(int source);

class ChannelMappingTable : public Component, public juce::TableListBoxModel
{
public:
    static constexpr int rowCount = 9;
    static constexpr int rowHeight = 30;
    static constexpr int channelColumnWidth = 171;
    static constexpr int nameColumnWidth = 170;

    explicit ChannelMappingTable(std::vector<MappingRow> rows);

    void setRows(std::vector<MappingRow> newRows);
    const std::vector<MappingRow>& getRows() const noexcept { return rows; }
    juce::TableListBox& getListBox() noexcept { return listBox; }

    int getNumRows() override { return rowCount; }
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    void resized() override;

private:
    std::vector<MappingRow> rows;
    juce::TableListBox listBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelMappingTable)
};

class MappingInfoComponent : public Component, public ref::ListeningPropertyBinder, public DeviceRootReferrer
{
public:
    explicit MappingInfoComponent(DeviceRoot* page);

    void refresh(juce::Value& value) override;
    // Rebuilds the rows for the current source; hands them to the table when asked.
    void update(bool refreshTable);

    void paint(juce::Graphics& g) override;
    void resized() override;

    ChannelMappingTable& getTable() noexcept { return *table; }
    std::uint8_t getCurrentSource() const noexcept { return currentSource; }

protected:
    void valueChanged(juce::Value& value) override { refresh(value); }

private:
    std::unique_ptr<ChannelMappingTable> table;
    std::uint8_t currentSource = 0;
    std::vector<MappingRow> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MappingInfoComponent)
};
} // namespace varnel::component::marsk
