#pragma once

#include <algorithm>

// Table-driven bindings of device fields to parameter-tree leaves, shared by the PELLO and the
// MARSK tree builders.
//
// A builder's tables list every leaf as a row: its name, its binding kind, its value type, the
// field(s) it reads and writes (a path of a block's field table, or a byte offset in a block
// without one) and the kind's parameters. At build time each row is checked against the field
// tables (path known, width and block fit the kind) and turned into a compact Slot; the leaf's
// dev::Value then holds closures that capture only the device pointer and that Slot, small
// enough for the inline storage of std::function. Getters read the current copy, setters
// write the pending copy, change tests compare current with previous.
//
// The few kinds that need more than one field or the device's own logic (sample rate, buffer
// size, direct monitoring, automatic makeup, mix volume) are made by the model's builder.

#include "device/Encoding.h"
#include "device/FieldTable.h"
#include "device/Message.h"
#include "device/marsk/MarskApiV1.h"
#include "device/pello/PelloApiV1.h"
#include "model/Conversions.h"
#include "model/PropertyEntry.h"
#include "model/Value.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::tree::bind
{

// The parameter blocks and messages a leaf can address.
enum class Block : std::uint8_t
{
    settings, // three copies
    mixer,    // three copies
    dsp,      // three copies
    levels,   // current and previous
    status,   // current (PELLO: and previous)
    command,  // the one-shot command message
};

enum class Copy : std::uint8_t
{
    current,
    previous,
    pending,
};

enum class Kind : std::uint8_t
{
    // flags (one byte)
    flag,         // true when the byte as int8 is above 0; writes 1 / 0
    unsignedFlag, // true when the byte is not 0; writes 1 / 0
    invertedFlag, // true when the byte is 0; writes 0 / 1
    switchAsReal, // a flag shown as 1.0 / 0.0; 0.0 writes 0, anything else 1
    preampStyle,  // true when the byte equals the row's value; true writes it, false nothing

    // decibel words: signed 16-bit counts of 1/256 dB, written truncated toward zero and
    // limited to the row's range (the 16-bit range unless given); non-finite values write nothing
    decibelWord,
    magnitudeDecibelWord, // writes the magnitude of the value
    negatedDecibelWord,   // shows and writes the negated value

    countWord, // unsigned 16-bit; writes are limited to 0..65535
    byteValue, // unsigned byte (or an enumeration); writes the low 8 bits, limited to the row's maximum
    colour,    // three bytes red, green, blue as 0xRRGGBB

    // read only
    meterLevel,       // decibel word limited to -60 ... 0 dB
    rawLevel,         // decibel word, not limited
    statusByte,       // an enumeration byte
    statusFlag,       // true when the byte as int8 is above 0
    statusByteAsReal, // an unsigned byte as a real number
    autosetupResult,  // the PELLO's measurement result flags, decoded
    clipIndicator,    // true when a counter differs between the previous and the current copy

    command, // action: writes the row's value into the command message

    // made by the model's builder
    sampleRate,
    bufferSize,
    directMonitor, // PELLO: one input's switch of the direct-monitor code
    autoMakeup,    // MARSK: one compressor's automatic makeup switch
    mixVolume,     // MARSK: one mix's maximizer on a 0 to 10 scale

    // placeholder of a template row whose kind the instance chooses (ducker reduction)
    perInstance,
};

// What the leaf's adapter shows: a plain type, an action or a device enumeration.
enum class Type : std::uint8_t
{
    boolean,
    integer,
    real,
    action,
    // PELLO enumerations
    pelloAutosetupResult,
    pelloNativeVolumeControlMapping,
    pelloOutputSource,
    pelloCustomButtonShortPress,
    // MARSK enumerations
    marskEqualizerFilterType,
    marskAutoSetupStatus,
    marskDuckerKeyMask,
    marskMixerSource,
    marskMasterSliderMap,
    marskLEDBrightness,
    marskMobileStatus,
    marskInput12Source,
};

// One field as a table names it: a path of the block's field table (it may hold the
// placeholders {i}, {b} and {N}, replaced by the instance's indexes), or, for blocks without a
// table, a byte offset and width (the name is documentation only).
struct FieldSpec
{
    Block block = Block::settings;
    std::string_view path{};
    int offset = -1;
    int size = 0;

    constexpr bool isEmpty() const { return path.empty() && offset < 0; }
};

// Up to three fields of one leaf (a colour's three bytes, a mix volume's fields).
using Cell = std::array<FieldSpec, 3>;

namespace fields
{
constexpr FieldSpec S(std::string_view path)
{
    return {Block::settings, path};
}
constexpr FieldSpec M(std::string_view path)
{
    return {Block::mixer, path};
}
constexpr FieldSpec D(std::string_view path)
{
    return {Block::dsp, path};
}
// A 16-bit word of the levels (default) or a 32-bit counter.
constexpr FieldSpec L(int offset, std::string_view)
{
    return {Block::levels, {}, offset, 2};
}
constexpr FieldSpec L32(int offset, std::string_view)
{
    return {Block::levels, {}, offset, 4};
}
// A byte or a 16-bit word of the status.
constexpr FieldSpec T(int offset, std::string_view)
{
    return {Block::status, {}, offset, 1};
}
constexpr FieldSpec T16(int offset, std::string_view)
{
    return {Block::status, {}, offset, 2};
}
// A byte or a 16-bit word of the command message.
constexpr FieldSpec E(int offset, std::string_view)
{
    return {Block::command, {}, offset, 1};
}
constexpr FieldSpec E16(int offset, std::string_view)
{
    return {Block::command, {}, offset, 2};
}
} // namespace fields

// A row of a plain table, or of a table with one column per group (inputs 1 and 2, mixes A
// and B). `value` is a preamp style or a command; `low`/`high` limit a decibel word's count
// or (high) a byte value.
template <std::size_t Columns>
struct Row
{
    const juce::Identifier* name;
    Kind kind;
    Type type;
    std::array<Cell, Columns> cells{};
    int value = 0;
    int low = VRN::kMinDbCount;
    int high = VRN::kMaxDbCount;
};

// A row of a group template: its field comes from the instance's column `column`, or, when
// column is negative, from the row's own cell (usually a path with placeholders).
struct TemplateRow
{
    const juce::Identifier* name;
    Kind kind;
    Type type;
    int column = -1;
    Cell own{};
};

// The indexes that replace the placeholders {i} (input), {b} (band) and {N} (ducker).
struct PathIndexes
{
    int i = -1;
    int b = -1;
    int N = -1;
};

// The bytes that one block occupies and how a builder reaches its field table.
struct BlockLayout
{
    bool present = false;
    std::span<const VRN::FieldDescriptor> fields{}; // empty for blocks addressed by offset
    std::size_t size = 0;
    bool hasPrevious = false;
    bool hasPending = false;
};

using Layout = std::array<BlockLayout, 6>;

constexpr std::size_t blockIndex(Block block)
{
    return static_cast<std::size_t>(block);
}

// One resolved field as the closures capture it: 8 bytes.
struct Slot
{
    Block block = Block::settings;
    std::uint8_t size = 0;
    std::uint16_t offset = 0;
    std::int16_t low = VRN::kMinDbCount;  // decibel words: the smallest count; preamp style,
                                          // command: the value to write
    std::int16_t high = VRN::kMaxDbCount; // decibel words: the largest count; byte value: the
                                          // largest byte
    constexpr int constant() const { return low; }
};
static_assert(sizeof(Slot) == 8);

// A row after expansion and resolution, ready to become an adapter.
struct Leaf
{
    const juce::Identifier* name = nullptr;
    Kind kind = Kind::flag;
    Type type = Type::boolean;
    std::array<Slot, 3> slots{};
    int fieldCount = 0;
    int index = 0; // the instance's index (input, mix, monitored input)
};

// Replaces {i}, {b} and {N} in a path; a placeholder whose index is not given is an error.
std::string substitutePath(std::string_view pattern, const PathIndexes& indexes);

// Checks a row against the layout and the kind's needs and turns its fields into slots.
// Throws std::logic_error naming the leaf on a mistake in a table.
Leaf resolveLeaf(const Layout& layout, const juce::Identifier& name, Kind kind, Type type, const Cell& cell,
                 const PathIndexes& indexes, int value, int low, int high, int index);

template <std::size_t Columns>
Leaf resolveRow(const Layout& layout, const Row<Columns>& row, std::size_t column, const PathIndexes& indexes = {},
                int index = 0)
{
    return resolveLeaf(layout, *row.name, row.kind, row.type, row.cells[column], indexes, row.value, row.low, row.high,
                       index);
}

// ---- adapters of the generic kinds ----

// Each model specialises this with
//   static std::uint8_t* bytes(Device&, Block, Copy);
//   static PropertyEntry makeSpecial(Device*, const Leaf&);   // sampleRate ... mixVolume
template <typename Device>
struct DeviceAccess;

namespace detail
{
template <typename Device>
std::uint8_t* at(Device* device, const Slot& slot, Copy copy)
{
    return DeviceAccess<Device>::bytes(*device, slot.block, copy) + slot.offset;
}

template <typename Device>
bool differs(Device* device, const Slot& slot)
{
    return std::memcmp(at(device, slot, Copy::current), at(device, slot, Copy::previous), slot.size) != 0;
}

inline std::int16_t loadWord(const std::uint8_t* bytes)
{
    return VRN::loadField<std::int16_t>(bytes);
}

// The value type's wrapper for a byte (an enumeration, or an int).
template <typename T>
T fromByte(std::uint8_t byte)
{
    if constexpr (std::is_enum_v<T>)
        return static_cast<T>(static_cast<std::underlying_type_t<T>>(byte));
    else
        return static_cast<T>(byte);
}

template <typename T>
std::uint8_t toByte(T value)
{
    if constexpr (std::is_enum_v<T>)
        return static_cast<std::uint8_t>(static_cast<std::underlying_type_t<T>>(value));
    else
        return static_cast<std::uint8_t>(value & 0xFF);
}

[[noreturn]] void unsupported(const Leaf& leaf, const char* what);

// Calls f.template operator()<T>() with the C++ type of an enumeration (or int) type.
template <typename F>
decltype(auto) withByteType(const Leaf& leaf, F&& f)
{
    using namespace VRN;
    switch (leaf.type)
    {
        case Type::integer: return f.template operator()<int>();
        case Type::pelloNativeVolumeControlMapping:
            return f.template operator()<Pello::APIv1::NativeVolumeControlMapping>();
        case Type::pelloOutputSource: return f.template operator()<Pello::APIv1::OutputSource>();
        case Type::pelloCustomButtonShortPress: return f.template operator()<Pello::APIv1::CustomButtonShortPress>();
        case Type::marskEqualizerFilterType: return f.template operator()<Marsk::APIv1::EqualizerFilterType>();
        case Type::marskAutoSetupStatus: return f.template operator()<Marsk::APIv1::AutoSetupStatus>();
        case Type::marskDuckerKeyMask: return f.template operator()<Marsk::APIv1::DuckerKeyMask>();
        case Type::marskMixerSource: return f.template operator()<Marsk::APIv1::MixerSource>();
        case Type::marskMasterSliderMap: return f.template operator()<Marsk::APIv1::MasterSliderMap>();
        case Type::marskLEDBrightness: return f.template operator()<Marsk::APIv1::LEDBrightness>();
        case Type::marskMobileStatus: return f.template operator()<Marsk::APIv1::MobileStatus>();
        case Type::marskInput12Source: return f.template operator()<Marsk::APIv1::Input12Source>();
        default: unsupported(leaf, "a byte value of this type");
    }
}
} // namespace detail

// The adapter of one leaf over one device.
template <typename Device>
PropertyEntry makeEntry(Device* device, const Leaf& leaf)
{
    using detail::at;
    using detail::differs;
    using detail::loadWord;
    const Slot s = leaf.slots[0];
    const juce::Identifier& name = *leaf.name;
    auto changeTest = [device, s] { return differs(device, s); };

    switch (leaf.kind)
    {
        case Kind::flag:
            return {name, dev::Value<bool>([device, s] { return VRN::readSignedFlag(*at(device, s, Copy::current)); },
                                           [device, s](bool on) { *at(device, s, Copy::pending) = VRN::flagByte(on); },
                                           changeTest)};
        case Kind::unsignedFlag:
            return {name, dev::Value<bool>([device, s] { return VRN::readUnsignedFlag(*at(device, s, Copy::current)); },
                                           [device, s](bool on) { *at(device, s, Copy::pending) = VRN::flagByte(on); },
                                           changeTest)};
        case Kind::invertedFlag:
            return {name,
                    dev::Value<bool>([device, s] { return VRN::readLinkedFromUnlinked(*at(device, s, Copy::current)); },
                                     [device, s](bool linked) {
                                         *at(device, s, Copy::pending) = VRN::unlinkedByteFromLinked(linked);
                                     },
                                     changeTest)};
        case Kind::switchAsReal:
            return {name, dev::Value<double>(
                              [device, s] { return *at(device, s, Copy::current) != 0 ? 1.0 : 0.0; },
                              [device, s](double v) { *at(device, s, Copy::pending) = v == 0.0 ? 0 : 1; }, changeTest)};
        case Kind::preampStyle:
            return {name, dev::Value<bool>([device, s] { return *at(device, s, Copy::current) == s.constant(); },
                                           [device, s](bool on) {
                                               if (on)
                                                   *at(device, s, Copy::pending) =
                                                       static_cast<std::uint8_t>(s.constant());
                                           },
                                           changeTest)};
        case Kind::decibelWord:
            return {name,
                    dev::Value<double>([device, s] { return VRN::dbFromCount(loadWord(at(device, s, Copy::current))); },
                                       [device, s](double v) {
                                           if (const auto count = VRN::countFromDb(v, s.low, s.high))
                                               VRN::storeField(at(device, s, Copy::pending), *count);
                                       },
                                       changeTest)};
        case Kind::magnitudeDecibelWord:
            return {name,
                    dev::Value<double>([device, s] { return VRN::dbFromCount(loadWord(at(device, s, Copy::current))); },
                                       [device, s](double v) {
                                           if (const auto count = VRN::countFromDb(std::fabs(v), s.low, s.high))
                                               VRN::storeField(at(device, s, Copy::pending), *count);
                                       },
                                       changeTest)};
        case Kind::negatedDecibelWord:
            return {name, dev::Value<double>(
                              [device, s] { return -VRN::dbFromCount(loadWord(at(device, s, Copy::current))); },
                              [device, s](double v) {
                                  if (const auto count = VRN::countFromDb(-v, s.low, s.high))
                                      VRN::storeField(at(device, s, Copy::pending), *count);
                              },
                              changeTest)};
        case Kind::countWord:
            return {name, dev::Value<int>(
                              [device, s] { return int(VRN::loadField<std::uint16_t>(at(device, s, Copy::current))); },
                              [device, s](int v) {
                                  // Limited, not wrapped: a preset's 70000 Hz must not become 4464 Hz.
                                  VRN::storeField(at(device, s, Copy::pending),
                                                  static_cast<std::uint16_t>(std::clamp(v, 0, 0xFFFF)));
                              },
                              changeTest)};
        case Kind::byteValue:
            return detail::withByteType(leaf, [&]<typename T>() -> PropertyEntry {
                return {name, dev::Value<T>([device, s] { return detail::fromByte<T>(*at(device, s, Copy::current)); },
                                            [device, s](T v) {
                                                const std::uint8_t byte = detail::toByte(v);
                                                *at(device, s, Copy::pending) =
                                                    byte > s.high ? static_cast<std::uint8_t>(s.high) : byte;
                                            },
                                            changeTest)};
            });
        case Kind::colour:
            return {name,
                    dev::Value<int>([device, s] { return readUint24BE(at(device, s, Copy::current)); },
                                    [device, s](int colour) { writeUint24BE(at(device, s, Copy::pending), colour); },
                                    changeTest)};
        case Kind::meterLevel:
            return {name,
                    dev::Value<double>(
                        [device, s] { return clampMeterDb(VRN::dbFromCount(loadWord(at(device, s, Copy::current)))); },
                        nullptr, nullptr)};
        case Kind::rawLevel:
            return {name,
                    dev::Value<double>([device, s] { return VRN::dbFromCount(loadWord(at(device, s, Copy::current))); },
                                       nullptr, nullptr)};
        case Kind::statusByte:
            return detail::withByteType(leaf, [&]<typename T>() -> PropertyEntry {
                return {name, dev::Value<T>([device, s] { return detail::fromByte<T>(*at(device, s, Copy::current)); },
                                            nullptr, nullptr)};
            });
        case Kind::statusFlag:
            return {name, dev::Value<bool>([device, s] { return VRN::readSignedFlag(*at(device, s, Copy::current)); },
                                           nullptr, nullptr)};
        case Kind::statusByteAsReal:
            return {name, dev::Value<double>([device, s] { return double(*at(device, s, Copy::current)); }, nullptr,
                                             nullptr)};
        case Kind::autosetupResult:
            return {name,
                    dev::Value<VRN::Pello::APIv1::AutosetupResult>(
                        [device, s] {
                            return VRN::Pello::APIv1::status::decodeAutosetupResult(*at(device, s, Copy::current));
                        },
                        nullptr, nullptr)};
        case Kind::clipIndicator:
            return {name, dev::Value<bool>([device, s] { return differs(device, s); }, nullptr, nullptr)};
        case Kind::command:
            return {name, dev::Action([device, s] {
                        std::uint8_t* bytes = at(device, s, Copy::current);
                        if (s.size == 2)
                            VRN::storeField(bytes, static_cast<std::uint16_t>(s.constant()));
                        else
                            *bytes = static_cast<std::uint8_t>(s.constant());
                    })};
        case Kind::sampleRate:
        case Kind::bufferSize:
        case Kind::directMonitor:
        case Kind::autoMakeup:
        case Kind::mixVolume: return DeviceAccess<Device>::makeSpecial(device, leaf);
        case Kind::perInstance: break;
    }
    detail::unsupported(leaf, "this kind");
}

// The driver settings both models keep in three copies.
template <typename Device>
PropertyEntry sampleRateEntry(Device* device, const juce::Identifier& name)
{
    return {name, dev::Value<int>([device] { return static_cast<int>(device->sampleRate().get()); },
                                  [device](int rate) { device->sampleRate().set(static_cast<std::uint32_t>(rate)); },
                                  [device] { return device->sampleRate().isChanged(); })};
}

// Only the listed buffer sizes reach the device: the device's own setter checks them.
template <typename Device>
PropertyEntry bufferSizeEntry(Device* device, const juce::Identifier& name)
{
    return {name, dev::Value<int>([device] { return static_cast<int>(device->bufferSize().get()); },
                                  [device](int frames) { device->setPendingBufferSize(frames); },
                                  [device] { return device->bufferSize().isChanged(); })};
}

// Expands a list of leaves into the entries of one group.
template <typename Device>
std::vector<PropertyEntry> makeEntries(Device* device, std::span<const Leaf> leaves)
{
    std::vector<PropertyEntry> entries;
    entries.reserve(leaves.size());
    for (const Leaf& leaf : leaves)
        entries.push_back(makeEntry(device, leaf));
    return entries;
}

} // namespace varnel::tree::bind
