/*
 * Lays out the four PELLO messages of API version 1 as packed structs, three of 64 bytes and the
 * settings of 128. Their byte offsets are pinned at compile time, and each message gets a Meta
 * that holds its traits. The settings layout is written once as a row list, and that list is
 * expanded three times: as layout checks, as the 62-entry field table, and as a row count. Typed
 * accessors name a field's position and, for gains and volumes, a raw range. The parameter
 * bindings apply them to the current, previous or pending copy that PelloDevice keeps of each
 * payload.
 */
#pragma once
// Payloads of the two-channel interface PELLO, message API version 1: the settings block (merged
// field by field), status, version and the one-shot triggers with their command words, the
// enumerations held by the settings, and the typed field accessors.

#include "device/Encoding.h"
#include "device/FieldAccess.h"
#include "device/FieldTable.h"
#include "device/Message.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace VRN::Pello
{

// Tag of every message of the two-channel model.
class Message
{
};

namespace APIv1
{

// Put into the traits of all four Metas below, and written into the device info by
// PelloDevice::open when the firmware minor number is above 10.
inline constexpr std::uint8_t kApiVersion = 1;

// ---- enumerations (8-bit values fixed by the firmware) ----

// Source of the speaker output; the device's values are passed through unchanged.
enum class OutputSource : std::uint8_t
{
};

// Action of a short press on the custom button.
enum class CustomButtonShortPress : std::uint8_t
{
    // The numbering has gaps (3 to 7, 10 and 11), so a byte stored in touch.custom_short can cast
    // to a value that none of these names matches.
    ShowApplication = 0,
    ToggleHeadphoneSpeakerMute = 1,
    ToggleHeadphoneMicrophoneSpeakerMute = 2,
    DimOutputs = 8,
    MonoStereoOutputs = 9,
    ToggleMicPreampStyle = 12,
    ToggleInstrumentPreampStyle = 13,
    ToggleBrightness = 14,
};

// What the operating system's volume control drives.
enum class NativeVolumeControlMapping : std::uint8_t
{
    None = 0,
    Speakers = 1,
    Headphones = 2,
};

// Result of the last measurement, decoded from the status result flags (1 is the failure).
enum class AutosetupResult : std::uint8_t
{
    // Failure sits between the two successes, so the numeric order says nothing about how well the
    // measurement went; decodeAutosetupResult below does the mapping.
    Success = 0,        // result bit 0x40
    Failure = 1,        // neither result bit
    SuccessLimited = 2, // result bit 0x20 without 0x40
};

// Preamp style of an input (`mic/preamp_style`, `inst/preamp_style`).
enum class PreampStyle : std::uint8_t
{
    // The mic_preamp_style and inst_preamp_style accessors return the plain byte, and these three
    // values name it.
    Clean = 0,
    Warm = 1,
    Vivid = 2,
};

// Command words of the triggers message; the device performs one when the message arrives.
enum class Command : std::uint16_t
{
    // The named words are 0 to 8 and 0x103 to 0x106; setCommand writes one into the first two
    // bytes of iface_triggers_t.
    None = 0,
    AutoGainMicrophone = 1,
    AutoGainInstrument = 2,
    AutoGainMicPlusInst = 3,
    MeasurementWindowOpened = 4,
    MeasurementWindowClosed = 5,
    DenoiseMicrophone = 6,
    DenoiseInstrument = 7,
    DenoiseMicPlusInst = 8,
    ResetLedColors = 0x103,
    // PelloDevice::setDeviceMode sends this word for macosStreaming and SwitchToDeviceMode0 for
    // normal, so the digit matches the PelloDeviceMode value.
    SwitchToDeviceMode1 = 0x104,
    SwitchToDeviceMode0 = 0x105,
    FactoryReset = 0x106,
};

#pragma pack(push, 1)

// Settings block, message id 0, read and written.
struct iface_settings_t
{
    // Bytes 0 to 9: the 16-bit gain at 0, then eight single bytes. With pack(1) there is no
    // padding, so every offset in the row list is a running byte sum.
    struct
    {
        std::int16_t gain;
        std::uint8_t mute;
        std::uint8_t hpf_enabled;
        std::uint8_t clipguard_enabled;
        std::uint8_t phantom_enabled;
        std::uint8_t preamp_style;
        std::uint8_t expander_enabled;
        std::int8_t expander_thr;
        std::uint8_t compressor_enabled;
    } mic;
    // Bytes 10 to 18, in mic's order but without phantom_enabled. From preamp_style on, each field
    // therefore sits one byte nearer its section start than in mic (mic 6, inst 15).
    struct
    {
        std::int16_t gain;
        std::uint8_t mute;
        std::uint8_t hpf_enabled;
        std::uint8_t clipguard_enabled;
        std::uint8_t preamp_style;
        std::uint8_t expander_enabled;
        std::int8_t expander_thr;
        std::uint8_t compressor_enabled;
    } inst;
    struct
    {
        // Single byte at offset 19.
        std::uint8_t mute;
    } loopback;
    struct
    {
        // Speaker fields take bytes 20 to 26, starting with the 16-bit volume at 20.
        std::int16_t volume;
        std::uint8_t mute;
        std::uint8_t source;
        std::uint8_t hg_mode_enabled;
        std::uint8_t dim_enabled;
        std::uint8_t mono_switch_enabled;
    } speaker;
    struct
    {
        // Headphone fields take bytes 27 to 33, with the same five-byte tail as the speaker after
        // the 16-bit volume.
        std::int16_t volume;
        std::uint8_t mute;
        std::uint8_t source;
        std::uint8_t hi_mode_enabled;
        std::uint8_t dim_enabled;
        std::uint8_t mono_switch_enabled;
    } headphone;
    struct
    {
        std::uint8_t direct_source;
        // Offset 35 is odd, so this int16 is unaligned; the layout only holds because of pack(1).
        std::int16_t balance;
    } monitor;
    struct
    {
        // The LED section runs from byte 37 to 52: brightness, then five three-byte colours at 38,
        // 41, 44, 47 and 50.
        std::uint8_t brightness;
        struct
        {
            std::uint8_t icons[3];
            std::uint8_t mute[3];
            std::uint8_t values[3];
            std::uint8_t metering[3];
            std::uint8_t gr[3];
        } color;
    } led;
    struct
    {
        // Touch bytes 53 to 55.
        std::uint8_t custom_short;
        std::uint8_t custom_long;
        std::uint8_t sensitivity;
    } touch;
    struct
    {
        std::uint8_t icon_select;
        std::uint8_t gain_lock;
        std::uint8_t gr_enabled;
        std::uint8_t native_vol_mapping;
        struct
        {
            std::uint8_t numerator;
            std::uint8_t denominator;
            std::uint8_t tempo;
        } metronome;
        // Four bytes at 63 to 66, unaligned like the monitor balance.
        std::uint32_t timer_value;
        std::uint8_t mic_inst_mix_enabled;
    } general;
    struct
    {
        // Bytes 68 and 69. setPendingBufferSize writes it on the pending copy, and
        // PelloDevice::refresh reads it back from the current copy.
        std::uint16_t buffer_size;
        std::uint8_t sample_rate_code;
    } gui_persistent;
    // The named fields end at byte 70, so 71 + 57 = 128, the size asserted below.
    std::uint8_t unused[57];
};

// Status, message id 2, read only.
struct iface_status_t
{
    // The level sits at bytes 0 and 1 and the gain byte at 2; bytes 3 to 8 are skipped. The inst
    // group repeats this pattern at 9 to 17.
    std::int16_t mic_level;
    std::uint8_t mic_reported_gain;
    std::uint8_t unused_3[6];
    std::int16_t inst_level;
    std::uint8_t inst_reported_gain;
    std::uint8_t unused_12[6];
    // Three left/right pairs of int16 at 18, 22 and 26, reached through the side-indexed accessors
    // in the status namespace.
    std::int16_t loopback_level[2];
    std::int16_t speaker_level[2];
    std::int16_t headphone_level[2];
    std::uint8_t unused_30[5];
    // Byte 35. decodeAutosetupResult tests only bits 0x40 and 0x20 and ignores the others.
    std::uint8_t autosetup_result_flags;
    std::uint8_t autosetup_progress;
    std::uint8_t autosetup_active;
    std::uint8_t touch_event;
    std::uint8_t unused_39[7];
    // Clip counts take bytes 46 to 49; the 14 unused bytes from 50 bring the total to 64.
    std::uint16_t mic_clip_count;
    std::uint16_t inst_clip_count;
    std::uint8_t unused_50[14];
};

// Version, message id 3, read only; not interpreted (the firmware version comes from the driver).
struct iface_version_t
{
    std::uint8_t unused[64];
};

// One-shot commands, message id 4, write only.
struct iface_triggers_t
{
    // Bytes 0 and 1 hold the command word; the other 62 bytes are never set by this file.
    std::uint16_t command;
    std::uint8_t unused[62];
};

#pragma pack(pop)

// Row list of the settings block: the 62 fields of its field table, in payload order.
// clang-format off
#define VRN_PELLO_SETTINGS_FIELDS(F) \
    F(0, int16_t, "mic/gain", mic.gain) \
    F(2, uint8_t, "mic/mute", mic.mute) \
    F(3, uint8_t, "mic/hpf_enabled", mic.hpf_enabled) \
    F(4, uint8_t, "mic/clipguard_enabled", mic.clipguard_enabled) \
    F(5, uint8_t, "mic/phantom_enabled", mic.phantom_enabled) \
    F(6, uint8_t, "mic/preamp_style", mic.preamp_style) \
    F(7, uint8_t, "mic/expander_enabled", mic.expander_enabled) \
    F(8, int8_t, "mic/expander_thr", mic.expander_thr) \
    F(9, uint8_t, "mic/compressor_enabled", mic.compressor_enabled) \
    F(10, int16_t, "inst/gain", inst.gain) \
    F(12, uint8_t, "inst/mute", inst.mute) \
    F(13, uint8_t, "inst/hpf_enabled", inst.hpf_enabled) \
    F(14, uint8_t, "inst/clipguard_enabled", inst.clipguard_enabled) \
    F(15, uint8_t, "inst/preamp_style", inst.preamp_style) \
    F(16, uint8_t, "inst/expander_enabled", inst.expander_enabled) \
    F(17, int8_t, "inst/expander_thr", inst.expander_thr) \
    F(18, uint8_t, "inst/compressor_enabled", inst.compressor_enabled) \
    F(19, uint8_t, "loopback/mute", loopback.mute) \
    F(20, int16_t, "speaker/volume", speaker.volume) \
    F(22, uint8_t, "speaker/mute", speaker.mute) \
    F(23, uint8_t, "speaker/source", speaker.source) \
    F(24, uint8_t, "speaker/hg_mode_enabled", speaker.hg_mode_enabled) \
    F(25, uint8_t, "speaker/dim_enabled", speaker.dim_enabled) \
    F(26, uint8_t, "speaker/mono_switch_enabled", speaker.mono_switch_enabled) \
    F(27, int16_t, "headphone/volume", headphone.volume) \
    F(29, uint8_t, "headphone/mute", headphone.mute) \
    F(30, uint8_t, "headphone/source", headphone.source) \
    F(31, uint8_t, "headphone/hi_mode_enabled", headphone.hi_mode_enabled) \
    F(32, uint8_t, "headphone/dim_enabled", headphone.dim_enabled) \
    F(33, uint8_t, "headphone/mono_switch_enabled", headphone.mono_switch_enabled) \
    F(34, uint8_t, "monitor/direct_source", monitor.direct_source) \
    F(35, int16_t, "monitor/balance", monitor.balance) \
    F(37, uint8_t, "led/brightness", led.brightness) \
    F(38, uint8_t, "led/color/icons/0", led.color.icons[0]) \
    F(39, uint8_t, "led/color/icons/1", led.color.icons[1]) \
    F(40, uint8_t, "led/color/icons/2", led.color.icons[2]) \
    F(41, uint8_t, "led/color/mute/0", led.color.mute[0]) \
    F(42, uint8_t, "led/color/mute/1", led.color.mute[1]) \
    F(43, uint8_t, "led/color/mute/2", led.color.mute[2]) \
    F(44, uint8_t, "led/color/values/0", led.color.values[0]) \
    F(45, uint8_t, "led/color/values/1", led.color.values[1]) \
    F(46, uint8_t, "led/color/values/2", led.color.values[2]) \
    F(47, uint8_t, "led/color/metering/0", led.color.metering[0]) \
    F(48, uint8_t, "led/color/metering/1", led.color.metering[1]) \
    F(49, uint8_t, "led/color/metering/2", led.color.metering[2]) \
    F(50, uint8_t, "led/color/gr/0", led.color.gr[0]) \
    F(51, uint8_t, "led/color/gr/1", led.color.gr[1]) \
    F(52, uint8_t, "led/color/gr/2", led.color.gr[2]) \
    F(53, uint8_t, "touch/custom_short", touch.custom_short) \
    F(54, uint8_t, "touch/custom_long", touch.custom_long) \
    F(55, uint8_t, "touch/sensitivity", touch.sensitivity) \
    F(56, uint8_t, "general/icon_select", general.icon_select) \
    F(57, uint8_t, "general/gain_lock", general.gain_lock) \
    F(58, uint8_t, "general/gr_enabled", general.gr_enabled) \
    F(59, uint8_t, "general/native_vol_mapping", general.native_vol_mapping) \
    F(60, uint8_t, "general/metronome/numerator", general.metronome.numerator) \
    F(61, uint8_t, "general/metronome/denominator", general.metronome.denominator) \
    F(62, uint8_t, "general/metronome/tempo", general.metronome.tempo) \
    F(63, uint32_t, "general/timer_value", general.timer_value) \
    F(67, uint8_t, "general/mic_inst_mix_enabled", general.mic_inst_mix_enabled) \
    F(68, uint16_t, "gui_persistent/buffer_size", gui_persistent.buffer_size) \
    F(70, uint8_t, "gui_persistent/sample_rate_code", gui_persistent.sample_rate_code)
// clang-format on

#define VRN_PELLO_SETTINGS_ROW_CHECK(...) VRN_CHECK_FIELD_ROW(iface_settings_t, __VA_ARGS__)
// Expands VRN_CHECK_FIELD_ROW once per row against iface_settings_t. A row whose offset or type no
// longer fits the struct is meant to fail here, at compile time.
VRN_PELLO_SETTINGS_FIELDS(VRN_PELLO_SETTINGS_ROW_CHECK)
#undef VRN_PELLO_SETTINGS_ROW_CHECK

static_assert(sizeof(iface_settings_t) == 128);
// Status, version and triggers are each 64 bytes, half the settings block.
static_assert(sizeof(iface_status_t) == 64);
static_assert(sizeof(iface_version_t) == 64);
static_assert(sizeof(iface_triggers_t) == 64);

// Status has no field table, so these asserts are the only pins on its offsets. Each one equals
// the running byte sum of the struct above.
static_assert(offsetof(iface_status_t, mic_level) == 0);
static_assert(offsetof(iface_status_t, mic_reported_gain) == 2);
static_assert(offsetof(iface_status_t, inst_level) == 9);
static_assert(offsetof(iface_status_t, inst_reported_gain) == 11);
static_assert(offsetof(iface_status_t, loopback_level) == 18);
static_assert(offsetof(iface_status_t, speaker_level) == 22);
static_assert(offsetof(iface_status_t, headphone_level) == 26);
static_assert(offsetof(iface_status_t, autosetup_result_flags) == 35);
static_assert(offsetof(iface_status_t, autosetup_progress) == 36);
static_assert(offsetof(iface_status_t, autosetup_active) == 37);
static_assert(offsetof(iface_status_t, touch_event) == 38);
static_assert(offsetof(iface_status_t, mic_clip_count) == 46);
static_assert(offsetof(iface_status_t, inst_clip_count) == 48);
static_assert(offsetof(iface_triggers_t, command) == 0);

// ---- message descriptions ----

template <typename Payload>
struct Meta; // defined for every payload of this API only

// Only the settings get a field table, which is what lets them be merged field by field; the other
// three Metas carry traits alone.
template <>
struct Meta<iface_settings_t>
{
#define VRN_PELLO_SETTINGS_ROW(...) VRN_FIELD_DESCRIPTOR(iface_settings_t, __VA_ARGS__)
    // One descriptor per row, built through VRN_FIELD_DESCRIPTOR. The array size, the
    // makeFieldTable argument and the count assert below all say 62 and must change together.
    static constexpr std::array<FieldDescriptor, 62> fields =
        makeFieldTable<62>({VRN_PELLO_SETTINGS_FIELDS(VRN_PELLO_SETTINGS_ROW)});
#undef VRN_PELLO_SETTINGS_ROW
    // Message id 0, read and written, matching the struct's comment.
    static constexpr MessageTraits traits{0, true, true, kApiVersion};
};
// The leading 0 followed by the per-row expansion must equal 62, so adding a row without raising
// the counts fails to compile.
static_assert(0 VRN_PELLO_SETTINGS_FIELDS(VRN_COUNT_FIELD_ROW) == 62);
// Checks the finished table against the 128-byte payload size.
static_assert(isWellFormedFieldTable(Meta<iface_settings_t>::fields, sizeof(iface_settings_t)));

template <>
struct Meta<iface_status_t>
{
    // Message id 2, read but not written.
    static constexpr MessageTraits traits{2, true, false, kApiVersion};
};

template <>
struct Meta<iface_version_t>
{
    // Message id 3, read but not written.
    static constexpr MessageTraits traits{3, true, false, kApiVersion};
};

template <>
struct Meta<iface_triggers_t>
{
    // Message id 4, written but not read.
    static constexpr MessageTraits traits{4, false, true, kApiVersion};
};

// The message over one payload of this API.
template <typename Payload>
class Message : public PackedStructMessage<Payload, Meta<Payload>>, public Pello::Message
{
};

using SettingsMessage = Message<iface_settings_t>;
using StatusMessage = Message<iface_status_t>;
using VersionMessage = Message<iface_version_t>;
using TriggersMessage = Message<iface_triggers_t>;

// ---- typed field accessors: getters read the current copy, setters write the pending copy,
//      change tests compare current with previous ----

namespace settings
{
using S = iface_settings_t;

// The range comment gives 256 raw units per dB: 21760 / 85 = 256, so 30 dB is stored as 7680.
inline constexpr DbField<S> mic_gain{VRN_FIELD_AT(S, mic.gain), 0, 21760}; // 0 to 85 dB
inline constexpr UnsignedFlagField<S> mic_mute{VRN_FIELD_AT(S, mic.mute)};
inline constexpr UnsignedFlagField<S> mic_hpf_enabled{VRN_FIELD_AT(S, mic.hpf_enabled)};
inline constexpr UnsignedFlagField<S> mic_clipguard_enabled{VRN_FIELD_AT(S, mic.clipguard_enabled)};
inline constexpr UnsignedFlagField<S> mic_phantom_enabled{VRN_FIELD_AT(S, mic.phantom_enabled)};
inline constexpr ValueField<S, std::uint8_t> mic_preamp_style{VRN_FIELD_AT(S, mic.preamp_style)};
inline constexpr UnsignedFlagField<S> mic_expander_enabled{VRN_FIELD_AT(S, mic.expander_enabled)};
inline constexpr UnsignedFlagField<S> mic_compressor_enabled{VRN_FIELD_AT(S, mic.compressor_enabled)};

// The same 256 units per dB apply: 15360 / 60 = 256.
inline constexpr DbField<S> inst_gain{VRN_FIELD_AT(S, inst.gain), 0, 15360}; // 0 to 60 dB
inline constexpr UnsignedFlagField<S> inst_mute{VRN_FIELD_AT(S, inst.mute)};
inline constexpr UnsignedFlagField<S> inst_hpf_enabled{VRN_FIELD_AT(S, inst.hpf_enabled)};
inline constexpr UnsignedFlagField<S> inst_clipguard_enabled{VRN_FIELD_AT(S, inst.clipguard_enabled)};
inline constexpr ValueField<S, std::uint8_t> inst_preamp_style{VRN_FIELD_AT(S, inst.preamp_style)};
inline constexpr UnsignedFlagField<S> inst_expander_enabled{VRN_FIELD_AT(S, inst.expander_enabled)};
inline constexpr UnsignedFlagField<S> inst_compressor_enabled{VRN_FIELD_AT(S, inst.compressor_enabled)};

inline constexpr UnsignedFlagField<S> loopback_mute{VRN_FIELD_AT(S, loopback.mute)};

// -15360 raw is -60 dB and 0 is the top, so -6 dB is stored as -1536.
inline constexpr DbField<S> speaker_volume{VRN_FIELD_AT(S, speaker.volume), -15360, 0}; // -60 to 0 dB
inline constexpr UnsignedFlagField<S> speaker_mute{VRN_FIELD_AT(S, speaker.mute)};
inline constexpr ValueField<S, std::uint8_t, OutputSource> speaker_source{VRN_FIELD_AT(S, speaker.source)};
inline constexpr UnsignedFlagField<S> speaker_hg_mode_enabled{VRN_FIELD_AT(S, speaker.hg_mode_enabled)};

inline constexpr DbField<S> headphone_volume{VRN_FIELD_AT(S, headphone.volume), -15360, 0}; // -60 to 0 dB
inline constexpr UnsignedFlagField<S> headphone_mute{VRN_FIELD_AT(S, headphone.mute)};
inline constexpr UnsignedFlagField<S> headphone_hi_mode_enabled{VRN_FIELD_AT(S, headphone.hi_mode_enabled)};
inline constexpr UnsignedFlagField<S> headphone_dim_enabled{VRN_FIELD_AT(S, headphone.dim_enabled)};
inline constexpr UnsignedFlagField<S> headphone_mono_switch_enabled{VRN_FIELD_AT(S, headphone.mono_switch_enabled)};

// Getter and setter only: 0 instrument, 1 microphone, 2 both.
inline constexpr ValueField<S, std::uint8_t> monitor_direct_source{VRN_FIELD_AT(S, monitor.direct_source)};
// Unlike the gains and volumes, this field is given no range arguments.
inline constexpr DbField<S> monitor_balance{VRN_FIELD_AT(S, monitor.balance)};

inline constexpr ValueField<S, std::uint8_t> led_brightness{VRN_FIELD_AT(S, led.brightness), 100};
// Each colour points at the first of its three consecutive bytes, while the field table lists
// every byte as a separate row.
inline constexpr ColourField<S> led_color_icons{VRN_FIELD_AT(S, led.color.icons[0])};
inline constexpr ColourField<S> led_color_mute{VRN_FIELD_AT(S, led.color.mute[0])};
inline constexpr ColourField<S> led_color_values{VRN_FIELD_AT(S, led.color.values[0])};
inline constexpr ColourField<S> led_color_metering{VRN_FIELD_AT(S, led.color.metering[0])};
inline constexpr ColourField<S> led_color_gr{VRN_FIELD_AT(S, led.color.gr[0])};

// touch.custom_long and touch.sensitivity have table rows but no accessor in this namespace.
inline constexpr ValueField<S, std::uint8_t, CustomButtonShortPress> touch_custom_short{
    VRN_FIELD_AT(S, touch.custom_short)};

inline constexpr UnsignedFlagField<S> general_gain_lock{VRN_FIELD_AT(S, general.gain_lock)};
inline constexpr ValueField<S, std::uint8_t, NativeVolumeControlMapping> general_native_vol_mapping{
    VRN_FIELD_AT(S, general.native_vol_mapping)};
inline constexpr UnsignedFlagField<S> general_mic_inst_mix_enabled{VRN_FIELD_AT(S, general.mic_inst_mix_enabled)};

// Carried with the block and written by the buffer-size setter below; no accessor of its own.
inline constexpr FieldRef<S, std::uint16_t> gui_persistent_buffer_size = VRN_FIELD_AT(S, gui_persistent.buffer_size);

} // namespace settings

namespace status
{
using S = iface_status_t;

// mic_reported_gain is a single unsigned byte, unlike the 16-bit gain in the settings block.
inline constexpr DbField<S> mic_level{VRN_FIELD_AT(S, mic_level)};
inline constexpr ValueField<S, std::uint8_t> mic_reported_gain{VRN_FIELD_AT(S, mic_reported_gain)};
inline constexpr DbField<S> inst_level{VRN_FIELD_AT(S, inst_level)};
inline constexpr ValueField<S, std::uint8_t> inst_reported_gain{VRN_FIELD_AT(S, inst_reported_gain)};

// side: 0 left, 1 right
constexpr DbField<S> loopback_level(int side)
{
    // Each step of side moves two bytes, because the entries are int16; speaker_level(1) therefore
    // reads offset 22 + 2 = 24. side is passed to checkedFieldIndex with the bound 2.
    return {VRN_FIELD_AT(S, loopback_level[0]).shifted(2 * checkedFieldIndex(side, 2))};
}
constexpr DbField<S> speaker_level(int side)
{
    return {VRN_FIELD_AT(S, speaker_level[0]).shifted(2 * checkedFieldIndex(side, 2))};
}
constexpr DbField<S> headphone_level(int side)
{
    return {VRN_FIELD_AT(S, headphone_level[0]).shifted(2 * checkedFieldIndex(side, 2))};
}

inline constexpr ValueField<S, std::uint8_t> autosetup_progress{VRN_FIELD_AT(S, autosetup_progress)};
inline constexpr ValueField<S, std::uint8_t> autosetup_active{VRN_FIELD_AT(S, autosetup_active)};
// Counters of 8 and 16 bits. Their change tests compare status().current() with previous(), and
// PelloDevice::readStatus advances the block before each read.
inline constexpr CounterField<S, std::uint8_t> touch_event{VRN_FIELD_AT(S, touch_event)};
inline constexpr CounterField<S, std::uint16_t> mic_clip_count{VRN_FIELD_AT(S, mic_clip_count)};
inline constexpr CounterField<S, std::uint16_t> inst_clip_count{VRN_FIELD_AT(S, inst_clip_count)};

// Bit 0x40 wins over bit 0x20; neither bit means failure.
constexpr AutosetupResult decodeAutosetupResult(std::uint8_t resultFlags)
{
    // Example: 0x60 has both bits and gives Success because 0x40 is tested first; 0x20 alone gives
    // SuccessLimited; 0x10 or 0 gives Failure.
    if (resultFlags & 0x40)
        return AutosetupResult::Success;
    if (resultFlags & 0x20)
        return AutosetupResult::SuccessLimited;
    return AutosetupResult::Failure;
}

// Looks at the given copy only; to compare two reads, the caller decodes the previous copy's flags
// as well.
inline AutosetupResult autosetup_result(const S& current)
{
    return decodeAutosetupResult(current.autosetup_result_flags);
}

} // namespace status

// ---- triggers ----

inline void setCommand(iface_triggers_t& triggers, Command command)
{
    // Only the word changes; the 62 other bytes of the message keep whatever they held.
    triggers.command = static_cast<std::uint16_t>(command);
}

inline Command getCommand(const iface_triggers_t& triggers)
{
    // A word outside the named ones still converts and comes back as an unnamed Command value.
    return static_cast<Command>(triggers.command);
}

// ---- buffer size ----

// Accepts only the exact valid sizes: then the pending buffer size and the pending settings'
// `gui_persistent/buffer_size` take the value and the result is true; otherwise nothing changes.
inline bool setPendingBufferSize(std::uint32_t& pendingBufferSize, iface_settings_t& pendingSettings,
                                 std::int64_t frames)
{
    // Example: 256 frames sets both values to 256 and returns true; 300 returns false and leaves
    // both pending values as they were.
    if (!isValidBufferSize(frames))
        return false;
    pendingBufferSize = static_cast<std::uint32_t>(frames);
    // The 16-bit field receives the same frame count that was just checked and stored as 32 bits.
    settings::gui_persistent_buffer_size.store(pendingSettings, static_cast<std::uint16_t>(frames));
    return true;
}

} // namespace APIv1
} // namespace VRN::Pello
