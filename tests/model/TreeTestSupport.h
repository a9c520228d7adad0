/*
 * Gives the parameter-tree tests their shared tools: it parses golden leaf lists, flattens a built
 * tree into path and property pairs, names an adapter's value type, and views a device's blocks as
 * raw bytes. A DeviceView holds a BlockView per block letter plus a lambda for the device's own
 * values. placesOf turns golden field names into byte Places over that view. Two WritableState
 * snapshots of the same view, compared with differencesFrom, give the Places a write touched, so
 * the test can check them against a leaf's golden fields. StandinTreeTest resets the emulated bus
 * around each test and opens a device on it. Views keep raw pointers into the device and capture
 * it by reference, so the device must outlive them.
 */
#pragma once

// Helpers of the parameter-tree tests: devices opened on the stand-in driver's emulated bus,
// the leaves of a built tree, the golden leaf lists and byte-level views of a device's blocks.

#include "device/DeviceFilter.h"
#include "device/UsbIds.h"
#include "device/backend/ThesyconBackend.h"
#include "device/marsk/MarskDevice.h"
#include "device/pello/PelloDevice.h"
#include "model/MarskTree.h"
#include "model/ParameterTree.h"
#include "model/PelloTree.h"
#include "platform/standin/StandinBus.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace varnel::testing
{

// ---- golden lists ----

struct GoldenLeaf
{
    // Slash-separated, in the same form collectLeaves builds, so golden and built leaves can be
    // matched by text.
    std::string path;
    std::string type;
    bool writable = false;
    bool changeTest = false;
    // Each entry follows the grammar placesOf reads: "X:field", "X:n", "X:n-m" or an own value
    // name.
    std::vector<std::string> fields;
};

// Each line must hold five whitespace-separated words: path, type, access, change marker and a
// comma-separated field list. Only "rw" makes a leaf writable and only "change" sets changeTest.
// For example, "Out/Gain double rw change S:gain,sampleRate" gives the fields {"S:gain",
// "sampleRate"}.
inline std::vector<GoldenLeaf> parseGolden(const char* text)
{
    std::vector<GoldenLeaf> leaves;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        GoldenLeaf leaf;
        std::string access, change, fields;
        // A line with fewer than five words, such as a blank line, fails the extraction and is
        // skipped without error; words after the fifth are ignored.
        if (!(words >> leaf.path >> leaf.type >> access >> change >> fields))
            continue;
        leaf.writable = access == "rw";
        leaf.changeTest = change == "change";
        std::istringstream parts(fields);
        std::string field;
        while (std::getline(parts, field, ','))
            leaf.fields.push_back(field);
        leaves.push_back(leaf);
    }
    return leaves;
}

// ---- the leaves of a built tree ----

struct BuiltLeaf
{
    std::string path;
    varnel::tree::Property* property = nullptr;
};

// Walks depth-first, counting every group it enters, the root included. Each path starts with the
// root's own name, so a root named "Pello" gives "Pello/Settings/Gain". Children that are neither
// a Property nor a Group are ignored.
inline void collectLeaves(varnel::tree::Group& group, const std::string& prefix, std::vector<BuiltLeaf>& leaves,
                          int& groups)
{
    ++groups;
    const std::string path = prefix + group.getName().toStdString();
    for (auto* child : group.getChildren())
    {
        if (auto* property = dynamic_cast<varnel::tree::Property*>(child))
            leaves.push_back({path + "/" + property->getName().toStdString(), property});
        else if (auto* subgroup = dynamic_cast<varnel::tree::Group*>(child))
            collectLeaves(*subgroup, path + "/", leaves, groups);
    }
}

// The optional groupCount receives the number of groups visited, counting the root itself.
inline std::vector<BuiltLeaf> leavesOf(varnel::tree::Group& root, int* groupCount = nullptr)
{
    std::vector<BuiltLeaf> leaves;
    int groups = 0;
    collectLeaves(root, "", leaves, groups);
    if (groupCount != nullptr)
        *groupCount = groups;
    return leaves;
}

// The type name an adapter shows (as the golden lists write it).
inline std::string typeName(const dev::ValueInterface& value)
{
    namespace P = VRN::Pello::APIv1;
    namespace K = VRN::Marsk::APIv1;
    // Each dynamic_cast tests one exact adapter type. An adapter matching none of them yields "?",
    // which then fails any comparison with a golden type.
    const auto* v = &value;
    if (dynamic_cast<const dev::Value<bool>*>(v))
        return "bool";
    if (dynamic_cast<const dev::Value<int>*>(v))
        return "int";
    if (dynamic_cast<const dev::Value<double>*>(v))
        return "double";
    if (dynamic_cast<const dev::Action*>(v))
        return "action";
    if (dynamic_cast<const dev::Value<P::AutosetupResult>*>(v))
        return "AutosetupResult";
    if (dynamic_cast<const dev::Value<P::NativeVolumeControlMapping>*>(v))
        return "NativeVolumeControlMapping";
    if (dynamic_cast<const dev::Value<P::OutputSource>*>(v))
        return "OutputSource";
    if (dynamic_cast<const dev::Value<P::CustomButtonShortPress>*>(v))
        return "CustomButtonShortPress";
    if (dynamic_cast<const dev::Value<K::EqualizerFilterType>*>(v))
        return "EqualizerFilterType";
    if (dynamic_cast<const dev::Value<K::AutoSetupStatus>*>(v))
        return "AutoSetupStatus";
    if (dynamic_cast<const dev::Value<K::DuckerKeyMask>*>(v))
        return "DuckerKeyMask";
    if (dynamic_cast<const dev::Value<K::MixerSource>*>(v))
        return "MixerSource";
    if (dynamic_cast<const dev::Value<K::MasterSliderMap>*>(v))
        return "MasterSliderMap";
    if (dynamic_cast<const dev::Value<K::LEDBrightness>*>(v))
        return "LEDBrightness";
    if (dynamic_cast<const dev::Value<K::MobileStatus>*>(v))
        return "MobileStatus";
    if (dynamic_cast<const dev::Value<K::Input12Source>*>(v))
        return "Input12Source";
    return "?";
}

// Splits the path at "/" into identifiers and asks the root's find to resolve it. The dynamic_cast
// yields null whenever the node found is not a Property, for example a group.
inline varnel::tree::Property* findLeaf(varnel::tree::Group& root, const std::string& path)
{
    juce::StringArray names;
    names.addTokens(juce::String(path), "/", "");
    std::vector<juce::Identifier> identifiers;
    for (const auto& name : names)
        identifiers.emplace_back(name);
    const varnel::ref::PropertyPath propertyPath(std::move(identifiers), false);
    return dynamic_cast<varnel::tree::Property*>(root.find({&propertyPath, 0}));
}

// ---- byte views of a device's blocks ----

// One block as the tests see it: the copies they read and write and the field table that
// names its bytes (empty for blocks addressed by offset).
struct BlockView
{
    // The letter that golden fields put before ':' to pick this block.
    char letter;
    std::uint8_t* current = nullptr;
    // Null for blocks that keep no previous copy.
    std::uint8_t* previous = nullptr;
    // Null for read-only blocks. For a command message ('E') it is the same buffer as current.
    std::uint8_t* pending = nullptr;
    std::size_t size = 0;
    // Gives each named field its offset and size; placesOf uses it to turn a field path into
    // bytes.
    std::span<const VRN::FieldDescriptor> fields{};
};

// A device's blocks and its own values, for both models.
struct DeviceView
{
    std::vector<BlockView> blocks;
    // Captures the device by reference and reads its values at call time, not when the view is
    // built.
    std::function<std::map<std::string, std::int64_t>()> ownValues; // pending sample rate, ...

    // Linear search that returns the first block with that letter, or nullptr if none has it.
    BlockView* block(char letter)
    {
        for (auto& b : blocks)
            if (b.letter == letter)
                return &b;
        return nullptr;
    }
};

// Returns a raw pointer into the message's payload. It stays valid only while the message does.
template <typename Message>
std::uint8_t* bytesOf(Message& message)
{
    return VRN::payloadBytes(message.payload);
}

// Only the settings block has a field table. Status has no pending copy, so it is read-only, and
// it is addressed by offset. The triggers message serves as both current and pending, so writes to
// it appear in a WritableState.
inline DeviceView viewOf(VRN::Pello::PelloDevice& d)
{
    namespace api = VRN::Pello::APIv1;
    DeviceView view;
    view.blocks.push_back({'S', bytesOf(d.settings().current()), bytesOf(d.settings().previous()),
                           bytesOf(d.settings().pending()), sizeof(api::iface_settings_t),
                           api::Meta<api::iface_settings_t>::fields});
    view.blocks.push_back(
        {'T', bytesOf(d.status().current()), bytesOf(d.status().previous()), nullptr, sizeof(api::iface_status_t)});
    view.blocks.push_back({'E', bytesOf(d.triggers()), nullptr, bytesOf(d.triggers()), sizeof(api::iface_triggers_t)});
    view.ownValues = [&d] {
        return std::map<std::string, std::int64_t>{{"sampleRate", d.sampleRate().pending()},
                                                   {"bufferSize", d.bufferSize().pending()}};
    };
    return view;
}

// Settings, mixer and dsp carry field tables. Levels keeps a previous copy but no pending one.
// Status keeps only a current copy. The dsp command message serves as both current and pending, as
// the Pello triggers do.
inline DeviceView viewOf(VRN::Marsk::MarskDevice& d)
{
    namespace api = VRN::Marsk::APIv1;
    DeviceView view;
    view.blocks.push_back({'S', bytesOf(d.settings().current()), bytesOf(d.settings().previous()),
                           bytesOf(d.settings().pending()), sizeof(api::iface_settings_t),
                           api::Meta<api::iface_settings_t>::fields});
    view.blocks.push_back({'M', bytesOf(d.mixer().current()), bytesOf(d.mixer().previous()),
                           bytesOf(d.mixer().pending()), sizeof(api::iface_mixer_t),
                           api::Meta<api::iface_mixer_t>::fields});
    view.blocks.push_back({'D', bytesOf(d.dsp().current()), bytesOf(d.dsp().previous()), bytesOf(d.dsp().pending()),
                           sizeof(api::iface_dsp_tweaking_t), api::Meta<api::iface_dsp_tweaking_t>::fields});
    view.blocks.push_back(
        {'L', bytesOf(d.levels().current()), bytesOf(d.levels().previous()), nullptr, sizeof(api::iface_levels_t)});
    view.blocks.push_back({'T', bytesOf(d.status()), nullptr, nullptr, sizeof(api::iface_status_t)});
    view.blocks.push_back(
        {'E', bytesOf(d.dspCommand()), nullptr, bytesOf(d.dspCommand()), sizeof(api::iface_dsp_event_t)});
    // Adds the auto makeup values of channels 0 and 1 to the own values, so a write to either
    // shows up in differencesFrom.
    view.ownValues = [&d] {
        return std::map<std::string, std::int64_t>{{"sampleRate", d.sampleRate().pending()},
                                                   {"bufferSize", d.bufferSize().pending()},
                                                   {"autoMakeup0", d.getAutoMakeup(0)},
                                                   {"autoMakeup1", d.getAutoMakeup(1)}};
    };
    return view;
}

// A byte of a block ('S', 12), or one of the device's own values ("sampleRate").
struct Place
{
    // Zero marks an own value named by own.
    char block = 0;
    int offset = 0;
    std::string own{};
    // The defaulted comparison orders by block, then offset, then own, which std::set needs. Own
    // values, with block 0, sort before every block byte.
    auto operator<=>(const Place&) const = default;
};

// Gives "S:12" for a block byte and the bare name for an own value.
inline std::string describe(const Place& place)
{
    return place.own.empty() ? std::string(1, place.block) + ":" + std::to_string(place.offset) : place.own;
}

// The places a golden field names: a field path of a block with a table, a byte range
// "L:88-89" or byte "T:6" of one without, or an own value.
inline std::set<Place> placesOf(DeviceView& view, const std::vector<std::string>& fields)
{
    std::set<Place> places;
    for (const auto& field : fields)
    {
        // Any field whose second character is not ':', a one-letter field included, is taken as an
        // own value name. It is not checked against ownValues here.
        if (field.size() < 2 || field[1] != ':')
        {
            places.insert({0, 0, field});
            continue;
        }
        BlockView* block = view.block(field[0]);
        if (block == nullptr)
        {
            // Records a non-fatal test failure and goes on with the remaining fields.
            ADD_FAILURE() << "no block " << field;
            continue;
        }
        const std::string rest = field.substr(2);
        if (!block->fields.empty())
        {
            // Looks the field path up in the block's table. A field at offset 40 with size 2
            // yields S:40 and S:41.
            const auto* descriptor = VRN::findField(block->fields, rest);
            if (descriptor == nullptr)
            {
                ADD_FAILURE() << "unknown field " << field;
                continue;
            }
            for (int i = 0; i < descriptor->size; ++i)
                places.insert({field[0], descriptor->offset + i});
            continue;
        }
        // The range is inclusive: "L:88-89" yields 88 and 89, and "T:6" yields only 6.
        const auto dash = rest.find('-');
        const int first = std::stoi(rest.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(rest.substr(dash + 1));
        for (int i = first; i <= last; ++i)
            places.insert({field[0], i});
    }
    return places;
}

// What a test can change: the pending copies, the command message and the own values.
struct WritableState
{
    // Holds copies, not pointers, so a later snapshot can be compared with this one.
    std::map<char, std::vector<std::uint8_t>> bytes;
    std::map<std::string, std::int64_t> own;

    // Copies only blocks that have a pending buffer, so read-only blocks never appear in a
    // difference.
    static WritableState of(DeviceView& view)
    {
        WritableState state;
        for (const auto& block : view.blocks)
            if (block.pending != nullptr)
                state.bytes[block.letter].assign(block.pending, block.pending + block.size);
        state.own = view.ownValues();
        return state;
    }

    // Compares by letter and name with at(), which throws std::out_of_range if other lacks one.
    // Both snapshots should come from the same view.
    std::set<Place> differencesFrom(const WritableState& other) const
    {
        std::set<Place> places;
        for (const auto& [letter, data] : bytes)
            for (std::size_t i = 0; i < data.size(); ++i)
                if (data[i] != other.bytes.at(letter)[i])
                    places.insert({letter, static_cast<int>(i)});
        for (const auto& [name, value] : own)
            if (value != other.own.at(name))
                places.insert({0, 0, name});
        return places;
    }
};

// Fills the current copies (and the levels' previous copy) with a fixed pattern, then makes
// previous and pending equal to current, as after a cycle without changes.
inline void fillWithPattern(DeviceView& view, std::uint8_t seed)
{
    for (auto& block : view.blocks)
    {
        // Because current and pending share the command buffer, zeroing it also clears the pending
        // command.
        if (block.letter == 'E')
        {
            std::fill(block.current, block.current + block.size, std::uint8_t{0});
            continue;
        }
        for (std::size_t i = 0; i < block.size; ++i)
            block.current[i] = static_cast<std::uint8_t>(i * 37 + seed * 11 + block.letter);
        if (block.previous != nullptr)
            std::copy(block.current, block.current + block.size, block.previous);
        if (block.pending != nullptr)
            std::copy(block.current, block.current + block.size, block.pending);
    }
}

// ---- devices on the stand-in driver ----

class StandinTreeTest : public ::testing::Test
{
protected:
    // Refers to the one bus that standin::bus() returns. It is reset before and after each test,
    // so a device plugged in one test never appears in the next.
    varnel::standin::IStandinBus& bus = varnel::standin::bus();

    void SetUp() override { bus.reset(); }
    void TearDown() override { bus.reset(); }

    // Plugs a device of the model, stops its meters so level bytes stay still, and runs an
    // enumeration over every Varnel id. Only then does it build the device from the bus's vendor,
    // product and serial, with its own backend, and open it.
    template <typename Device>
    std::unique_ptr<Device> open(varnel::standin::Model model, int* busId = nullptr)
    {
        const int id = bus.plug({model});
        bus.setMetersMoving(id, false);
        if (busId != nullptr)
            *busId = id;
        VRN::VarnelDeviceThesyconWinBackend lister;
        lister.enumerateDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds));
        const auto state = bus.device(id);
        auto device = std::make_unique<Device>(VRN::VarnelDeviceID{state->vendorId, state->productId, state->serial},
                                               std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
        device->open(false);
        return device;
    }

    std::unique_ptr<VRN::Pello::PelloDevice> openPello(int* busId = nullptr)
    {
        return open<VRN::Pello::PelloDevice>(varnel::standin::Model::pello, busId);
    }
    std::unique_ptr<VRN::Marsk::MarskDevice> openMarsk(int* busId = nullptr)
    {
        return open<VRN::Marsk::MarskDevice>(varnel::standin::Model::marsk, busId);
    }
};

} // namespace varnel::testing
