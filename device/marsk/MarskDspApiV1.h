/*
 * Mirrors the 256-byte DSP payload as packed structs and describes it a second time as a row list
 * of offset, type, path and member. That list is expanded three times: into compile-time row
 * checks, into the Meta field table with the message traits, and into a row count. DspMessage
 * wraps the payload. The dsp accessors build a field handle for any input, band or ducker by
 * moving the index-0 field's descriptor by whole struct strides. The mix volume and automatic
 * makeup functions declared at the end work on payloads the caller takes from a block's current
 * and pending copies.
 */
#pragma once
// The six-channel interface's DSP block (message id 13, read and written, merged field by
// field): equalizers, expanders and compressors of inputs 1 and 2, the maximizers of the two
// mixes and the six duckers; its typed accessors, the mix volume on a 0 to 10 scale and the
// compressor's automatic makeup gain.
//
// Indexes: input 0/1 = input 1/2; band 0..3; ducker 0 aux in, 1 mobile in, 2..5 playback
// 1/2..7/8.

#include "device/marsk/MarskApiV1.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace VRN::Marsk
{

// The compressor's automatic makeup gain for a ratio and a threshold in dB, as a count of
// 1/256 dB: 0 when the threshold is above -6 dB, else -6 - (1 - 1 / max(ratio, 1)) × threshold
// limited to 0..60 dB.
std::uint16_t computeAutoMakeupGain(double ratio, double thresholdDb);

namespace APIv1
{

#pragma pack(push, 1)

// 8 bytes: two single-byte fields, then three 16-bit words. pack(1) keeps every struct in this
// file free of padding, so member offsets equal the row-list offsets.
struct equalizer_band_t
{
    std::uint8_t enable;
    std::uint8_t type;
    std::uint16_t freq_hz;
    std::int16_t gain_db;
    std::int16_t Q;
};

// Four 8-byte bands plus a trailing gain word make 34 bytes, the distance from input 0's equalizer
// to input 1's.
struct equalizer_t
{
    equalizer_band_t eq[4];
    std::int16_t gain;
};

// 16 bytes. Both ratio bytes come before both threshold words, so thrdb[0] sits at offset 2 inside
// the struct.
struct expander_t
{
    std::uint8_t ratio[2];
    std::int16_t thrdb[2];
    std::int16_t max_attenuation_db;
    std::uint16_t attack_ms;
    std::uint16_t release_ms;
    std::uint16_t peak_attack_ms;
    std::uint16_t peak_release_ms;
};

// 14 bytes of seven 16-bit words, which is the stride between the two compressors.
struct compressor_t
{
    std::int16_t ratio;
    std::int16_t thrdb;
    std::int16_t makeupdb;
    std::uint16_t attack_ms;
    std::uint16_t release_ms;
    std::uint16_t peak_attack_ms;
    std::uint16_t peak_release_ms;
};

// 13 bytes. The single lookahead byte leaves every later word at an odd offset, for example mixA
// thrdb at 157 and mixB thrdb at 170.
struct maximizer_t
{
    std::int8_t lookahead_enable;
    std::int16_t thrdb;
    std::int16_t targetdb;
    std::uint16_t attack_ms;
    std::uint16_t release_ms;
    std::uint16_t peak_attack_us;
    std::uint16_t peak_release_ms;
};

// 9 bytes, an odd stride: ducker 5 starts at 182 + 5 × 9 = 227.
struct ducker_t
{
    std::uint8_t key_mapping;
    std::int16_t thrdb;
    std::int16_t max_attenuation_db;
    std::uint16_t attack_ms;
    std::uint16_t release_ms;
};

// By offset: equalizers fill 0..67, expanders 68..99, unused bytes 100..127, compressors 128..155,
// maximizers 156..181, duckers 182..235 and unused bytes 236..255.
struct iface_dsp_tweaking_t
{
    equalizer_t eqtweak[2];
    expander_t etweak[2];
    // Begins at byte 100 and has no row in the field list, so ctweak/0/ratio lands at 128.
    std::uint8_t unused_100[28];
    compressor_t ctweak[2];
    maximizer_t mixA_mtweak;
    maximizer_t mixB_mtweak;
    ducker_t dtweak[6];
    // Begins at byte 236, right after ducker 5, and fills the payload up to 256 bytes.
    std::uint8_t unused_236[20];
};

#pragma pack(pop)

// Row list of the DSP block: its 118 fields in payload order.
// clang-format off
#define VRN_MARSK_DSP_FIELDS(F) \
    F(0, uint8_t, "eqtweak/0/eq/0/enable", eqtweak[0].eq[0].enable) \
    F(1, uint8_t, "eqtweak/0/eq/0/type", eqtweak[0].eq[0].type) \
    F(2, uint16_t, "eqtweak/0/eq/0/freq_hz", eqtweak[0].eq[0].freq_hz) \
    F(4, int16_t, "eqtweak/0/eq/0/gain_db", eqtweak[0].eq[0].gain_db) \
    F(6, int16_t, "eqtweak/0/eq/0/Q", eqtweak[0].eq[0].Q) \
    F(8, uint8_t, "eqtweak/0/eq/1/enable", eqtweak[0].eq[1].enable) \
    F(9, uint8_t, "eqtweak/0/eq/1/type", eqtweak[0].eq[1].type) \
    F(10, uint16_t, "eqtweak/0/eq/1/freq_hz", eqtweak[0].eq[1].freq_hz) \
    F(12, int16_t, "eqtweak/0/eq/1/gain_db", eqtweak[0].eq[1].gain_db) \
    F(14, int16_t, "eqtweak/0/eq/1/Q", eqtweak[0].eq[1].Q) \
    F(16, uint8_t, "eqtweak/0/eq/2/enable", eqtweak[0].eq[2].enable) \
    F(17, uint8_t, "eqtweak/0/eq/2/type", eqtweak[0].eq[2].type) \
    F(18, uint16_t, "eqtweak/0/eq/2/freq_hz", eqtweak[0].eq[2].freq_hz) \
    F(20, int16_t, "eqtweak/0/eq/2/gain_db", eqtweak[0].eq[2].gain_db) \
    F(22, int16_t, "eqtweak/0/eq/2/Q", eqtweak[0].eq[2].Q) \
    F(24, uint8_t, "eqtweak/0/eq/3/enable", eqtweak[0].eq[3].enable) \
    F(25, uint8_t, "eqtweak/0/eq/3/type", eqtweak[0].eq[3].type) \
    F(26, uint16_t, "eqtweak/0/eq/3/freq_hz", eqtweak[0].eq[3].freq_hz) \
    F(28, int16_t, "eqtweak/0/eq/3/gain_db", eqtweak[0].eq[3].gain_db) \
    F(30, int16_t, "eqtweak/0/eq/3/Q", eqtweak[0].eq[3].Q) \
    F(32, int16_t, "eqtweak/0/gain", eqtweak[0].gain) \
    F(34, uint8_t, "eqtweak/1/eq/0/enable", eqtweak[1].eq[0].enable) \
    F(35, uint8_t, "eqtweak/1/eq/0/type", eqtweak[1].eq[0].type) \
    F(36, uint16_t, "eqtweak/1/eq/0/freq_hz", eqtweak[1].eq[0].freq_hz) \
    F(38, int16_t, "eqtweak/1/eq/0/gain_db", eqtweak[1].eq[0].gain_db) \
    F(40, int16_t, "eqtweak/1/eq/0/Q", eqtweak[1].eq[0].Q) \
    F(42, uint8_t, "eqtweak/1/eq/1/enable", eqtweak[1].eq[1].enable) \
    F(43, uint8_t, "eqtweak/1/eq/1/type", eqtweak[1].eq[1].type) \
    F(44, uint16_t, "eqtweak/1/eq/1/freq_hz", eqtweak[1].eq[1].freq_hz) \
    F(46, int16_t, "eqtweak/1/eq/1/gain_db", eqtweak[1].eq[1].gain_db) \
    F(48, int16_t, "eqtweak/1/eq/1/Q", eqtweak[1].eq[1].Q) \
    F(50, uint8_t, "eqtweak/1/eq/2/enable", eqtweak[1].eq[2].enable) \
    F(51, uint8_t, "eqtweak/1/eq/2/type", eqtweak[1].eq[2].type) \
    F(52, uint16_t, "eqtweak/1/eq/2/freq_hz", eqtweak[1].eq[2].freq_hz) \
    F(54, int16_t, "eqtweak/1/eq/2/gain_db", eqtweak[1].eq[2].gain_db) \
    F(56, int16_t, "eqtweak/1/eq/2/Q", eqtweak[1].eq[2].Q) \
    F(58, uint8_t, "eqtweak/1/eq/3/enable", eqtweak[1].eq[3].enable) \
    F(59, uint8_t, "eqtweak/1/eq/3/type", eqtweak[1].eq[3].type) \
    F(60, uint16_t, "eqtweak/1/eq/3/freq_hz", eqtweak[1].eq[3].freq_hz) \
    F(62, int16_t, "eqtweak/1/eq/3/gain_db", eqtweak[1].eq[3].gain_db) \
    F(64, int16_t, "eqtweak/1/eq/3/Q", eqtweak[1].eq[3].Q) \
    F(66, int16_t, "eqtweak/1/gain", eqtweak[1].gain) \
    F(68, uint8_t, "etweak/0/ratio/0", etweak[0].ratio[0]) \
    F(69, uint8_t, "etweak/0/ratio/1", etweak[0].ratio[1]) \
    F(70, int16_t, "etweak/0/thrdb/0", etweak[0].thrdb[0]) \
    F(72, int16_t, "etweak/0/thrdb/1", etweak[0].thrdb[1]) \
    F(74, int16_t, "etweak/0/max_attenuation_db", etweak[0].max_attenuation_db) \
    F(76, uint16_t, "etweak/0/attack_ms", etweak[0].attack_ms) \
    F(78, uint16_t, "etweak/0/release_ms", etweak[0].release_ms) \
    F(80, uint16_t, "etweak/0/peak_attack_ms", etweak[0].peak_attack_ms) \
    F(82, uint16_t, "etweak/0/peak_release_ms", etweak[0].peak_release_ms) \
    F(84, uint8_t, "etweak/1/ratio/0", etweak[1].ratio[0]) \
    F(85, uint8_t, "etweak/1/ratio/1", etweak[1].ratio[1]) \
    F(86, int16_t, "etweak/1/thrdb/0", etweak[1].thrdb[0]) \
    F(88, int16_t, "etweak/1/thrdb/1", etweak[1].thrdb[1]) \
    F(90, int16_t, "etweak/1/max_attenuation_db", etweak[1].max_attenuation_db) \
    F(92, uint16_t, "etweak/1/attack_ms", etweak[1].attack_ms) \
    F(94, uint16_t, "etweak/1/release_ms", etweak[1].release_ms) \
    F(96, uint16_t, "etweak/1/peak_attack_ms", etweak[1].peak_attack_ms) \
    F(98, uint16_t, "etweak/1/peak_release_ms", etweak[1].peak_release_ms) \
    F(128, int16_t, "ctweak/0/ratio", ctweak[0].ratio) \
    F(130, int16_t, "ctweak/0/thrdb", ctweak[0].thrdb) \
    F(132, int16_t, "ctweak/0/makeupdb", ctweak[0].makeupdb) \
    F(134, uint16_t, "ctweak/0/attack_ms", ctweak[0].attack_ms) \
    F(136, uint16_t, "ctweak/0/release_ms", ctweak[0].release_ms) \
    F(138, uint16_t, "ctweak/0/peak_attack_ms", ctweak[0].peak_attack_ms) \
    F(140, uint16_t, "ctweak/0/peak_release_ms", ctweak[0].peak_release_ms) \
    F(142, int16_t, "ctweak/1/ratio", ctweak[1].ratio) \
    F(144, int16_t, "ctweak/1/thrdb", ctweak[1].thrdb) \
    F(146, int16_t, "ctweak/1/makeupdb", ctweak[1].makeupdb) \
    F(148, uint16_t, "ctweak/1/attack_ms", ctweak[1].attack_ms) \
    F(150, uint16_t, "ctweak/1/release_ms", ctweak[1].release_ms) \
    F(152, uint16_t, "ctweak/1/peak_attack_ms", ctweak[1].peak_attack_ms) \
    F(154, uint16_t, "ctweak/1/peak_release_ms", ctweak[1].peak_release_ms) \
    F(156, int8_t, "mixA_mtweak/lookahead_enable", mixA_mtweak.lookahead_enable) \
    F(157, int16_t, "mixA_mtweak/thrdb", mixA_mtweak.thrdb) \
    F(159, int16_t, "mixA_mtweak/targetdb", mixA_mtweak.targetdb) \
    F(161, uint16_t, "mixA_mtweak/attack_ms", mixA_mtweak.attack_ms) \
    F(163, uint16_t, "mixA_mtweak/release_ms", mixA_mtweak.release_ms) \
    F(165, uint16_t, "mixA_mtweak/peak_attack_us", mixA_mtweak.peak_attack_us) \
    F(167, uint16_t, "mixA_mtweak/peak_release_ms", mixA_mtweak.peak_release_ms) \
    F(169, int8_t, "mixB_mtweak/lookahead_enable", mixB_mtweak.lookahead_enable) \
    F(170, int16_t, "mixB_mtweak/thrdb", mixB_mtweak.thrdb) \
    F(172, int16_t, "mixB_mtweak/targetdb", mixB_mtweak.targetdb) \
    F(174, uint16_t, "mixB_mtweak/attack_ms", mixB_mtweak.attack_ms) \
    F(176, uint16_t, "mixB_mtweak/release_ms", mixB_mtweak.release_ms) \
    F(178, uint16_t, "mixB_mtweak/peak_attack_us", mixB_mtweak.peak_attack_us) \
    F(180, uint16_t, "mixB_mtweak/peak_release_ms", mixB_mtweak.peak_release_ms) \
    F(182, uint8_t, "dtweak/0/key_mapping", dtweak[0].key_mapping) \
    F(183, int16_t, "dtweak/0/thrdb", dtweak[0].thrdb) \
    F(185, int16_t, "dtweak/0/max_attenuation_db", dtweak[0].max_attenuation_db) \
    F(187, uint16_t, "dtweak/0/attack_ms", dtweak[0].attack_ms) \
    F(189, uint16_t, "dtweak/0/release_ms", dtweak[0].release_ms) \
    F(191, uint8_t, "dtweak/1/key_mapping", dtweak[1].key_mapping) \
    F(192, int16_t, "dtweak/1/thrdb", dtweak[1].thrdb) \
    F(194, int16_t, "dtweak/1/max_attenuation_db", dtweak[1].max_attenuation_db) \
    F(196, uint16_t, "dtweak/1/attack_ms", dtweak[1].attack_ms) \
    F(198, uint16_t, "dtweak/1/release_ms", dtweak[1].release_ms) \
    F(200, uint8_t, "dtweak/2/key_mapping", dtweak[2].key_mapping) \
    F(201, int16_t, "dtweak/2/thrdb", dtweak[2].thrdb) \
    F(203, int16_t, "dtweak/2/max_attenuation_db", dtweak[2].max_attenuation_db) \
    F(205, uint16_t, "dtweak/2/attack_ms", dtweak[2].attack_ms) \
    F(207, uint16_t, "dtweak/2/release_ms", dtweak[2].release_ms) \
    F(209, uint8_t, "dtweak/3/key_mapping", dtweak[3].key_mapping) \
    F(210, int16_t, "dtweak/3/thrdb", dtweak[3].thrdb) \
    F(212, int16_t, "dtweak/3/max_attenuation_db", dtweak[3].max_attenuation_db) \
    F(214, uint16_t, "dtweak/3/attack_ms", dtweak[3].attack_ms) \
    F(216, uint16_t, "dtweak/3/release_ms", dtweak[3].release_ms) \
    F(218, uint8_t, "dtweak/4/key_mapping", dtweak[4].key_mapping) \
    F(219, int16_t, "dtweak/4/thrdb", dtweak[4].thrdb) \
    F(221, int16_t, "dtweak/4/max_attenuation_db", dtweak[4].max_attenuation_db) \
    F(223, uint16_t, "dtweak/4/attack_ms", dtweak[4].attack_ms) \
    F(225, uint16_t, "dtweak/4/release_ms", dtweak[4].release_ms) \
    F(227, uint8_t, "dtweak/5/key_mapping", dtweak[5].key_mapping) \
    F(228, int16_t, "dtweak/5/thrdb", dtweak[5].thrdb) \
    F(230, int16_t, "dtweak/5/max_attenuation_db", dtweak[5].max_attenuation_db) \
    F(232, uint16_t, "dtweak/5/attack_ms", dtweak[5].attack_ms) \
    F(234, uint16_t, "dtweak/5/release_ms", dtweak[5].release_ms)
// clang-format on

#define VRN_MARSK_DSP_ROW_CHECK(...) VRN_CHECK_FIELD_ROW(iface_dsp_tweaking_t, __VA_ARGS__)
// Each row is passed to VRN_CHECK_FIELD_ROW with the payload struct. A row's offset, type, path
// and member all describe one field, so they change together.
VRN_MARSK_DSP_FIELDS(VRN_MARSK_DSP_ROW_CHECK)
#undef VRN_MARSK_DSP_ROW_CHECK

static_assert(sizeof(equalizer_band_t) == 8);
// 34 = 4 × 8 + 2.
static_assert(sizeof(equalizer_t) == 34);
static_assert(sizeof(expander_t) == 16);
static_assert(sizeof(compressor_t) == 14);
static_assert(sizeof(maximizer_t) == 13);
static_assert(sizeof(ducker_t) == 9);
// These sizes fix the strides used by the detail shifts below; a changed size moves every shifted
// accessor.
static_assert(sizeof(iface_dsp_tweaking_t) == 256);

template <>
struct Meta<iface_dsp_tweaking_t>
{
#define VRN_MARSK_DSP_ROW(...) VRN_FIELD_DESCRIPTOR(iface_dsp_tweaking_t, __VA_ARGS__)
    // 118 fields and 28 empty records
    static constexpr std::array<FieldDescriptor, 146> fields =
        makeFieldTable<146>({VRN_MARSK_DSP_FIELDS(VRN_MARSK_DSP_ROW)});
#undef VRN_MARSK_DSP_ROW
    static constexpr MessageTraits traits{13, true, true, kApiVersion};
};
// 118 = 42 equalizer + 18 expander + 14 compressor + 14 maximizer + 30 ducker rows. Adding or
// removing a row fails this assert until the count is updated.
static_assert(0 VRN_MARSK_DSP_FIELDS(VRN_COUNT_FIELD_ROW) == 118);
// Checked at compile time against the 256-byte payload size.
static_assert(isWellFormedFieldTable(Meta<iface_dsp_tweaking_t>::fields, sizeof(iface_dsp_tweaking_t)));

using DspMessage = Message<iface_dsp_tweaking_t>;

// ---- typed field accessors (setters store without limits other than the 16-bit range of a
//      decibel word; the expander reductions store the magnitude) ----

namespace dsp
{
using D = iface_dsp_tweaking_t;

namespace detail
{
// Worked: input 1 and band 2 give 34 + 2 × 8 = 50, the offset of eqtweak/1/eq/2/enable in the row
// list.
constexpr std::size_t bandShift(int input, int band)
{
    return sizeof(equalizer_t) * checkedFieldIndex(input, 2) + sizeof(equalizer_band_t) * checkedFieldIndex(band, 4);
}
// Worked: input 1 gives 16, moving etweak/0 fields at 68 onward to 84 onward.
constexpr std::size_t expanderShift(int input)
{
    return sizeof(expander_t) * checkedFieldIndex(input, 2);
}
// Worked: input 1 gives 14, moving ctweak/0/ratio at 128 to ctweak/1/ratio at 142.
constexpr std::size_t compressorShift(int input)
{
    return sizeof(compressor_t) * checkedFieldIndex(input, 2);
}
// Worked: ducker 3 gives 27, moving dtweak/0/key_mapping at 182 to 209.
constexpr std::size_t duckerShift(int ducker)
{
    return sizeof(ducker_t) * checkedFieldIndex(ducker, 6);
}
} // namespace detail

constexpr UnsignedFlagField<D> eqtweak_eq_enable(int input, int band)
{
    // Every band accessor starts from input 0, band 0 and adds the same bandShift, so all five
    // band fields follow the same stride.
    return {VRN_FIELD_AT(D, eqtweak[0].eq[0].enable).shifted(detail::bandShift(input, band))};
}
constexpr ValueField<D, std::uint8_t, EqualizerFilterType> eqtweak_eq_type(int input, int band)
{
    // Stored as a byte and read as EqualizerFilterType.
    return {VRN_FIELD_AT(D, eqtweak[0].eq[0].type).shifted(detail::bandShift(input, band))};
}
constexpr ValueField<D, std::uint16_t> eqtweak_eq_freq_hz(int input, int band)
{
    return {VRN_FIELD_AT(D, eqtweak[0].eq[0].freq_hz).shifted(detail::bandShift(input, band))};
}
constexpr DbField<D> eqtweak_eq_gain_db(int input, int band)
{
    return {VRN_FIELD_AT(D, eqtweak[0].eq[0].gain_db).shifted(detail::bandShift(input, band))};
}
// The filter's quality factor in 1/256 steps.
constexpr DbField<D> eqtweak_eq_Q(int input, int band)
{
    return {VRN_FIELD_AT(D, eqtweak[0].eq[0].Q).shifted(detail::bandShift(input, band))};
}
constexpr DbField<D> eqtweak_gain(int input)
{
    // The gain word follows the four bands, so only the input stride applies: input 1 gives 32 +
    // 34 = 66.
    return {VRN_FIELD_AT(D, eqtweak[0].gain).shifted(sizeof(equalizer_t) * checkedFieldIndex(input, 2))};
}

// The first of the two ratio and threshold fields of an expander.
constexpr ValueField<D, std::uint8_t> etweak_ratio(int input)
{
    return {VRN_FIELD_AT(D, etweak[0].ratio[0]).shifted(detail::expanderShift(input))};
}
constexpr DbField<D> etweak_thrdb(int input)
{
    // Input 0's first threshold is at 70 and input 1's at 86; thrdb[1] has no accessor here.
    return {VRN_FIELD_AT(D, etweak[0].thrdb[0]).shifted(detail::expanderShift(input))};
}
constexpr MagnitudeDbField<D> etweak_max_attenuation_db(int input)
{
    // MagnitudeDbField, unlike the ducker's maximum attenuation, which is a plain DbField.
    return {VRN_FIELD_AT(D, etweak[0].max_attenuation_db).shifted(detail::expanderShift(input))};
}
constexpr ValueField<D, std::uint16_t> etweak_attack_ms(int input)
{
    return {VRN_FIELD_AT(D, etweak[0].attack_ms).shifted(detail::expanderShift(input))};
}
constexpr ValueField<D, std::uint16_t> etweak_release_ms(int input)
{
    return {VRN_FIELD_AT(D, etweak[0].release_ms).shifted(detail::expanderShift(input))};
}

// The ratio in 1/256 steps (4.0 is stored as 1024).
constexpr DbField<D> ctweak_ratio(int input)
{
    // Because the ratio is a DbField, applyAutoMakeup reads it on the same 1/256 scale as a
    // decibel word.
    return {VRN_FIELD_AT(D, ctweak[0].ratio).shifted(detail::compressorShift(input))};
}
constexpr DbField<D> ctweak_thrdb(int input)
{
    return {VRN_FIELD_AT(D, ctweak[0].thrdb).shifted(detail::compressorShift(input))};
}
constexpr DbField<D> ctweak_makeupdb(int input)
{
    // While auto makeup is on, a value set here is overwritten by the next cycle that sends the
    // DSP block.
    return {VRN_FIELD_AT(D, ctweak[0].makeupdb).shifted(detail::compressorShift(input))};
}
constexpr ValueField<D, std::uint16_t> ctweak_attack_ms(int input)
{
    return {VRN_FIELD_AT(D, ctweak[0].attack_ms).shifted(detail::compressorShift(input))};
}
constexpr ValueField<D, std::uint16_t> ctweak_release_ms(int input)
{
    return {VRN_FIELD_AT(D, ctweak[0].release_ms).shifted(detail::compressorShift(input))};
}

// Getter and change test of a maximizer's threshold; it is written through the mix volume.
constexpr DbField<D> mtweak_thrdb(Mix mix)
{
    // Any mix other than Mix::A selects mix B. No shift is used because the two maximizers are
    // separate members.
    return {mix == Mix::A ? VRN_FIELD_AT(D, mixA_mtweak.thrdb) : VRN_FIELD_AT(D, mixB_mtweak.thrdb)};
}
constexpr DbField<D> mtweak_targetdb(Mix mix)
{
    // setMixVolume reads this from the current copy and never writes it; the volume is the
    // distance from it down to thrdb.
    return {mix == Mix::A ? VRN_FIELD_AT(D, mixA_mtweak.targetdb) : VRN_FIELD_AT(D, mixB_mtweak.targetdb)};
}

constexpr ValueField<D, std::uint8_t, DuckerKeyMask> dtweak_key_mapping(int ducker)
{
    // Stored as a byte and read as DuckerKeyMask.
    return {VRN_FIELD_AT(D, dtweak[0].key_mapping).shifted(detail::duckerShift(ducker))};
}
constexpr DbField<D> dtweak_thrdb(int ducker)
{
    return {VRN_FIELD_AT(D, dtweak[0].thrdb).shifted(detail::duckerShift(ducker))};
}
constexpr DbField<D> dtweak_max_attenuation_db(int ducker)
{
    // A plain DbField, so the value is stored with its sign rather than as a magnitude.
    return {VRN_FIELD_AT(D, dtweak[0].max_attenuation_db).shifted(detail::duckerShift(ducker))};
}
constexpr ValueField<D, std::uint16_t> dtweak_attack_ms(int ducker)
{
    return {VRN_FIELD_AT(D, dtweak[0].attack_ms).shifted(detail::duckerShift(ducker))};
}
constexpr ValueField<D, std::uint16_t> dtweak_release_ms(int ducker)
{
    return {VRN_FIELD_AT(D, dtweak[0].release_ms).shifted(detail::duckerShift(ducker))};
}

} // namespace dsp

// ---- mix volume: a 0 to 10 scale over the distance between a maximizer's target and threshold
//      (10 = 20 dB), with the mix's maximizer switch in the settings block ----

inline constexpr double kMaxMixVolume = 10.0;

// (targetdb - thrdb) of the current copy, limited to 0..20 dB, on the 0..10 scale.
double getMixVolume(const iface_dsp_tweaking_t& current, Mix mix);

// Out-of-range and non-finite volumes change nothing. Otherwise the pending thrdb becomes the
// current targetdb minus volume × 2 dB (truncated count), limited to the 16-bit range, and the
// pending maximizer switch is turned off for exactly 0 and on for anything above.
void setMixVolume(const iface_dsp_tweaking_t& current, iface_dsp_tweaking_t& pendingDsp,
                  iface_settings_t& pendingSettings, Mix mix, double volume);

// True when the threshold or the target differs between the current and the previous copy.
bool isMixVolumeChanged(const iface_dsp_tweaking_t& current, const iface_dsp_tweaking_t& previous, Mix mix);

// ---- automatic makeup ----

// Writes into `pending` the makeup of one input's compressor computed from the ratio and
// threshold held by `source`: the current copy when the switch is turned on, the pending copy
// itself when the synchronisation recomputes it before sending.
void applyAutoMakeup(const iface_dsp_tweaking_t& source, iface_dsp_tweaking_t& pending, int input);

} // namespace APIv1
} // namespace VRN::Marsk
