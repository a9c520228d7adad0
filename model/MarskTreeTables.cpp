/*
 * Holds the constant row tables of the MARSK tree and returns them as spans for MarskTree.cpp.
 * Two-column rows carry one cell per group: Input1 and Input2, or MixerA and MixerB. Template rows
 * either carry their own cell, whose path holds {i}, {b} or {N} placeholders filled from the
 * group's indexes, or name a column of an Instance. The constexpr helpers channel and output place
 * each group's fields into those columns by the enums below. A column left empty in an instance
 * drops every template row that uses it, which is how a leaf is given to only some groups.
 */
#include "model/MarskTreeTables.h"

#include "model/StateIds.h"

namespace varnel::tree::marsk
{

namespace
{
using namespace bind;
using namespace bind::fields;

// The cell defaults to empty for leaves such as the sample rate and buffer size, which bind no
// field and are built by makeSpecial.
constexpr Row<1> one(const juce::Identifier& name, Kind kind, Type type, Cell cell = {})
{
    return {&name, kind, type, {cell}};
}

// Only the calibration command rows pass the trailing value. Both command rows use the same fields
// per input and differ only in this value.
constexpr Row<2> pair(const juce::Identifier& name, Kind kind, Type type, FieldSpec first, FieldSpec second,
                      int value = 0)
{
    return {&name, kind, type, {Cell{first}, Cell{second}}, value};
}

// Takes whole cells, for leaves with several fields, such as the mix volume, or with none, such as
// AutoMakeup.
constexpr Row<2> pair(const juce::Identifier& name, Kind kind, Type type, Cell first, Cell second)
{
    return {&name, kind, type, {first, second}};
}

// Calibration commands written into the DSP command message.
constexpr int kGainCalibration = static_cast<int>(VRN::Marsk::APIv1::CalibrationCommand::Gain);
// These two command codes are what the rows store as the trailing value of the
// StartGainCalibration and StartNoiseLevelCalibration rows.
constexpr int kNoiseLevelCalibration = static_cast<int>(VRN::Marsk::APIv1::CalibrationCommand::NoiseLevel);

// ---- Main ----

const Row<1> kMain[] = {
    one(ids::Input12StereoLinked, Kind::flag, Type::boolean, {M("in12_stereolink_enabled")}),
};

// ---- Input1 | Input2 ----

const Row<2> kInput[] = {
    pair(ids::Volume, Kind::decibelWord, Type::real, S("gen/in_volumes/0"), S("gen/in_volumes/1")),
    pair(ids::Level, Kind::meterLevel, Type::real, L(88, "in/0/level"), L(90, "in/1/level")),
    pair(ids::FaderMixA, Kind::decibelWord, Type::real, M("MIXA_faders/0"), M("MIXA_faders/1")),
    pair(ids::FaderMixB, Kind::decibelWord, Type::real, M("MIXB_faders/0"), M("MIXB_faders/1")),
    pair(ids::PhantomPower, Kind::flag, Type::boolean, S("gen/phantom_power/0"), S("gen/phantom_power/1")),
    pair(ids::HighPassFilter, Kind::flag, Type::boolean, S("dsp/in_filters/0"), S("dsp/in_filters/1")),
    pair(ids::PhaseFlip, Kind::flag, Type::boolean, S("dsp/in_invert/0"), S("dsp/in_invert/1")),
    pair(ids::StartGainCalibration, Kind::command, Type::action, E(0, "calibration/0"), E(1, "calibration/1"),
         kGainCalibration),
    pair(ids::StartNoiseLevelCalibration, Kind::command, Type::action, E(0, "calibration/0"), E(1, "calibration/1"),
         kNoiseLevelCalibration),
    pair(ids::Clipping, Kind::clipIndicator, Type::boolean, L32(132, "in/0/clip_count"), L32(136, "in/1/clip_count")),
    pair(ids::CalibrationStatus, Kind::statusByte, Type::marskAutoSetupStatus, T(13, "in/0/calibration_status"),
         T(14, "in/1/calibration_status")),
    pair(ids::MixAMute, Kind::flag, Type::boolean, M("MIXA_mutes/0"), M("MIXA_mutes/1")),
    pair(ids::MixBMute, Kind::flag, Type::boolean, M("MIXB_mutes/0"), M("MIXB_mutes/1")),
    pair(ids::MixABLinked, Kind::invertedFlag, Type::boolean, M("faders_unlinked/0"), M("faders_unlinked/1")),
    pair(ids::Mute, Kind::flag, Type::boolean, S("gen/in_mutes/0"), S("gen/in_mutes/1")),
};

// AutoMakeup has empty cells on both sides, so its value comes only from the device calls in
// makeSpecial.
const Row<2> kCompressor[] = {
    pair(ids::Active, Kind::flag, Type::boolean, S("dsp/in_compressor/0"), S("dsp/in_compressor/1")),
    pair(ids::Threshold, Kind::decibelWord, Type::real, D("ctweak/0/thrdb"), D("ctweak/1/thrdb")),
    pair(ids::Ratio, Kind::decibelWord, Type::real, D("ctweak/0/ratio"), D("ctweak/1/ratio")),
    pair(ids::Attack, Kind::countWord, Type::integer, D("ctweak/0/attack_ms"), D("ctweak/1/attack_ms")),
    pair(ids::Release, Kind::countWord, Type::integer, D("ctweak/0/release_ms"), D("ctweak/1/release_ms")),
    pair(ids::Makeup, Kind::decibelWord, Type::real, D("ctweak/0/makeupdb"), D("ctweak/1/makeupdb")),
    pair(ids::AutoMakeup, Kind::autoMakeup, Type::boolean, Cell{}, Cell{}), // the device's flag of the input
    pair(ids::Gain, Kind::rawLevel, Type::real, L(42, "in/0/compressor/gain"), L(46, "in/1/compressor/gain")),
    pair(ids::InLevel, Kind::rawLevel, Type::real, L(40, "in/0/compressor/in_level"),
         L(44, "in/1/compressor/in_level")),
};

// Threshold and ratio bind element 0 of their per-input fields.
const Row<2> kExpander[] = {
    pair(ids::Active, Kind::flag, Type::boolean, S("dsp/in_expander/0"), S("dsp/in_expander/1")),
    pair(ids::Threshold, Kind::decibelWord, Type::real, D("etweak/0/thrdb/0"), D("etweak/1/thrdb/0")),
    pair(ids::Ratio, Kind::byteValue, Type::integer, D("etweak/0/ratio/0"), D("etweak/1/ratio/0")),
    pair(ids::Reduction, Kind::magnitudeDecibelWord, Type::real, D("etweak/0/max_attenuation_db"),
         D("etweak/1/max_attenuation_db")),
    pair(ids::Attack, Kind::countWord, Type::integer, D("etweak/0/attack_ms"), D("etweak/1/attack_ms")),
    pair(ids::Release, Kind::countWord, Type::integer, D("etweak/0/release_ms"), D("etweak/1/release_ms")),
    pair(ids::Gain, Kind::rawLevel, Type::real, L(34, "in/0/expander/gain"), L(38, "in/1/expander/gain")),
    pair(ids::InLevel, Kind::rawLevel, Type::real, L(32, "in/0/expander/in_level"), L(36, "in/1/expander/in_level")),
};

// Equalizer leaves only. The four band groups are added to it as subgroups in MarskTree.cpp.
const Row<2> kEqualizer[] = {
    pair(ids::Active, Kind::flag, Type::boolean, S("dsp/in_equalizer/0"), S("dsp/in_equalizer/1")),
    pair(ids::Gain, Kind::decibelWord, Type::real, D("eqtweak/0/gain"), D("eqtweak/1/gain")),
    pair(ids::InLevel, Kind::rawLevel, Type::real, L(80, "in/0/equalizer/in_level"), L(84, "in/1/equalizer/in_level")),
    pair(ids::OutLevel, Kind::rawLevel, Type::real, L(82, "in/0/equalizer/out_level"),
         L(86, "in/1/equalizer/out_level")),
};

// Every row uses column -1, so all fields come from the row's own cell, with {i} set to the input
// and {b} set to the band. That is why buildInput can pass a null instance for these rows.
const TemplateRow kBand[] = {
    {&ids::Enabled, Kind::unsignedFlag, Type::boolean, -1, {D("eqtweak/{i}/eq/{b}/enable")}},
    {&ids::Frequency, Kind::countWord, Type::integer, -1, {D("eqtweak/{i}/eq/{b}/freq_hz")}},
    {&ids::Type, Kind::byteValue, Type::marskEqualizerFilterType, -1, {D("eqtweak/{i}/eq/{b}/type")}},
    {&ids::Gain, Kind::decibelWord, Type::real, -1, {D("eqtweak/{i}/eq/{b}/gain_db")}},
    {&ids::Q, Kind::decibelWord, Type::real, -1, {D("eqtweak/{i}/eq/{b}/Q")}},
};

// ---- stereo channels and their duckers ----

enum ChannelColumn : int
{
    // Positions in Instance::columns. The ten values, 0 to 9, fill the ten-slot array exactly, so
    // a new column needs a larger array.
    kMixAFader,
    kMixBFader,
    kMixAMute,
    kMixBMute,
    kUnlinked,
    kLeftLevel,
    kRightLevel,
    kConnected,
    kDuckerInLevel,
    kDuckerGain,
};

// DuckerActive binds the same setting as the Ducker subgroup's Active, so the channel and its
// ducker show one value under two paths.
const TemplateRow kChannel[] = {
    {&ids::FaderMixA, Kind::decibelWord, Type::real, kMixAFader},
    {&ids::FaderMixB, Kind::decibelWord, Type::real, kMixBFader},
    {&ids::LeftLevel, Kind::meterLevel, Type::real, kLeftLevel},
    {&ids::RightLevel, Kind::meterLevel, Type::real, kRightLevel},
    {&ids::Connected, Kind::statusFlag, Type::boolean, kConnected}, // AuxIn only
    {&ids::MixAMute, Kind::flag, Type::boolean, kMixAMute},
    {&ids::MixBMute, Kind::flag, Type::boolean, kMixBMute},
    {&ids::MixABLinked, Kind::invertedFlag, Type::boolean, kUnlinked},
    {&ids::DuckerActive, Kind::flag, Type::boolean, -1, {S("dsp/ducker/{N}")}},
};

// GainReduction takes its kind from each channel instance. Gain and InLevel come from the
// channel's ducker columns. LeftLevel and RightLevel reuse the channel's meter columns, so each
// meter is bound in both the channel and its Ducker.
const TemplateRow kDucker[] = {
    {&ids::Active, Kind::flag, Type::boolean, -1, {S("dsp/ducker/{N}")}},
    {&ids::Threshold, Kind::decibelWord, Type::real, -1, {D("dtweak/{N}/thrdb")}},
    {&ids::GainReduction, Kind::perInstance, Type::real, -1, {D("dtweak/{N}/max_attenuation_db")}},
    {&ids::Attack, Kind::countWord, Type::integer, -1, {D("dtweak/{N}/attack_ms")}},
    {&ids::Release, Kind::countWord, Type::integer, -1, {D("dtweak/{N}/release_ms")}},
    {&ids::Gain, Kind::rawLevel, Type::real, kDuckerGain},
    {&ids::InLevel, Kind::rawLevel, Type::real, kDuckerInLevel},
    {&ids::DuckerButtons, Kind::byteValue, Type::marskDuckerKeyMask, -1, {D("dtweak/{N}/key_mapping")}},
    {&ids::LeftLevel, Kind::meterLevel, Type::real, kLeftLevel},
    {&ids::RightLevel, Kind::meterLevel, Type::real, kRightLevel},
};

// Connected defaults to an empty field, so any channel that does not pass it loses its Connected
// row.
constexpr Instance channel(const juce::Identifier& group, FieldSpec mixAFader, FieldSpec mixBFader, FieldSpec mixAMute,
                           FieldSpec mixBMute, FieldSpec unlinked, FieldSpec left, FieldSpec right, int ducker,
                           FieldSpec duckerInLevel, FieldSpec duckerGain, Kind duckerReduction,
                           FieldSpec connected = {})
{
    // Columns not set below stay empty, and so do the path indexes other than N.
    Instance instance{&group};
    instance.columns[kMixAFader] = mixAFader;
    instance.columns[kMixBFader] = mixBFader;
    instance.columns[kMixAMute] = mixAMute;
    instance.columns[kMixBMute] = mixBMute;
    instance.columns[kUnlinked] = unlinked;
    instance.columns[kLeftLevel] = left;
    instance.columns[kRightLevel] = right;
    instance.columns[kConnected] = connected;
    instance.columns[kDuckerInLevel] = duckerInLevel;
    instance.columns[kDuckerGain] = duckerGain;
    // Fills {N} in the channel and ducker template paths. For example, 2 for Out12 gives
    // dsp/ducker/2 and dtweak/2/....
    instance.indexes.N = ducker;
    // This becomes the kind of the ducker's GainReduction row in place of perInstance.
    instance.perInstanceKind = duckerReduction;
    return instance;
}

// The Out12 ducker alone keeps its reduction as a negated count.
const Instance kChannels[] = {
    channel(ids::AuxIn, M("MIXA_faders/2"), M("MIXB_faders/2"), M("MIXA_mutes/2"), M("MIXB_mutes/2"),
            M("faders_unlinked/2"), L(92, "aux/level/0"), L(94, "aux/level/1"), 0, L(48, "aux/ducker/in_level"),
            L(50, "aux/ducker/gain"), Kind::decibelWord, T(0, "aux/connected")),
    channel(ids::MobileIn, M("MIXA_faders/3"), M("MIXB_faders/3"), M("MIXA_mutes/3"), M("MIXB_mutes/3"),
            M("faders_unlinked/3"), L(96, "mobile_in/level/0"), L(98, "mobile_in/level/1"), 1,
            L(52, "mobile_in/ducker/in_level"), L(54, "mobile_in/ducker/gain"), Kind::decibelWord),
    channel(ids::Out12, M("MIXA_faders/4"), M("MIXB_faders/4"), M("MIXA_mutes/4"), M("MIXB_mutes/4"),
            M("faders_unlinked/4"), L(112, "play/0/level/0"), L(114, "play/0/level/1"), 2,
            L(56, "play/0/ducker/in_level"), L(58, "play/0/ducker/gain"), Kind::negatedDecibelWord),
    channel(ids::Out34, M("MIXA_faders/5"), M("MIXB_faders/5"), M("MIXA_mutes/5"), M("MIXB_mutes/5"),
            M("faders_unlinked/5"), L(116, "play/1/level/0"), L(118, "play/1/level/1"), 3,
            L(60, "play/1/ducker/in_level"), L(62, "play/1/ducker/gain"), Kind::decibelWord),
    channel(ids::Out56, M("MIXA_faders/6"), M("MIXB_faders/6"), M("MIXA_mutes/6"), M("MIXB_mutes/6"),
            M("faders_unlinked/6"), L(120, "play/2/level/0"), L(122, "play/2/level/1"), 4,
            L(64, "play/2/ducker/in_level"), L(66, "play/2/ducker/gain"), Kind::decibelWord),
    channel(ids::Out78, M("MIXA_out78_fader"), M("MIXB_out78_fader"), M("MIXA_out78_mute"), M("MIXB_out78_mute"),
            M("out78_faders_unlinked"), L(124, "play/3/level/0"), L(126, "play/3/level/1"), 5,
            L(68, "play/3/ducker/in_level"), L(70, "play/3/ducker/gain"), Kind::decibelWord),
};

// ---- MixerA | MixerB ----

const Row<2> kMix[] = {
    pair(ids::Volume, Kind::mixVolume, Type::real,
         Cell{D("mixA_mtweak/targetdb"), D("mixA_mtweak/thrdb"), S("dsp/mixA_maximizer")},
         Cell{D("mixB_mtweak/targetdb"), D("mixB_mtweak/thrdb"), S("dsp/mixB_maximizer")}),
    pair(ids::Enabled, Kind::flag, Type::boolean, S("dsp/mixA_maximizer"), S("dsp/mixB_maximizer")),
    pair(ids::InLevel, Kind::meterLevel, Type::real, L(72, "mixA/maximizer/in_level"),
         L(76, "mixB/maximizer/in_level")),
    pair(ids::Gain, Kind::meterLevel, Type::real, L(74, "mixA/maximizer/gain"), L(78, "mixB/maximizer/gain")),
};

// ---- loopbacks and outputs ----

enum OutputColumn : int
{
    // Only the first five of the ten Instance columns are used by outputs. kMute is last and is
    // empty for the loopbacks.
    kSource,
    kVolume,
    kOutLeftLevel,
    kOutRightLevel,
    kMute,
};

// The loopbacks pass no mute field, so only Speakers, the headphones and MobileOut get a Mute
// leaf.
const TemplateRow kOutput[] = {
    {&ids::Source, Kind::byteValue, Type::marskMixerSource, kSource},
    {&ids::Volume, Kind::decibelWord, Type::real, kVolume},
    {&ids::LeftLevel, Kind::meterLevel, Type::real, kOutLeftLevel},
    {&ids::RightLevel, Kind::meterLevel, Type::real, kOutRightLevel},
    {&ids::Mute, Kind::flag, Type::boolean, kMute}, // outputs only
};

// Leaves the placeholder indexes and perInstanceKind at their defaults, since no output row uses a
// placeholder or the perInstance kind.
constexpr Instance output(const juce::Identifier& group, FieldSpec source, FieldSpec volume, FieldSpec left,
                          FieldSpec right, FieldSpec mute = {})
{
    Instance instance{&group};
    instance.columns[kSource] = source;
    instance.columns[kVolume] = volume;
    instance.columns[kOutLeftLevel] = left;
    instance.columns[kOutRightLevel] = right;
    instance.columns[kMute] = mute;
    return instance;
}

// Index 2 of the output families belongs to no group: Headphone2 is index 3.
const Instance kOutputs[] = {
    output(ids::Loopback, M("mixer_mapping/5"), S("gen/in_volumes/4"), L(100, "loopback/0/level/0"),
           L(102, "loopback/0/level/1")),
    output(ids::Loopback2, M("mixer_mapping/6"), S("ex/loopback_volumes/0"), L(140, "loopback/1/level/0"),
           L(142, "loopback/1/level/1")),
    output(ids::Loopback3, M("mixer_mapping/7"), S("ex/loopback_volumes/1"), L(144, "loopback/2/level/0"),
           L(146, "loopback/2/level/1")),
    output(ids::Speakers, M("mixer_mapping/0"), S("gen/out_volumes/0"), L(12, "speakers/level/0"),
           L(14, "speakers/level/1"), S("gen/out_mutes/0")),
    output(ids::Headphone1, M("mixer_mapping/1"), S("gen/out_volumes/1"), L(16, "hp/0/level/0"), L(18, "hp/0/level/1"),
           S("gen/out_mutes/1")),
    output(ids::Headphone2, M("mixer_mapping/3"), S("gen/out_volumes/3"), L(24, "hp/1/level/0"), L(26, "hp/1/level/1"),
           S("gen/out_mutes/3")),
    output(ids::MobileOut, M("mixer_mapping/4"), S("gen/out_volumes/4"), L(28, "mobile_out/level/0"),
           L(30, "mobile_out/level/1"), S("gen/out_mutes/4")),
};

// ---- HardwareBox ----

const Row<1> kHardwareBox[] = {
    one(ids::SampleRate, Kind::sampleRate, Type::integer),
    one(ids::BufferSize, Kind::bufferSize, Type::integer),
    one(ids::MasterSliderMap, Kind::byteValue, Type::marskMasterSliderMap, {S("gen/master_slider_map")}),
    one(ids::LEDBrightness, Kind::byteValue, Type::marskLEDBrightness, {S("ex/led_brightness")}),
    one(ids::MobileStatus, Kind::statusByte, Type::marskMobileStatus, {T(6, "mobile/status")}),
    one(ids::Input12Source, Kind::byteValue, Type::marskInput12Source, {M("in12_mapping")}),
    one(ids::MobileStreamingMode, Kind::flag, Type::boolean, {M("in12_monomix_enabled")}),
};

} // namespace

// Each accessor returns a span over a namespace-scope array with static storage, so the spans stay
// valid for the whole run and can be read any number of times.
std::span<const Row<1>> mainRows()
{
    return kMain;
}
std::span<const Row<2>> inputRows()
{
    return kInput;
}
std::span<const Row<2>> compressorRows()
{
    return kCompressor;
}
std::span<const Row<2>> expanderRows()
{
    return kExpander;
}
std::span<const Row<2>> equalizerRows()
{
    return kEqualizer;
}
std::span<const TemplateRow> bandRows()
{
    return kBand;
}
std::span<const TemplateRow> channelRows()
{
    return kChannel;
}
std::span<const TemplateRow> duckerRows()
{
    return kDucker;
}
std::span<const Instance> channels()
{
    return kChannels;
}
std::span<const Row<2>> mixRows()
{
    return kMix;
}
std::span<const TemplateRow> outputRows()
{
    return kOutput;
}
std::span<const Instance> outputs()
{
    return kOutputs;
}
std::span<const Row<1>> hardwareBoxRows()
{
    return kHardwareBox;
}

} // namespace varnel::tree::marsk
