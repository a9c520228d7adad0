/*
 * Describes the PELLO's parameter tree as static tables and builds the tree over a device. Each
 * group table lists its leaves in tree order, and each row gives the identifier, the kind of
 * binding, the shown value type, the field cell and, where used, extra numbers. pelloLayout says
 * which device blocks exist, their sizes, their field descriptors and which copies they keep.
 * buildPelloTree resolves every row against that layout and turns the leaves into property
 * entries, while DeviceAccess<Pello> supplies the block bytes per copy and the leaves the tables
 * cannot express. The direct-monitor helpers translate one input's switch into the device's single
 * shared source code.
 */
#include "model/PelloTree.h"

#include "device/pello/PelloDevice.h"
#include "model/StateIds.h"
#include "model/TreeBindings.h"

namespace varnel::tree
{

namespace
{
using namespace bind;
using namespace bind::fields;
using Pello = VRN::Pello::PelloDevice;
namespace pelloApi = VRN::Pello::APIv1;

// ---- the table: one row per leaf, groups in tree order ----

using PelloRow = Row<1>;

// Pairs a group's identifier with its rows; kGroups lists these pairs in the order the groups
// appear under Main.
struct GroupTable
{
    const juce::Identifier* name;
    std::span<const PelloRow> rows;
};

// These decibel words count 256 steps per dB: 85 × 256 = 21760 and 60 × 256 = 15360. The mic and
// instrument Volume rows range from 0 up to these limits.
constexpr int kMicGainMax = 21760;  // 85 dB
constexpr int kInstGainMax = 15360; // 60 dB
constexpr int kVolumeMin = -15360;  // -60 dB
// Upper bound of the brightness byte; resolveLeaf caps a byteValue bound at 255, so 100 passes
// unchanged.
constexpr int kLedBrightnessMax = 100;

// Preamp styles of `mic/preamp_style` and `inst/preamp_style`.
constexpr int kClean = 0, kWarm = 1, kVivid = 2;

// Command words of the triggers message.
constexpr int command(pelloApi::Command c)
{
    // Turns an API command into the int a command row carries; resolveLeaf keeps that number in
    // the slot's low field.
    return static_cast<int>(c);
}

// Which input a direct-monitor switch stands for.
constexpr int kMonitorMicrophone = static_cast<int>(MonitoredInput::microphone);
// These values fill the value column of the two direct-monitor rows; buildPelloTree copies them
// into the leaf index, and makeSpecial passes them back to the monitoring helpers as the input.
constexpr int kMonitorInstrument = static_cast<int>(MonitoredInput::instrument);

// Volume is the writable settings gain, while Gain (statusByteAsReal) only reads it back from the
// status block. The three preamp switches share one settings field, and each stands for one style.
// The autosetup rows read the same status bytes as in kInstrument, and the command rows all bind
// the same command word, differing only in the command they carry.
const PelloRow kMicrophone[] = {
    {&ids::Volume, Kind::decibelWord, Type::real, {{{S("mic/gain")}}}, 0, 0, kMicGainMax},
    {&ids::Level, Kind::meterLevel, Type::real, {{{T16(0, "mic/level")}}}},
    {&ids::PhantomPower, Kind::unsignedFlag, Type::boolean, {{{S("mic/phantom_enabled")}}}},
    {&ids::HighPassFilter, Kind::unsignedFlag, Type::boolean, {{{S("mic/hpf_enabled")}}}},
    {&ids::ClipGain, Kind::unsignedFlag, Type::boolean, {{{S("mic/clipguard_enabled")}}}},
    {&ids::Mute, Kind::unsignedFlag, Type::boolean, {{{S("mic/mute")}}}},
    {&ids::Gain, Kind::statusByteAsReal, Type::real, {{{T(2, "mic/gain")}}}},
    {&ids::CleanPreampType, Kind::preampStyle, Type::boolean, {{{S("mic/preamp_style")}}}, kClean},
    {&ids::WarmPreampType, Kind::preampStyle, Type::boolean, {{{S("mic/preamp_style")}}}, kWarm},
    {&ids::VividPreampType, Kind::preampStyle, Type::boolean, {{{S("mic/preamp_style")}}}, kVivid},
    {&ids::Denoise, Kind::unsignedFlag, Type::boolean, {{{S("mic/expander_enabled")}}}},
    {&ids::Compress, Kind::unsignedFlag, Type::boolean, {{{S("mic/compressor_enabled")}}}},
    {&ids::AutoSetupProgress, Kind::statusByteAsReal, Type::real, {{{T(36, "autosetup/progress")}}}},
    {&ids::AutoSetupResult, Kind::autosetupResult, Type::pelloAutosetupResult, {{{T(35, "autosetup/result_flags")}}}},
    {&ids::Clipping, Kind::clipIndicator, Type::boolean, {{{T16(46, "mic/clip_count")}}}},
    {&ids::AutoGain,
     Kind::command,
     Type::action,
     {{{E16(0, "command")}}},
     command(pelloApi::Command::AutoGainMicrophone)},
    {&ids::DenoiseMeasurement,
     Kind::command,
     Type::action,
     {{{E16(0, "command")}}},
     command(pelloApi::Command::DenoiseMicrophone)},
    {&ids::AutoGainMicPlusInst,
     Kind::command,
     Type::action,
     {{{E16(0, "command")}}},
     command(pelloApi::Command::AutoGainMicPlusInst)},
    {&ids::DenoiseMicPlusInst,
     Kind::command,
     Type::action,
     {{{E16(0, "command")}}},
     command(pelloApi::Command::DenoiseMicPlusInst)},
};

// Mirrors kMicrophone for the instrument input, without phantom power and without the
// mic-plus-instrument commands.
const PelloRow kInstrument[] = {
    {&ids::Volume, Kind::decibelWord, Type::real, {{{S("inst/gain")}}}, 0, 0, kInstGainMax},
    {&ids::Level, Kind::meterLevel, Type::real, {{{T16(9, "inst/level")}}}},
    {&ids::HighPassFilter, Kind::unsignedFlag, Type::boolean, {{{S("inst/hpf_enabled")}}}},
    {&ids::ClipGain, Kind::unsignedFlag, Type::boolean, {{{S("inst/clipguard_enabled")}}}},
    {&ids::Mute, Kind::unsignedFlag, Type::boolean, {{{S("inst/mute")}}}},
    {&ids::Gain, Kind::statusByteAsReal, Type::real, {{{T(11, "inst/gain")}}}},
    {&ids::CleanPreampType, Kind::preampStyle, Type::boolean, {{{S("inst/preamp_style")}}}, kClean},
    {&ids::WarmPreampType, Kind::preampStyle, Type::boolean, {{{S("inst/preamp_style")}}}, kWarm},
    {&ids::VividPreampType, Kind::preampStyle, Type::boolean, {{{S("inst/preamp_style")}}}, kVivid},
    {&ids::Denoise, Kind::unsignedFlag, Type::boolean, {{{S("inst/expander_enabled")}}}},
    {&ids::Compress, Kind::unsignedFlag, Type::boolean, {{{S("inst/compressor_enabled")}}}},
    {&ids::AutoSetupProgress, Kind::statusByteAsReal, Type::real, {{{T(36, "autosetup/progress")}}}},
    {&ids::AutoSetupResult, Kind::autosetupResult, Type::pelloAutosetupResult, {{{T(35, "autosetup/result_flags")}}}},
    {&ids::Clipping, Kind::clipIndicator, Type::boolean, {{{T16(48, "inst/clip_count")}}}},
    {&ids::AutoGain,
     Kind::command,
     Type::action,
     {{{E16(0, "command")}}},
     command(pelloApi::Command::AutoGainInstrument)},
    {&ids::DenoiseMeasurement,
     Kind::command,
     Type::action,
     {{{E16(0, "command")}}},
     command(pelloApi::Command::DenoiseInstrument)},
};

const PelloRow kLoopback[] = {
    {&ids::LeftLevel, Kind::meterLevel, Type::real, {{{T16(18, "loopback/level/0")}}}},
    {&ids::RightLevel, Kind::meterLevel, Type::real, {{{T16(20, "loopback/level/1")}}}},
    {&ids::Mute, Kind::unsignedFlag, Type::boolean, {{{S("loopback/mute")}}}},
};

// Output volumes run from kVolumeMin up to 0, that is from -60 dB to 0 dB.
const PelloRow kSpeaker[] = {
    {&ids::Volume, Kind::decibelWord, Type::real, {{{S("speaker/volume")}}}, 0, kVolumeMin, 0},
    {&ids::LeftLevel, Kind::meterLevel, Type::real, {{{T16(22, "speaker/level/0")}}}},
    {&ids::RightLevel, Kind::meterLevel, Type::real, {{{T16(24, "speaker/level/1")}}}},
    {&ids::Mute, Kind::unsignedFlag, Type::boolean, {{{S("speaker/mute")}}}},
};

const PelloRow kHeadphone[] = {
    {&ids::Volume, Kind::decibelWord, Type::real, {{{S("headphone/volume")}}}, 0, kVolumeMin, 0},
    {&ids::LeftLevel, Kind::meterLevel, Type::real, {{{T16(26, "headphone/level/0")}}}},
    {&ids::RightLevel, Kind::meterLevel, Type::real, {{{T16(28, "headphone/level/1")}}}},
    {&ids::Mute, Kind::unsignedFlag, Type::boolean, {{{S("headphone/mute")}}}},
};

// Both direct-monitor switches bind the same settings field; the trailing number tells makeSpecial
// which input each switch stands for.
const PelloRow kMonitor[] = {
    {&ids::Balance, Kind::negatedDecibelWord, Type::real, {{{S("monitor/balance")}}}},
    {&ids::Dim, Kind::switchAsReal, Type::real, {{{S("headphone/dim_enabled")}}}},
    {&ids::Mono, Kind::switchAsReal, Type::real, {{{S("headphone/mono_switch_enabled")}}}},
    {&ids::MonitorMicrophone, Kind::directMonitor, Type::boolean, {{{S("monitor/direct_source")}}}, kMonitorMicrophone},
    {&ids::MonitorInstrument, Kind::directMonitor, Type::boolean, {{{S("monitor/direct_source")}}}, kMonitorInstrument},
};

// BufferSize and SampleRate give no field, because fieldsOf counts zero for those kinds and
// makeSpecial binds them to the device. Each colour row names red, green and blue bytes, which
// resolveLeaf requires to be adjacent and folds into one three-byte slot.
const PelloRow kHardwareBox[] = {
    {&ids::BufferSize, Kind::bufferSize, Type::integer},
    {&ids::MasterSliderMap,
     Kind::byteValue,
     Type::pelloNativeVolumeControlMapping,
     {{{S("general/native_vol_mapping")}}}},
    {&ids::ExternalGainControl, Kind::unsignedFlag, Type::boolean, {{{S("general/gain_lock")}}}},
    {&ids::MixToSpeakers, Kind::byteValue, Type::pelloOutputSource, {{{S("speaker/source")}}}},
    {&ids::HighImpedanceHeadphone, Kind::unsignedFlag, Type::boolean, {{{S("headphone/hi_mode_enabled")}}}},
    {&ids::HighVolumeSpeaker, Kind::unsignedFlag, Type::boolean, {{{S("speaker/hg_mode_enabled")}}}},
    {&ids::MobileStreaming, Kind::unsignedFlag, Type::boolean, {{{S("general/mic_inst_mix_enabled")}}}},
    {&ids::Icons,
     Kind::colour,
     Type::integer,
     {{{S("led/color/icons/0"), S("led/color/icons/1"), S("led/color/icons/2")}}}},
    {&ids::Metering,
     Kind::colour,
     Type::integer,
     {{{S("led/color/metering/0"), S("led/color/metering/1"), S("led/color/metering/2")}}}},
    {&ids::Mute,
     Kind::colour,
     Type::integer,
     {{{S("led/color/mute/0"), S("led/color/mute/1"), S("led/color/mute/2")}}}},
    {&ids::Parameter,
     Kind::colour,
     Type::integer,
     {{{S("led/color/values/0"), S("led/color/values/1"), S("led/color/values/2")}}}},
    {&ids::GainReduction,
     Kind::colour,
     Type::integer,
     {{{S("led/color/gr/0"), S("led/color/gr/1"), S("led/color/gr/2")}}}},
    {&ids::LEDBrightness, Kind::byteValue, Type::integer, {{{S("led/brightness")}}}, 0, 0, kLedBrightnessMax},
    {&ids::CustomButton, Kind::byteValue, Type::pelloCustomButtonShortPress, {{{S("touch/custom_short")}}}},
    {&ids::SampleRate, Kind::sampleRate, Type::integer},
    {&ids::FactoryReset,
     Kind::command,
     Type::action,
     {{{E16(0, "command")}}},
     command(pelloApi::Command::FactoryReset)},
    {&ids::ResetLedColors,
     Kind::command,
     Type::action,
     {{{E16(0, "command")}}},
     command(pelloApi::Command::ResetLedColors)},
};

// Seven groups holding 19, 16, 3, 4, 4, 5 and 17 leaves, 68 in all.
const GroupTable kGroups[] = {
    {&ids::Microphone, kMicrophone},   {&ids::Instrument, kInstrument}, {&ids::Loopback, kLoopback},
    {&ids::Speaker, kSpeaker},         {&ids::Headphone, kHeadphone},   {&ids::Monitor, kMonitor},
    {&ids::HardwareBox, kHardwareBox},
};

Layout pelloLayout()
{
    Layout layout{};
    // Only the settings block carries field descriptors, so its rows name fields by path; status
    // and command have an empty list and are addressed by offset, as resolveLeaf requires.
    // Settings keeps both extra copies and the command block neither, so no writable or
    // change-tested kind can bind to the command block.
    layout[blockIndex(Block::settings)] = {true, pelloApi::Meta<pelloApi::iface_settings_t>::fields,
                                           sizeof(pelloApi::iface_settings_t), true, true};
    layout[blockIndex(Block::status)] = {true, {}, sizeof(pelloApi::iface_status_t), true, false};
    layout[blockIndex(Block::command)] = {true, {}, sizeof(pelloApi::iface_triggers_t), false, false};
    return layout;
}

// ---- direct monitoring: pairs (code with the input monitored, code without it) ----

struct MonitorPair
{
    std::uint8_t on;
    std::uint8_t off;
};

// Microphone on from 0 gives 2, and instrument on from 1 gives 2. Microphone off from 2 or 1 gives
// 0, and instrument off from 2 or 0 gives 1.
constexpr MonitorPair kMicrophonePairs[] = {{2, 0}, {1, 0}};
constexpr MonitorPair kInstrumentPairs[] = {{2, 1}, {0, 1}};

std::span<const MonitorPair> pairsOf(MonitoredInput input)
{
    return input == MonitoredInput::microphone ? std::span<const MonitorPair>(kMicrophonePairs)
                                               : std::span<const MonitorPair>(kInstrumentPairs);
}

} // namespace

bool isDirectlyMonitored(std::uint8_t code, MonitoredInput input)
{
    // True when code is one of the input's on codes: 2 counts as monitored for both inputs, 1 only
    // for the microphone and 0 only for the instrument.
    for (const MonitorPair& pair : pairsOf(input))
        if (pair.on == code)
            return true;
    return false;
}

std::uint8_t directMonitorCode(std::uint8_t code, MonitoredInput input, bool on)
{
    const auto pairs = pairsOf(input);
    if (on)
    {
        // Already monitored (an earlier switch of this tick may have set it): keep the code.
        if (isDirectlyMonitored(code, input))
            return code;
        // Otherwise a code where the input is off maps to its on partner. For example, instrument
        // on from code 1 finds the pair (2, 1) and returns 2.
        for (const MonitorPair& pair : pairs)
            if (pair.off == code)
                return pair.on;
        // A code in neither column, such as 7, falls back to the first pair's on code, which is 2
        // for either input.
        return pairs.front().on;
    }
    // Switching off: the microphone from 2 gives 0, and the instrument from 2 gives 1. A code that
    // is already off, or unknown, gets the first pair's off code, which equals the code itself
    // when it is already the input's off code.
    for (const MonitorPair& pair : pairs)
        if (pair.on == code)
            return pair.off;
    return pairs.front().off;
}

namespace bind
{
template <>
struct DeviceAccess<Pello>
{
    // Returns the start of a block's payload in the chosen copy. Settings has current, previous
    // and pending copies. Status serves previous when asked and current for any other copy, and
    // the command block has a single triggers message whatever copy is asked.
    static std::uint8_t* bytes(Pello& device, Block block, Copy copy)
    {
        switch (block)
        {
            case Block::settings:
            {
                auto& settings = device.settings();
                auto& message = copy == Copy::current    ? settings.current()
                                : copy == Copy::previous ? settings.previous()
                                                         : settings.pending();
                return VRN::payloadBytes(message.payload);
            }
            case Block::status:
                return VRN::payloadBytes(copy == Copy::previous ? device.status().previous().payload
                                                                : device.status().current().payload);
            case Block::command: return VRN::payloadBytes(device.triggers().payload);
            default: break;
        }
        throw std::logic_error("the PELLO has no such block");
    }

    static PropertyEntry makeSpecial(Pello* device, const Leaf& leaf)
    {
        const juce::Identifier& name = *leaf.name;
        // Binds the kinds the generic binding leaves to the device: sample rate and buffer size go
        // through their entry helpers, the direct-monitor switches are built here, and any other
        // kind throws.
        switch (leaf.kind)
        {
            case Kind::sampleRate: return sampleRateEntry(device, name);
            case Kind::bufferSize: return bufferSizeEntry(device, name);
            case Kind::directMonitor:
            {
                // The slot carries the input, so each closure holds two words only.
                Slot s = leaf.slots[0];
                // leaf.index holds the row's value, set in buildPelloTree, which is the input; it
                // travels in the copy's low field, which resolveLeaf does not use for this kind.
                s.low = static_cast<std::int16_t>(leaf.index);
                // The new code is derived from the pending copy, so two switches within one tick
                // both take effect.
                return {name, dev::Value<bool>(
                                  [device, s] {
                                      // The shown state reads the current copy, so it follows what
                                      // the device reports rather than what is pending.
                                      return isDirectlyMonitored(*detail::at(device, s, Copy::current),
                                                                 static_cast<MonitoredInput>(s.low));
                                  },
                                  [device, s](bool on) {
                                      std::uint8_t& code = *detail::at(device, s, Copy::pending);
                                      code = directMonitorCode(code, static_cast<MonitoredInput>(s.low), on);
                                  },
                                  nullptr)};
            }
            default: break;
        }
        detail::unsupported(leaf, "this kind on the PELLO");
    }
};
} // namespace bind

std::unique_ptr<Group> buildPelloTree(VRN::Pello::PelloDevice* device)
{
    // Each group gets entries for its own leaves and no subgroups; Main gets the groups and no
    // properties of its own.
    const Layout layout = pelloLayout();
    std::vector<std::unique_ptr<Group>> groups;
    for (const GroupTable& group : kGroups)
    {
        std::vector<Leaf> leaves;
        for (const PelloRow& row : group.rows)
        {
            Leaf leaf = resolveRow(layout, row, 0);
            // The input of a direct-monitor switch comes from the row's value, and makeSpecial
            // reads it back from leaf.index.
            if (row.kind == Kind::directMonitor)
                leaf.index = row.value;
            leaves.push_back(leaf);
        }
        groups.push_back(std::make_unique<Group>(*group.name, makeEntries(device, std::span<const Leaf>(leaves)),
                                                 std::vector<std::unique_ptr<Group>>{}));
    }
    return std::make_unique<Group>(ids::Main, std::vector<PropertyEntry>{}, std::move(groups));
}

} // namespace varnel::tree
