/*
 * Describes, at byte level, the six payloads of message API version 1 and the typed accessors over
 * them. Each packed struct is pinned to its wire size, and to the offsets its accessors use, by
 * static_asserts. The settings and mixer blocks also have row lists (offset, wire type, path,
 * member) that are expanded three ways: checked against the struct, built into a FieldDescriptor
 * table, and counted. Meta<Payload> gives each payload its MessageTraits: message id, two flags
 * that follow the read and write notes on the structs, and kApiVersion. Accessors locate an
 * element by shifting the array's first field by index times element size, with checkedFieldIndex
 * bounding the index.
 */
#pragma once
// Payloads of the six-channel interface MARSK, message API version 1: the settings and mixer
// blocks (merged field by field), status, version, level meters and the one-shot DSP command,
// the enumerations they hold, and their typed field accessors. The DSP block is in
// MarskDspApiV1.h.
//
// Channel indexes of the per-channel families:
//   gen_in_volumes / gen_in_mutes:        0 input 1, 1 input 2, 4 loopback 1 (the rest unused)
//   gen_out_volumes / gen_out_mutes:      0 speakers, 1 headphone 1, 3 headphone 2, 4 mobile out
//   mixer_mapping:                        as the outputs, then 5, 6, 7 = loopback 1, 2, 3
//   MIXA/MIXB faders and mutes, faders_unlinked:
//                                         0 input 1, 1 input 2, 2 aux in, 3 mobile in,
//                                         4..6 playback 1/2..5/6 (7/8 has fields of its own)
//   dsp_ducker:                           0 aux in, 1 mobile in, 2..5 playback 1/2..7/8
//   other pairs:                          0 input 1, 1 input 2

#include "device/Encoding.h"
#include "device/FieldAccess.h"
#include "device/FieldTable.h"
#include "device/Message.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace VRN::Marsk
{

// Tag of every message of the six-channel model.
class Message
{
};

namespace APIv1
{

// Goes into the traits of every Meta specialisation below.
inline constexpr std::uint8_t kApiVersion = 1;

// ---- enumerations (8-bit values fixed by the firmware) ----

// Which output the computer's volume control drives (there is no value 3).
enum class MasterSliderMap : std::uint8_t
{
    None = 0,
    Speakers = 1,
    Headphone1 = 2,
    Headphone2 = 4,
};

enum class LEDBrightness : std::uint8_t
{
    // Medium is 0, so a zero-filled settings block reads as Medium brightness.
    Medium = 0,
    Low = 1,
    High = 2,
};

// Source of an output or loopback channel (a signed byte on the wire).
enum class MixerSource : std::int8_t
{
    // Stored through mixer_mapping as a signed byte; values run 0 to 10 with no gaps.
    MixA = 0,
    MixB = 1,
    Input1 = 2,
    Input2 = 3,
    Input12 = 4,
    AuxIn = 5,
    MobileIn = 6,
    Playback12 = 7,
    Playback34 = 8,
    Playback56 = 9,
    Playback78 = 10,
};

// What the USB channels 1/2 carry in place of inputs 1/2 (a signed byte when read).
enum class Input12Source : std::int8_t
{
    Inputs12 = 0,
    AuxIn = 1,
    MobileIn = 2,
    Loopback1 = 3,
    MixA = 4,
    MixB = 5,
    Loopback2 = 6,
    Loopback3 = 7,
};

// State of the mobile port; the device's other values pass through unchanged.
enum class MobileStatus : std::uint8_t
{
    Connected = 1,
};

// Calibration (auto-setup) state of an input; the device's other values pass through unchanged.
enum class AutoSetupStatus : std::uint8_t
{
    GainCalibrated = 1,
    NoSignal = 241,
};

enum class EqualizerFilterType : std::uint8_t
{
    LowShelf = 0,
    HighShelf = 1,
    Peak = 2,
    HighPass = 3, // shown as "Low cut"
    LowPass = 4,  // shown as "High cut"
    Notch = 5,
};

// Bit set of the inputs that key a ducker.
enum class DuckerKeyMask : std::uint8_t
{
    // Aux and mobile in each take two bits (0x0C is bits 2 and 3, 0x30 bits 4 and 5), while the
    // inputs take one. As bytes, input 1 together with aux in is 0x01 | 0x0C = 0x0D.
    None = 0,
    Input1 = 0x01,
    Input2 = 0x02,
    AuxIn = 0x0C,
    MobileIn = 0x30,
};

// One-shot calibration command of an input.
enum class CalibrationCommand : std::uint8_t
{
    // None is 0, so a zero-initialised DSP event carries no command for either input.
    None = 0,
    Gain = 1,
    NoiseLevel = 2,
};

// The two master mixes.
enum class Mix : int
{
    // Used only to choose between the mix A and mix B maximizer fields and readings; any value
    // other than A selects B.
    A = 0,
    B = 1,
};

#pragma pack(push, 1)

// Settings block, message id 0, read and written.
struct iface_settings_t
{
    // Packing at 1 leaves no padding, so gen fills bytes 0 to 38: out_volumes 0..9, out_mutes
    // 10..14, in_volumes 15..28 (int16 words at odd offsets), in_mutes 29..35, phantom_power
    // 36..37, master_slider_map 38.
    struct
    {
        std::int16_t out_volumes[5];
        std::int8_t out_mutes[5];
        std::int16_t in_volumes[7];
        std::int8_t in_mutes[7];
        std::int8_t phantom_power[2];
        std::uint8_t master_slider_map;
    } gen;
    struct
    {
        // dsp fills bytes 39 to 59: two bytes per input for filters, invert, expander, compressor,
        // limiter and equalizer (39..50), then ducker 51..56, the spare byte 57, and the two
        // maximizers at 58 and 59.
        std::int8_t in_filters[2];
        std::int8_t in_invert[2];
        std::int8_t in_expander[2];
        std::int8_t in_compressor[2];
        std::int8_t in_limiter[2];
        std::int8_t in_equalizer[2];
        std::int8_t ducker[6];
        // Has no row, so the settings row list steps from offset 56 to 58.
        std::uint8_t unused_57;
        std::int8_t mixA_maximizer;
        std::int8_t mixB_maximizer;
    } dsp;
    struct
    {
        // ex fills bytes 60 to 69: brightness 60, buffer_size 61..62, ui_selected_symbol 63,
        // loopback_volumes 64..67, loopback_mutes 68..69.
        std::uint8_t led_brightness;
        std::uint16_t buffer_size;
        std::uint8_t ui_selected_symbol;
        std::int16_t loopback_volumes[2];
        std::int8_t loopback_mutes[2];
    } ex;
    // Pads the block from byte 70 to the 128 bytes that the size assertion requires.
    std::uint8_t unused[58];
};

// Mixer block, message id 2, read and written.
struct iface_mixer_t
{
    // Layout: MIXA faders 0..13, MIXB faders 14..27, MIXA out 7/8 fader and mute 28..30, mapping
    // 31..38, MIXB out 7/8 fader and mute 39..41 (after the mapping, not beside MIXA's), then
    // single-byte mutes, links and flags 42..67, and padding to 128.
    std::int16_t MIXA_faders[7];
    std::int16_t MIXB_faders[7];
    std::int16_t MIXA_out78_fader;
    std::int8_t MIXA_out78_mute;
    std::int8_t mixer_mapping[8];
    std::int16_t MIXB_out78_fader;
    std::int8_t MIXB_out78_mute;
    std::int8_t out78_faders_unlinked;
    std::int8_t MIXA_mutes[7];
    std::int8_t MIXB_mutes[7];
    std::int8_t faders_unlinked[7];
    std::int8_t in12_stereolink_enabled;
    std::int8_t faders_rel_linked;
    std::int8_t in12_monomix_enabled;
    std::uint8_t in12_mapping;
    std::uint8_t unused[60];
};

// Status, message id 1, read only.
struct iface_status_t
{
    // Only bytes 0, 6, 13 and 14 carry data; the rest pads to 64 bytes.
    std::int8_t aux_connected;
    std::uint8_t unused_1[5];
    std::uint8_t mobile_status;
    std::uint8_t unused_7[6];
    std::uint8_t in_calibration_status[2];
    std::uint8_t unused_15[49];
};

// Version, message id 10, read only.
struct iface_version_t
{
    // The firmware version is three bytes at 49..51, and the remaining bytes pad to 128.
    std::uint8_t unused_0[49];
    struct
    {
        std::uint8_t major;
        std::uint8_t minor;
        std::uint8_t patch;
    } fw;
    std::uint8_t unused_52[76];
};

// A processor's pair of readings in the levels message.
struct level_reading_t
{
    // Its 4-byte size is the stride the level accessors use to step between processors.
    std::int16_t in_level;
    std::int16_t gain;
};

struct equalizer_reading_t
{
    std::int16_t in_level;
    std::int16_t out_level;
};

// Level meters and processor readings, message id 17, read only. Every int16 is dB × 256.
struct iface_levels_t
{
    // The levels block is 192 bytes, with meters grouped as left/right pairs of int16. At dB ×
    // 256, a raw -1536 is -6 dB.
    std::uint8_t unused_0[12];
    std::int16_t speakers_level[2];
    std::int16_t hp0_level[2];
    std::uint8_t unused_20[4];
    std::int16_t hp1_level[2];
    std::int16_t mobile_out_level[2];
    level_reading_t in_expander[2];
    level_reading_t in_compressor[2];
    level_reading_t aux_ducker;
    level_reading_t mobile_in_ducker;
    level_reading_t play_ducker[4];
    level_reading_t mixA_maximizer;
    level_reading_t mixB_maximizer;
    equalizer_reading_t in_equalizer[2];
    std::int16_t in_level[2];
    std::int16_t aux_level[2];
    std::int16_t mobile_in_level[2];
    std::int16_t loopback0_level[2];
    std::uint8_t unused_104[8];
    // Rows of two sides, so one playback pair spans 4 bytes; playback 3 side 1 lands at 112 + 4·3
    // + 2 = 126.
    std::int16_t play_level[4][2];
    std::uint8_t unused_128[4];
    // 32-bit counters, one per input, at 132 and 136.
    std::uint32_t in_clip_count[2];
    std::int16_t loopback1_level[2];
    std::int16_t loopback2_level[2];
    std::uint8_t unused_148[44];
};

// One-shot DSP command, message id 12, write only.
struct iface_dsp_event_t
{
    // One command byte per input, written by setCalibrationCommand.
    std::uint8_t calibration[2];
    std::uint8_t unused[62];
};

#pragma pack(pop)

// Row lists of the two blocks, in payload order.
// clang-format off
#define VRN_MARSK_SETTINGS_FIELDS(F) \
    F(0, int16_t, "gen/out_volumes/0", gen.out_volumes[0]) \
    F(2, int16_t, "gen/out_volumes/1", gen.out_volumes[1]) \
    F(4, int16_t, "gen/out_volumes/2", gen.out_volumes[2]) \
    F(6, int16_t, "gen/out_volumes/3", gen.out_volumes[3]) \
    F(8, int16_t, "gen/out_volumes/4", gen.out_volumes[4]) \
    F(10, int8_t, "gen/out_mutes/0", gen.out_mutes[0]) \
    F(11, int8_t, "gen/out_mutes/1", gen.out_mutes[1]) \
    F(12, int8_t, "gen/out_mutes/2", gen.out_mutes[2]) \
    F(13, int8_t, "gen/out_mutes/3", gen.out_mutes[3]) \
    F(14, int8_t, "gen/out_mutes/4", gen.out_mutes[4]) \
    F(15, int16_t, "gen/in_volumes/0", gen.in_volumes[0]) \
    F(17, int16_t, "gen/in_volumes/1", gen.in_volumes[1]) \
    F(19, int16_t, "gen/in_volumes/2", gen.in_volumes[2]) \
    F(21, int16_t, "gen/in_volumes/3", gen.in_volumes[3]) \
    F(23, int16_t, "gen/in_volumes/4", gen.in_volumes[4]) \
    F(25, int16_t, "gen/in_volumes/5", gen.in_volumes[5]) \
    F(27, int16_t, "gen/in_volumes/6", gen.in_volumes[6]) \
    F(29, int8_t, "gen/in_mutes/0", gen.in_mutes[0]) \
    F(30, int8_t, "gen/in_mutes/1", gen.in_mutes[1]) \
    F(31, int8_t, "gen/in_mutes/2", gen.in_mutes[2]) \
    F(32, int8_t, "gen/in_mutes/3", gen.in_mutes[3]) \
    F(33, int8_t, "gen/in_mutes/4", gen.in_mutes[4]) \
    F(34, int8_t, "gen/in_mutes/5", gen.in_mutes[5]) \
    F(35, int8_t, "gen/in_mutes/6", gen.in_mutes[6]) \
    F(36, int8_t, "gen/phantom_power/0", gen.phantom_power[0]) \
    F(37, int8_t, "gen/phantom_power/1", gen.phantom_power[1]) \
    F(38, uint8_t, "gen/master_slider_map", gen.master_slider_map) \
    F(39, int8_t, "dsp/in_filters/0", dsp.in_filters[0]) \
    F(40, int8_t, "dsp/in_filters/1", dsp.in_filters[1]) \
    F(41, int8_t, "dsp/in_invert/0", dsp.in_invert[0]) \
    F(42, int8_t, "dsp/in_invert/1", dsp.in_invert[1]) \
    F(43, int8_t, "dsp/in_expander/0", dsp.in_expander[0]) \
    F(44, int8_t, "dsp/in_expander/1", dsp.in_expander[1]) \
    F(45, int8_t, "dsp/in_compressor/0", dsp.in_compressor[0]) \
    F(46, int8_t, "dsp/in_compressor/1", dsp.in_compressor[1]) \
    F(47, int8_t, "dsp/in_limiter/0", dsp.in_limiter[0]) \
    F(48, int8_t, "dsp/in_limiter/1", dsp.in_limiter[1]) \
    F(49, int8_t, "dsp/in_equalizer/0", dsp.in_equalizer[0]) \
    F(50, int8_t, "dsp/in_equalizer/1", dsp.in_equalizer[1]) \
    F(51, int8_t, "dsp/ducker/0", dsp.ducker[0]) \
    F(52, int8_t, "dsp/ducker/1", dsp.ducker[1]) \
    F(53, int8_t, "dsp/ducker/2", dsp.ducker[2]) \
    F(54, int8_t, "dsp/ducker/3", dsp.ducker[3]) \
    F(55, int8_t, "dsp/ducker/4", dsp.ducker[4]) \
    F(56, int8_t, "dsp/ducker/5", dsp.ducker[5]) \
    F(58, int8_t, "dsp/mixA_maximizer", dsp.mixA_maximizer) \
    F(59, int8_t, "dsp/mixB_maximizer", dsp.mixB_maximizer) \
    F(60, uint8_t, "ex/led_brightness", ex.led_brightness) \
    F(61, uint16_t, "ex/buffer_size", ex.buffer_size) \
    F(63, uint8_t, "ex/ui_selected_symbol", ex.ui_selected_symbol) \
    F(64, int16_t, "ex/loopback_volumes/0", ex.loopback_volumes[0]) \
    F(66, int16_t, "ex/loopback_volumes/1", ex.loopback_volumes[1]) \
    F(68, int8_t, "ex/loopback_mutes/0", ex.loopback_mutes[0]) \
    F(69, int8_t, "ex/loopback_mutes/1", ex.loopback_mutes[1])

// Each row is (byte offset, wire type, slash path, member), in payload order. Both lists are
// X-macros that the code below expands three times: through VRN_CHECK_FIELD_ROW, into the
// descriptor table, and through VRN_COUNT_FIELD_ROW. Adding a field therefore means adding one row
// and raising both the array size in Meta and the counted total. In the settings list, spare byte
// 57 has no row.
#define VRN_MARSK_MIXER_FIELDS(F) \
    F(0, int16_t, "MIXA_faders/0", MIXA_faders[0]) \
    F(2, int16_t, "MIXA_faders/1", MIXA_faders[1]) \
    F(4, int16_t, "MIXA_faders/2", MIXA_faders[2]) \
    F(6, int16_t, "MIXA_faders/3", MIXA_faders[3]) \
    F(8, int16_t, "MIXA_faders/4", MIXA_faders[4]) \
    F(10, int16_t, "MIXA_faders/5", MIXA_faders[5]) \
    F(12, int16_t, "MIXA_faders/6", MIXA_faders[6]) \
    F(14, int16_t, "MIXB_faders/0", MIXB_faders[0]) \
    F(16, int16_t, "MIXB_faders/1", MIXB_faders[1]) \
    F(18, int16_t, "MIXB_faders/2", MIXB_faders[2]) \
    F(20, int16_t, "MIXB_faders/3", MIXB_faders[3]) \
    F(22, int16_t, "MIXB_faders/4", MIXB_faders[4]) \
    F(24, int16_t, "MIXB_faders/5", MIXB_faders[5]) \
    F(26, int16_t, "MIXB_faders/6", MIXB_faders[6]) \
    F(28, int16_t, "MIXA_out78_fader", MIXA_out78_fader) \
    F(30, int8_t, "MIXA_out78_mute", MIXA_out78_mute) \
    F(31, int8_t, "mixer_mapping/0", mixer_mapping[0]) \
    F(32, int8_t, "mixer_mapping/1", mixer_mapping[1]) \
    F(33, int8_t, "mixer_mapping/2", mixer_mapping[2]) \
    F(34, int8_t, "mixer_mapping/3", mixer_mapping[3]) \
    F(35, int8_t, "mixer_mapping/4", mixer_mapping[4]) \
    F(36, int8_t, "mixer_mapping/5", mixer_mapping[5]) \
    F(37, int8_t, "mixer_mapping/6", mixer_mapping[6]) \
    F(38, int8_t, "mixer_mapping/7", mixer_mapping[7]) \
    F(39, int16_t, "MIXB_out78_fader", MIXB_out78_fader) \
    F(41, int8_t, "MIXB_out78_mute", MIXB_out78_mute) \
    F(42, int8_t, "out78_faders_unlinked", out78_faders_unlinked) \
    F(43, int8_t, "MIXA_mutes/0", MIXA_mutes[0]) \
    F(44, int8_t, "MIXA_mutes/1", MIXA_mutes[1]) \
    F(45, int8_t, "MIXA_mutes/2", MIXA_mutes[2]) \
    F(46, int8_t, "MIXA_mutes/3", MIXA_mutes[3]) \
    F(47, int8_t, "MIXA_mutes/4", MIXA_mutes[4]) \
    F(48, int8_t, "MIXA_mutes/5", MIXA_mutes[5]) \
    F(49, int8_t, "MIXA_mutes/6", MIXA_mutes[6]) \
    F(50, int8_t, "MIXB_mutes/0", MIXB_mutes[0]) \
    F(51, int8_t, "MIXB_mutes/1", MIXB_mutes[1]) \
    F(52, int8_t, "MIXB_mutes/2", MIXB_mutes[2]) \
    F(53, int8_t, "MIXB_mutes/3", MIXB_mutes[3]) \
    F(54, int8_t, "MIXB_mutes/4", MIXB_mutes[4]) \
    F(55, int8_t, "MIXB_mutes/5", MIXB_mutes[5]) \
    F(56, int8_t, "MIXB_mutes/6", MIXB_mutes[6]) \
    F(57, int8_t, "faders_unlinked/0", faders_unlinked[0]) \
    F(58, int8_t, "faders_unlinked/1", faders_unlinked[1]) \
    F(59, int8_t, "faders_unlinked/2", faders_unlinked[2]) \
    F(60, int8_t, "faders_unlinked/3", faders_unlinked[3]) \
    F(61, int8_t, "faders_unlinked/4", faders_unlinked[4]) \
    F(62, int8_t, "faders_unlinked/5", faders_unlinked[5]) \
    F(63, int8_t, "faders_unlinked/6", faders_unlinked[6]) \
    F(64, int8_t, "in12_stereolink_enabled", in12_stereolink_enabled) \
    F(65, int8_t, "faders_rel_linked", faders_rel_linked) \
    F(66, int8_t, "in12_monomix_enabled", in12_monomix_enabled) \
    F(67, uint8_t, "in12_mapping", in12_mapping)
// clang-format on

#define VRN_MARSK_SETTINGS_ROW_CHECK(...) VRN_CHECK_FIELD_ROW(iface_settings_t, __VA_ARGS__)
// Runs every settings row, with iface_settings_t put in front, through VRN_CHECK_FIELD_ROW at
// namespace scope. The helper macro is undefined at once so its name stays local.
VRN_MARSK_SETTINGS_FIELDS(VRN_MARSK_SETTINGS_ROW_CHECK)
#undef VRN_MARSK_SETTINGS_ROW_CHECK

#define VRN_MARSK_MIXER_ROW_CHECK(...) VRN_CHECK_FIELD_ROW(iface_mixer_t, __VA_ARGS__)
VRN_MARSK_MIXER_FIELDS(VRN_MARSK_MIXER_ROW_CHECK)
#undef VRN_MARSK_MIXER_ROW_CHECK

static_assert(sizeof(iface_settings_t) == 128);
// These sizes are the wire sizes, so a member change that shifts any block's length fails the
// build.
static_assert(sizeof(iface_mixer_t) == 128);
static_assert(sizeof(iface_status_t) == 64);
static_assert(sizeof(iface_version_t) == 128);
static_assert(sizeof(iface_levels_t) == 192);
static_assert(sizeof(iface_dsp_event_t) == 64);

// Status, version and levels have no row tables, so the offsets their accessors rely on are pinned
// here instead.
static_assert(offsetof(iface_status_t, aux_connected) == 0);
static_assert(offsetof(iface_status_t, mobile_status) == 6);
static_assert(offsetof(iface_status_t, in_calibration_status[0]) == 13);
static_assert(offsetof(iface_status_t, in_calibration_status[1]) == 14);

static_assert(offsetof(iface_version_t, fw.major) == 49);
static_assert(offsetof(iface_version_t, fw.minor) == 50);
static_assert(offsetof(iface_version_t, fw.patch) == 51);

static_assert(offsetof(iface_levels_t, speakers_level) == 12);
static_assert(offsetof(iface_levels_t, hp0_level) == 16);
static_assert(offsetof(iface_levels_t, hp1_level) == 24);
static_assert(offsetof(iface_levels_t, mobile_out_level) == 28);
static_assert(offsetof(iface_levels_t, in_expander[0].in_level) == 32);
// The second expander's gain: 32 + 4 (one reading) + 2 (past in_level) = 38.
static_assert(offsetof(iface_levels_t, in_expander[1].gain) == 38);
static_assert(offsetof(iface_levels_t, in_compressor[0].in_level) == 40);
static_assert(offsetof(iface_levels_t, in_compressor[1].gain) == 46);
static_assert(offsetof(iface_levels_t, aux_ducker.in_level) == 48);
static_assert(offsetof(iface_levels_t, mobile_in_ducker.in_level) == 52);
static_assert(offsetof(iface_levels_t, play_ducker[0].in_level) == 56);
// The last playback ducker's gain: 56 + 3·4 + 2 = 70. Together with the aux and mobile-in readings
// at 48 and 52, this proves the six ducker readings are contiguous.
static_assert(offsetof(iface_levels_t, play_ducker[3].gain) == 70);
static_assert(offsetof(iface_levels_t, mixA_maximizer.in_level) == 72);
static_assert(offsetof(iface_levels_t, mixB_maximizer.gain) == 78);
static_assert(offsetof(iface_levels_t, in_equalizer[0].in_level) == 80);
static_assert(offsetof(iface_levels_t, in_equalizer[1].out_level) == 86);
static_assert(offsetof(iface_levels_t, in_level) == 88);
static_assert(offsetof(iface_levels_t, aux_level) == 92);
static_assert(offsetof(iface_levels_t, mobile_in_level) == 96);
static_assert(offsetof(iface_levels_t, loopback0_level) == 100);
static_assert(offsetof(iface_levels_t, play_level[0][0]) == 112);
// 112 + 3·4 + 2·1 = 126, matching the stride arithmetic in play_level.
static_assert(offsetof(iface_levels_t, play_level[3][1]) == 126);
static_assert(offsetof(iface_levels_t, in_clip_count[0]) == 132);
static_assert(offsetof(iface_levels_t, in_clip_count[1]) == 136);
static_assert(offsetof(iface_levels_t, loopback1_level) == 140);
static_assert(offsetof(iface_levels_t, loopback2_level) == 144);

// The second input's calibration byte follows the first directly.
static_assert(offsetof(iface_dsp_event_t, calibration[1]) == 1);

// ---- message descriptions ----

template <typename Payload>
struct Meta; // defined for every payload of this API only

// Message id 0, readable and writable. The table holds 55 entries for the 54 expanded rows.
template <>
struct Meta<iface_settings_t>
{
#define VRN_MARSK_SETTINGS_ROW(...) VRN_FIELD_DESCRIPTOR(iface_settings_t, __VA_ARGS__)
    // 54 fields and one empty record
    static constexpr std::array<FieldDescriptor, 55> fields =
        makeFieldTable<55>({VRN_MARSK_SETTINGS_FIELDS(VRN_MARSK_SETTINGS_ROW)});
#undef VRN_MARSK_SETTINGS_ROW
    static constexpr MessageTraits traits{0, true, true, kApiVersion};
};
// The counting macro is appended to a leading 0, so the sum equals the number of rows. It must
// stay equal to the rows that the 55-entry array above leaves room for.
static_assert(0 VRN_MARSK_SETTINGS_FIELDS(VRN_COUNT_FIELD_ROW) == 54);
// Evaluated at compile time against the 128-byte payload.
static_assert(isWellFormedFieldTable(Meta<iface_settings_t>::fields, sizeof(iface_settings_t)));

template <>
struct Meta<iface_mixer_t>
{
#define VRN_MARSK_MIXER_ROW(...) VRN_FIELD_DESCRIPTOR(iface_mixer_t, __VA_ARGS__)
    // The array size equals the 52 rows that the assertion below counts.
    static constexpr std::array<FieldDescriptor, 52> fields =
        makeFieldTable<52>({VRN_MARSK_MIXER_FIELDS(VRN_MARSK_MIXER_ROW)});
#undef VRN_MARSK_MIXER_ROW
    // Message id 2, readable and writable, like the settings block.
    static constexpr MessageTraits traits{2, true, true, kApiVersion};
};
static_assert(0 VRN_MARSK_MIXER_FIELDS(VRN_COUNT_FIELD_ROW) == 52);
static_assert(isWellFormedFieldTable(Meta<iface_mixer_t>::fields, sizeof(iface_mixer_t)));

template <>
struct Meta<iface_status_t>
{
    // Read-only status, id 1. It has no field table, so its fields are reached through the status
    // accessors.
    static constexpr MessageTraits traits{1, true, false, kApiVersion};
};

template <>
struct Meta<iface_version_t>
{
    static constexpr MessageTraits traits{10, true, false, kApiVersion};
};

template <>
struct Meta<iface_dsp_event_t>
{
    // Id 12, flags false then true: the write-only payload of this API.
    static constexpr MessageTraits traits{12, false, true, kApiVersion};
};

template <>
struct Meta<iface_levels_t>
{
    // Id 17, read only; the meters are reached through the levels accessors.
    static constexpr MessageTraits traits{17, true, false, kApiVersion};
};

// The message over one payload of this API.
template <typename Payload>
class Message : public PackedStructMessage<Payload, Meta<Payload>>, public Marsk::Message
{
};

using SettingsMessage = Message<iface_settings_t>;
using MixerMessage = Message<iface_mixer_t>;
using StatusMessage = Message<iface_status_t>;
using VersionMessage = Message<iface_version_t>;
using DspEventMessage = Message<iface_dsp_event_t>;
using LevelsMessage = Message<iface_levels_t>;

// ---- typed field accessors: getters read the current copy, setters write the pending copy,
//      change tests compare current with previous. Settings and mixer setters store without
//      limits other than the 16-bit range of a decibel word. ----

namespace settings
{
using S = iface_settings_t;

// Steps 2 bytes per int16 channel, so channel 3 lands at 6, matching row "gen/out_volumes/3".
constexpr DbField<S> gen_out_volumes(int channel)
{
    return {VRN_FIELD_AT(S, gen.out_volumes[0]).shifted(2 * checkedFieldIndex(channel, 5))};
}
// Single bytes, so channel 4 (mobile out) is at 10 + 4 = 14.
constexpr SignedFlagField<S> gen_out_mutes(int channel)
{
    return {VRN_FIELD_AT(S, gen.out_mutes[0]).shifted(checkedFieldIndex(channel, 5))};
}
// Starts at odd offset 15; channel 4 (loopback 1) is at 15 + 2·4 = 23.
constexpr DbField<S> gen_in_volumes(int channel)
{
    return {VRN_FIELD_AT(S, gen.in_volumes[0]).shifted(2 * checkedFieldIndex(channel, 7))};
}
constexpr SignedFlagField<S> gen_in_mutes(int channel)
{
    return {VRN_FIELD_AT(S, gen.in_mutes[0]).shifted(checkedFieldIndex(channel, 7))};
}
constexpr SignedFlagField<S> gen_phantom_power(int input)
{
    return {VRN_FIELD_AT(S, gen.phantom_power[0]).shifted(checkedFieldIndex(input, 2))};
}
// A raw byte read as MasterSliderMap, so a stored 3 reads back as an unnamed enumerator.
inline constexpr ValueField<S, std::uint8_t, MasterSliderMap> gen_master_slider_map{
    VRN_FIELD_AT(S, gen.master_slider_map)};

constexpr SignedFlagField<S> dsp_in_filters(int input)
{
    return {VRN_FIELD_AT(S, dsp.in_filters[0]).shifted(checkedFieldIndex(input, 2))};
}
constexpr SignedFlagField<S> dsp_in_invert(int input)
{
    return {VRN_FIELD_AT(S, dsp.in_invert[0]).shifted(checkedFieldIndex(input, 2))};
}
constexpr SignedFlagField<S> dsp_in_expander(int input)
{
    return {VRN_FIELD_AT(S, dsp.in_expander[0]).shifted(checkedFieldIndex(input, 2))};
}
constexpr SignedFlagField<S> dsp_in_compressor(int input)
{
    return {VRN_FIELD_AT(S, dsp.in_compressor[0]).shifted(checkedFieldIndex(input, 2))};
}
constexpr SignedFlagField<S> dsp_in_equalizer(int input)
{
    return {VRN_FIELD_AT(S, dsp.in_equalizer[0]).shifted(checkedFieldIndex(input, 2))};
}
constexpr SignedFlagField<S> dsp_ducker(int ducker)
{
    return {VRN_FIELD_AT(S, dsp.ducker[0]).shifted(checkedFieldIndex(ducker, 6))};
}
inline constexpr SignedFlagField<S> dsp_mixA_maximizer{VRN_FIELD_AT(S, dsp.mixA_maximizer)};
inline constexpr SignedFlagField<S> dsp_mixB_maximizer{VRN_FIELD_AT(S, dsp.mixB_maximizer)};
// Returns one of the two constants above; only Mix::A gives mix A.
constexpr SignedFlagField<S> dsp_maximizer(Mix mix)
{
    return mix == Mix::A ? dsp_mixA_maximizer : dsp_mixB_maximizer;
}

inline constexpr ValueField<S, std::uint8_t, LEDBrightness> ex_led_brightness{VRN_FIELD_AT(S, ex.led_brightness)};
// Index 1 is at 64 + 2 = 66.
constexpr DbField<S> ex_loopback_volumes(int index)
{
    return {VRN_FIELD_AT(S, ex.loopback_volumes[0]).shifted(2 * checkedFieldIndex(index, 2))};
}

// Carried with the block and written by the buffer-size setter below; no accessor of its own.
inline constexpr FieldRef<S, std::uint16_t> ex_buffer_size = VRN_FIELD_AT(S, ex.buffer_size);

} // namespace settings

namespace mixer
{
using M = iface_mixer_t;

// Channels 0..6 cover offsets 0..12; playback 7/8 is in MIXA_out78_fader at 28 instead.
constexpr DbField<M> MIXA_faders(int channel)
{
    return {VRN_FIELD_AT(M, MIXA_faders[0]).shifted(2 * checkedFieldIndex(channel, 7))};
}
// Channel 0 starts at 14, right after the seven MIXA words.
constexpr DbField<M> MIXB_faders(int channel)
{
    return {VRN_FIELD_AT(M, MIXB_faders[0]).shifted(2 * checkedFieldIndex(channel, 7))};
}
inline constexpr DbField<M> MIXA_out78_fader{VRN_FIELD_AT(M, MIXA_out78_fader)};
inline constexpr DbField<M> MIXB_out78_fader{VRN_FIELD_AT(M, MIXB_out78_fader)};
inline constexpr SignedFlagField<M> MIXA_out78_mute{VRN_FIELD_AT(M, MIXA_out78_mute)};
inline constexpr SignedFlagField<M> MIXB_out78_mute{VRN_FIELD_AT(M, MIXB_out78_mute)};
// Channel 5 (loopback 1) is at 31 + 5 = 36, read as a signed MixerSource byte.
constexpr ValueField<M, std::int8_t, MixerSource> mixer_mapping(int channel)
{
    return {VRN_FIELD_AT(M, mixer_mapping[0]).shifted(checkedFieldIndex(channel, 8))};
}
// The same inverted sense as faders_unlinked below: a 0 byte reads as linked.
inline constexpr LinkedFlagField<M> out78_faders_unlinked{VRN_FIELD_AT(M, out78_faders_unlinked)};
constexpr SignedFlagField<M> MIXA_mutes(int channel)
{
    return {VRN_FIELD_AT(M, MIXA_mutes[0]).shifted(checkedFieldIndex(channel, 7))};
}
constexpr SignedFlagField<M> MIXB_mutes(int channel)
{
    return {VRN_FIELD_AT(M, MIXB_mutes[0]).shifted(checkedFieldIndex(channel, 7))};
}
// Getter true = linked (the byte is 0); setter stores 1 - linked.
constexpr LinkedFlagField<M> faders_unlinked(int channel)
{
    // Storing linked = true writes 0, and storing false writes 1.
    return {VRN_FIELD_AT(M, faders_unlinked[0]).shifted(checkedFieldIndex(channel, 7))};
}
inline constexpr SignedFlagField<M> in12_stereolink_enabled{VRN_FIELD_AT(M, in12_stereolink_enabled)};
inline constexpr SignedFlagField<M> in12_monomix_enabled{VRN_FIELD_AT(M, in12_monomix_enabled)};
// Stored unsigned although Input12Source is signed; the ValueField converts between the two.
inline constexpr ValueField<M, std::uint8_t, Input12Source> in12_mapping{VRN_FIELD_AT(M, in12_mapping)};

} // namespace mixer

namespace status
{
using T = iface_status_t;

inline constexpr SignedFlagField<T> aux_connected{VRN_FIELD_AT(T, aux_connected)};
inline constexpr ValueField<T, std::uint8_t, MobileStatus> mobile_status{VRN_FIELD_AT(T, mobile_status)};
constexpr ValueField<T, std::uint8_t, AutoSetupStatus> in_calibration_status(int input)
{
    // Input 1 is at 13 + 1 = 14, matching the status offset assertion.
    return {VRN_FIELD_AT(T, in_calibration_status[0]).shifted(checkedFieldIndex(input, 2))};
}

} // namespace status

namespace version
{
using V = iface_version_t;

// Plain bytes, 49, 50 and 51.
inline constexpr ValueField<V, std::uint8_t> fw_major{VRN_FIELD_AT(V, fw.major)};
inline constexpr ValueField<V, std::uint8_t> fw_minor{VRN_FIELD_AT(V, fw.minor)};
inline constexpr ValueField<V, std::uint8_t> fw_patch{VRN_FIELD_AT(V, fw.patch)};

} // namespace version

// Meters and processor readings, all in dB (not limited here; the tree limits the meters).
namespace levels
{
using L = iface_levels_t;

// side: 0 left, 1 right
constexpr DbField<L> speakers_level(int side)
{
    // Side 1 is at 12 + 2 = 14.
    return {VRN_FIELD_AT(L, speakers_level[0]).shifted(2 * checkedFieldIndex(side, 2))};
}
// headphone: 0 headphone 1, 1 headphone 2
constexpr DbField<L> hp_level(int headphone, int side)
{
    // Headphone 0 picks hp0_level at 16 and headphone 1 picks hp1_level at 24, skipping the four
    // spare bytes at 20. A stride would not fit this gap, hence the choice. hp_level(1, 1) is at
    // 26.
    const auto first =
        checkedFieldIndex(headphone, 2) == 0 ? VRN_FIELD_AT(L, hp0_level[0]) : VRN_FIELD_AT(L, hp1_level[0]);
    return {first.shifted(2 * checkedFieldIndex(side, 2))};
}
constexpr DbField<L> mobile_out_level(int side)
{
    return {VRN_FIELD_AT(L, mobile_out_level[0]).shifted(2 * checkedFieldIndex(side, 2))};
}
constexpr DbField<L> in_expander_in_level(int input)
{
    // With a 4-byte stride, input 1's level is at 32 + 4 = 36.
    return {VRN_FIELD_AT(L, in_expander[0].in_level).shifted(sizeof(level_reading_t) * checkedFieldIndex(input, 2))};
}
constexpr DbField<L> in_expander_gain(int input)
{
    // Input 1's gain is at 34 + 4 = 38, the offset asserted above.
    return {VRN_FIELD_AT(L, in_expander[0].gain).shifted(sizeof(level_reading_t) * checkedFieldIndex(input, 2))};
}
constexpr DbField<L> in_compressor_in_level(int input)
{
    return {VRN_FIELD_AT(L, in_compressor[0].in_level).shifted(sizeof(level_reading_t) * checkedFieldIndex(input, 2))};
}
constexpr DbField<L> in_compressor_gain(int input)
{
    return {VRN_FIELD_AT(L, in_compressor[0].gain).shifted(sizeof(level_reading_t) * checkedFieldIndex(input, 2))};
}
// ducker: 0 aux in, 1 mobile in, 2..5 playback 1/2..7/8 (these readings are contiguous)
constexpr DbField<L> ducker_in_level(int ducker)
{
    // Ducker 5 (playback 7/8) is at 48 + 4·5 = 68.
    return {VRN_FIELD_AT(L, aux_ducker.in_level).shifted(sizeof(level_reading_t) * checkedFieldIndex(ducker, 6))};
}
constexpr DbField<L> ducker_gain(int ducker)
{
    // Ducker 5's gain is at 50 + 20 = 70, equal to play_ducker[3].gain.
    return {VRN_FIELD_AT(L, aux_ducker.gain).shifted(sizeof(level_reading_t) * checkedFieldIndex(ducker, 6))};
}
constexpr DbField<L> maximizer_in_level(Mix mix)
{
    return {mix == Mix::A ? VRN_FIELD_AT(L, mixA_maximizer.in_level) : VRN_FIELD_AT(L, mixB_maximizer.in_level)};
}
constexpr DbField<L> maximizer_gain(Mix mix)
{
    return {mix == Mix::A ? VRN_FIELD_AT(L, mixA_maximizer.gain) : VRN_FIELD_AT(L, mixB_maximizer.gain)};
}
constexpr DbField<L> in_equalizer_in_level(int input)
{
    // in_equalizer_out_level(1) is at 82 + 4 = 86, matching the assertion.
    return {
        VRN_FIELD_AT(L, in_equalizer[0].in_level).shifted(sizeof(equalizer_reading_t) * checkedFieldIndex(input, 2))};
}
constexpr DbField<L> in_equalizer_out_level(int input)
{
    return {
        VRN_FIELD_AT(L, in_equalizer[0].out_level).shifted(sizeof(equalizer_reading_t) * checkedFieldIndex(input, 2))};
}
constexpr DbField<L> in_level(int input)
{
    // Input 1 is at 90.
    return {VRN_FIELD_AT(L, in_level[0]).shifted(2 * checkedFieldIndex(input, 2))};
}
constexpr DbField<L> aux_level(int side)
{
    return {VRN_FIELD_AT(L, aux_level[0]).shifted(2 * checkedFieldIndex(side, 2))};
}
constexpr DbField<L> mobile_in_level(int side)
{
    return {VRN_FIELD_AT(L, mobile_in_level[0]).shifted(2 * checkedFieldIndex(side, 2))};
}
// loopback: 0 loopback 1, 1 loopback 2, 2 loopback 3
constexpr DbField<L> loopback_level(int loopback, int side)
{
    // Loopback 1, 2 and 3 start at 100, 140 and 144, which are not evenly spaced, so the start of
    // each is listed in a table instead of being reached by a stride. loopback_level(2, 1) is at
    // 146.
    constexpr FieldRef<L, std::int16_t> first[] = {
        VRN_FIELD_AT(L, loopback0_level[0]), VRN_FIELD_AT(L, loopback1_level[0]), VRN_FIELD_AT(L, loopback2_level[0])};
    return {first[checkedFieldIndex(loopback, 3)].shifted(2 * checkedFieldIndex(side, 2))};
}
// playback: 0 playback 1/2 .. 3 playback 7/8
constexpr DbField<L> play_level(int playback, int side)
{
    // Four bytes per playback pair and two per side: (3, 1) is at 112 + 12 + 2 = 126.
    return {
        VRN_FIELD_AT(L, play_level[0][0]).shifted(4 * checkedFieldIndex(playback, 4) + 2 * checkedFieldIndex(side, 2))};
}
// Clipping is reported while the counter differs between the current and the previous copy.
constexpr CounterField<L, std::uint32_t> in_clip_count(int input)
{
    // Input 1's counter is at 132 + 4 = 136.
    return {VRN_FIELD_AT(L, in_clip_count[0]).shifted(4 * checkedFieldIndex(input, 2))};
}

} // namespace levels

// ---- DSP command ----

// Writes one input's calibration command; nothing is sent before the next synchronisation.
inline void setCalibrationCommand(iface_dsp_event_t& event, int input, CalibrationCommand command)
{
    // Stores the command's raw value, so input 1 with Gain sets calibration[1] to 1.
    event.calibration[checkedFieldIndex(input, 2)] = static_cast<std::uint8_t>(command);
}

// ---- buffer size ----

// Accepts only the exact valid sizes: then the pending buffer size and the pending settings'
// `ex/buffer_size` take the value and the result is true; otherwise nothing changes.
inline bool setPendingBufferSize(std::uint32_t& pendingBufferSize, iface_settings_t& pendingSettings,
                                 std::int64_t frames)
{
    // Returns before touching either output, so a rejected size leaves both pending values as they
    // were.
    if (!isValidBufferSize(frames))
        return false;
    // Both copies get the same value: the 32-bit pending size and the 16-bit wire field at bytes
    // 61..62.
    pendingBufferSize = static_cast<std::uint32_t>(frames);
    settings::ex_buffer_size.store(pendingSettings, static_cast<std::uint16_t>(frames));
    return true;
}

} // namespace APIv1
} // namespace VRN::Marsk
