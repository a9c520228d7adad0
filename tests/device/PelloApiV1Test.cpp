/*
 * Tests the Pello API version 1 definitions: the four message types, the 62-record settings field
 * table and its use by the merge, the typed settings accessors, status decoding, the trigger
 * command word and the pending buffer-size setter. Most setter tests fill a payload with a
 * pattern, apply one setter, and check through the field table that only that field's bytes
 * changed. A wrong offset or size in an accessor therefore fails even when its own read-back looks
 * right. Decibel fields hold signed 16-bit counts at 256 per dB.
 */
#include "device/pello/PelloApiV1.h"

#include "PayloadTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// A namespace of this file's own: the other device API tests compiled in the same batch use
// names of that API with the same spelling.
namespace pello_api_v1_test
{
namespace
{
using namespace VRN::Pello::APIv1;
using varnel::testing::byteAt;
using varnel::testing::changedBytes;
using varnel::testing::int16At;
using varnel::testing::onlyInsideFields;
using varnel::testing::patterned;
using VRN::DbField;

// The accessor checks below rely on this table's offsets, which SampleRecordsMatchTheWireLayout
// pins to known values.
constexpr auto& kSettingsTable = Meta<iface_settings_t>::fields;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- messages ----

TEST(PelloMessages, CarryTheirIdsAccessAndAddresses)
{
    struct Row
    {
        const VRN::IMessage& message;
        std::uint8_t id;
        std::uint16_t size;
        bool readable;
        bool writable;
        std::uint16_t address;
    };
    const SettingsMessage settingsMsg;
    const StatusMessage statusMsg;
    const VersionMessage versionMsg;
    const TriggersMessage triggersMsg;
    // Each address is 0x0100 plus the id, the high byte matching API version 1. Only the settings
    // message is 128 bytes, and only the trigger message is not readable.
    const Row rows[] = {
        {settingsMsg, 0, 128, true, true, 0x0100},
        {statusMsg, 2, 64, true, false, 0x0102},
        {versionMsg, 3, 64, true, false, 0x0103},
        {triggersMsg, 4, 64, false, true, 0x0104},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(row.message.getId(), row.id);
        EXPECT_EQ(row.message.getSize(), row.size);
        EXPECT_EQ(row.message.isReadable(), row.readable);
        EXPECT_EQ(row.message.isWritable(), row.writable);
        EXPECT_EQ(row.message.getApiVersion(), 1);
        EXPECT_EQ(row.message.getAddress(), row.address);
        EXPECT_TRUE(row.message.isEmpty());
    }
    static_assert(std::is_base_of_v<VRN::Pello::Message, SettingsMessage>);
    static_assert(std::is_base_of_v<VRN::IMessage, TriggersMessage>);
}

// ---- field table ----

TEST(PelloSettingsTable, HoldsSixtyTwoFieldsInPayloadOrder)
{
    // No empty records are allowed here, so the count is the real number of fields.
    EXPECT_EQ(kSettingsTable.size(), 62u);
    for (const auto& field : kSettingsTable)
        EXPECT_FALSE(field.isEmpty()) << field.path;
    EXPECT_EQ(kSettingsTable.front().path, "mic/gain");
    EXPECT_EQ(kSettingsTable.back().path, "gui_persistent/sample_rate_code");
}

TEST(PelloSettingsTable, SampleRecordsMatchTheWireLayout)
{
    // Spot checks across the table; the 4-byte timer at offset 63 shows that fields need not be
    // aligned.
    const VRN::FieldDescriptor expected[] = {
        {"mic/gain", 0, 2, "int16_t"},
        {"mic/expander_thr", 8, 1, "int8_t"},
        {"inst/gain", 10, 2, "int16_t"},
        {"speaker/volume", 20, 2, "int16_t"},
        {"headphone/volume", 27, 2, "int16_t"},
        {"monitor/balance", 35, 2, "int16_t"},
        {"led/color/icons/0", 38, 1, "uint8_t"},
        {"led/color/gr/2", 52, 1, "uint8_t"},
        {"general/timer_value", 63, 4, "uint32_t"},
        {"general/mic_inst_mix_enabled", 67, 1, "uint8_t"},
        {"gui_persistent/buffer_size", 68, 2, "uint16_t"},
        {"gui_persistent/sample_rate_code", 70, 1, "uint8_t"},
    };
    for (const auto& e : expected)
    {
        const auto* field = VRN::findField(kSettingsTable, e.path);
        ASSERT_NE(field, nullptr) << e.path;
        EXPECT_EQ(field->offset, e.offset) << e.path;
        EXPECT_EQ(field->size, e.size) << e.path;
        EXPECT_EQ(field->type, e.type) << e.path;
    }
}

TEST(PelloSettingsTable, CoversBytesZeroToSeventyExactly)
{
    // Each entry counts the records covering that byte. Exactly one for bytes 0..70 means no
    // overlap or gap, and zero above 70 means the rest of the 128 bytes lies outside the table.
    std::array<int, 128> coverage{};
    for (const auto& field : kSettingsTable)
        for (int i = 0; i < field.size; ++i)
            ++coverage[field.offset + i];
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(coverage[i], i <= 70 ? 1 : 0) << "byte " << i;
}

TEST(PelloSettingsTable, LookupByPath)
{
    // Lookup is exact and case-sensitive. An empty path matches nothing, and the shared prefix of
    // a colour's three records is not itself a field. requireField throws instead of returning
    // null.
    EXPECT_EQ(VRN::findField(kSettingsTable, "mic/Gain"), nullptr);
    EXPECT_EQ(VRN::findField(kSettingsTable, ""), nullptr);
    EXPECT_EQ(VRN::findField(kSettingsTable, "led/color/icons"), nullptr);
    EXPECT_EQ(VRN::requireField(kSettingsTable, "led/brightness").offset, 37);
    EXPECT_THROW(VRN::requireField(kSettingsTable, "mic/volume"), std::invalid_argument);
}

// The real table drives the field merge: the user's change and the hardware's change both survive.
TEST(PelloSettingsTable, MergeKeepsUserAndHardwareChanges)
{
    SettingsMessage current, previous, pending;
    settings::headphone_volume.set(current.payload, -20.0); // changed on the device
    settings::mic_gain.set(pending.payload, 30.0);          // changed by the user
    // unused lies outside the table, so the merge must keep the device's byte.
    current.payload.unused[3] = 0x42;                       // bytes outside the table keep the device's
    pending.payload.unused[3] = 0x17;
    // previous is all zero, so mic gain is the only field where pending differs from previous, and
    // current's headphone change survives.
    VRN::mergeFields(current, previous, pending);
    EXPECT_DOUBLE_EQ(settings::mic_gain.get(current.payload), 30.0);
    EXPECT_DOUBLE_EQ(settings::headphone_volume.get(current.payload), -20.0);
    EXPECT_EQ(current.payload.unused[3], 0x42);
}

// ---- decibel setters with limits ----

struct DbSetCase
{
    const char* name;
    DbField<iface_settings_t> field;
    double dB;
    std::int16_t stored;
};

TEST(PelloDbSetters, ConvertTruncateAndLimit)
{
    // Counts are dB × 256 truncated toward zero, then limited: mic gain 0..85 dB, instrument gain
    // 0..60, speaker and headphone volume -60..0, balance only the int16 range. For example, 10.3
    // × 256 = 2636.8 gives 2636, -30.001 × 256 = -7680.256 gives -7680, and 200 dB of balance is
    // 51200, which gives 32767.
    const DbSetCase cases[] = {
        {"mic/gain", settings::mic_gain, 12.5, 3200},
        {"mic/gain", settings::mic_gain, 10.3, 2636},
        {"mic/gain", settings::mic_gain, 85.0, 21760},
        {"mic/gain", settings::mic_gain, 85.1, 21760},
        {"mic/gain", settings::mic_gain, 90.0, 21760},
        {"mic/gain", settings::mic_gain, -3.0, 0},
        {"mic/gain", settings::mic_gain, 200.0, 21760}, // would wrap to a negative count
        {"mic/gain", settings::mic_gain, 256.0, 21760}, // would wrap to exactly 0 dB
        {"mic/gain", settings::mic_gain, 1e10, 21760},  // beyond the int range
        {"inst/gain", settings::inst_gain, 60.0, 15360},
        {"inst/gain", settings::inst_gain, 61.0, 15360},
        {"inst/gain", settings::inst_gain, 33.3, 8524},
        {"inst/gain", settings::inst_gain, -0.5, 0},
        {"inst/gain", settings::inst_gain, 300.0, 15360},
        {"speaker/volume", settings::speaker_volume, -70.0, -15360},
        {"speaker/volume", settings::speaker_volume, 2.0, 0},
        {"speaker/volume", settings::speaker_volume, 0.5, 0},
        {"speaker/volume", settings::speaker_volume, -12.25, -3136},
        {"speaker/volume", settings::speaker_volume, -200.0, -15360}, // would wrap to +56 dB
        {"speaker/volume", settings::speaker_volume, -1e10, -15360},
        {"headphone/volume", settings::headphone_volume, -60.0, -15360},
        {"headphone/volume", settings::headphone_volume, -30.001, -7680},
        {"headphone/volume", settings::headphone_volume, 200.0, 0},
        {"monitor/balance", settings::monitor_balance, 2.0, 512},
        {"monitor/balance", settings::monitor_balance, -100.0, -25600}, // no limit of its own
        {"monitor/balance", settings::monitor_balance, 200.0, 32767},   // but the word's range
    };
    for (const auto& c : cases)
    {
        const auto* descriptor = VRN::findField(kSettingsTable, c.name);
        ASSERT_NE(descriptor, nullptr) << c.name;
        // A patterned payload makes any stray write visible as a changed byte outside the field.
        auto pending = patterned<iface_settings_t>();
        const auto before = pending;
        c.field.set(pending, c.dB);
        EXPECT_EQ(int16At(pending, descriptor->offset), c.stored) << c.name << " " << c.dB;
        EXPECT_TRUE(onlyInsideFields(changedBytes(before, pending), kSettingsTable, {c.name}));
        // Reading back divides the stored count by 256, so the limited value comes back, not the
        // requested one.
        EXPECT_DOUBLE_EQ(c.field.get(pending), c.stored / 256.0);
    }
}

TEST(PelloDbSetters, NonFiniteValuesChangeNothing)
{
    // NaN and both infinities must leave every byte alone, rather than being limited to an end of
    // the range.
    for (const auto& field : {settings::mic_gain, settings::inst_gain, settings::speaker_volume,
                              settings::headphone_volume, settings::monitor_balance})
        for (double dB : {kNaN, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        {
            auto pending = patterned<iface_settings_t>();
            const auto before = pending;
            field.set(pending, dB);
            EXPECT_TRUE(changedBytes(before, pending).empty()) << dB;
        }
}

// ---- every accessor writes its own field and no other ----

TEST(PelloSettingsAccessors, EachSetterWritesOnlyItsField)
{
    struct Case
    {
        std::vector<std::string> paths;
        std::function<void(iface_settings_t&)> write;
    };
    // Each row lists every path its setter may touch; a colour covers its three byte records.
    const std::vector<Case> cases = {
        {{"mic/mute"}, [](auto& p) { settings::mic_mute.set(p, false); }},
        {{"mic/hpf_enabled"}, [](auto& p) { settings::mic_hpf_enabled.set(p, false); }},
        {{"mic/clipguard_enabled"}, [](auto& p) { settings::mic_clipguard_enabled.set(p, false); }},
        {{"mic/phantom_enabled"}, [](auto& p) { settings::mic_phantom_enabled.set(p, false); }},
        {{"mic/preamp_style"}, [](auto& p) { settings::mic_preamp_style.set(p, 2); }},
        {{"mic/expander_enabled"}, [](auto& p) { settings::mic_expander_enabled.set(p, false); }},
        {{"mic/compressor_enabled"}, [](auto& p) { settings::mic_compressor_enabled.set(p, false); }},
        {{"inst/mute"}, [](auto& p) { settings::inst_mute.set(p, false); }},
        {{"inst/hpf_enabled"}, [](auto& p) { settings::inst_hpf_enabled.set(p, false); }},
        {{"inst/clipguard_enabled"}, [](auto& p) { settings::inst_clipguard_enabled.set(p, false); }},
        {{"inst/preamp_style"}, [](auto& p) { settings::inst_preamp_style.set(p, 1); }},
        {{"inst/expander_enabled"}, [](auto& p) { settings::inst_expander_enabled.set(p, false); }},
        {{"inst/compressor_enabled"}, [](auto& p) { settings::inst_compressor_enabled.set(p, false); }},
        {{"loopback/mute"}, [](auto& p) { settings::loopback_mute.set(p, false); }},
        {{"speaker/mute"}, [](auto& p) { settings::speaker_mute.set(p, false); }},
        {{"speaker/source"}, [](auto& p) { settings::speaker_source.set(p, OutputSource{1}); }},
        {{"speaker/hg_mode_enabled"}, [](auto& p) { settings::speaker_hg_mode_enabled.set(p, false); }},
        {{"headphone/mute"}, [](auto& p) { settings::headphone_mute.set(p, false); }},
        {{"headphone/hi_mode_enabled"}, [](auto& p) { settings::headphone_hi_mode_enabled.set(p, false); }},
        {{"headphone/dim_enabled"}, [](auto& p) { settings::headphone_dim_enabled.set(p, false); }},
        {{"headphone/mono_switch_enabled"}, [](auto& p) { settings::headphone_mono_switch_enabled.set(p, false); }},
        {{"monitor/direct_source"}, [](auto& p) { settings::monitor_direct_source.set(p, 2); }},
        {{"led/brightness"}, [](auto& p) { settings::led_brightness.set(p, 40); }},
        {{"led/color/icons/0", "led/color/icons/1", "led/color/icons/2"},
         [](auto& p) { settings::led_color_icons.set(p, 0x010203); }},
        {{"led/color/mute/0", "led/color/mute/1", "led/color/mute/2"},
         [](auto& p) { settings::led_color_mute.set(p, 0x010203); }},
        {{"led/color/values/0", "led/color/values/1", "led/color/values/2"},
         [](auto& p) { settings::led_color_values.set(p, 0x010203); }},
        {{"led/color/metering/0", "led/color/metering/1", "led/color/metering/2"},
         [](auto& p) { settings::led_color_metering.set(p, 0x010203); }},
        {{"led/color/gr/0", "led/color/gr/1", "led/color/gr/2"},
         [](auto& p) { settings::led_color_gr.set(p, 0x010203); }},
        {{"touch/custom_short"},
         [](auto& p) { settings::touch_custom_short.set(p, CustomButtonShortPress::ToggleBrightness); }},
        {{"general/gain_lock"}, [](auto& p) { settings::general_gain_lock.set(p, false); }},
        {{"general/native_vol_mapping"},
         [](auto& p) { settings::general_native_vol_mapping.set(p, NativeVolumeControlMapping::Headphones); }},
        {{"general/mic_inst_mix_enabled"}, [](auto& p) { settings::general_mic_inst_mix_enabled.set(p, false); }},
    };
    for (const auto& c : cases)
    {
        // Two different patterns, so that the written value differs from the old one in one of them.
        bool anyChange = false;
        for (std::uint8_t seed : {0xA5, 0x5A})
        {
            auto pending = patterned<iface_settings_t>(seed);
            const auto before = pending;
            c.write(pending);
            const auto changed = changedBytes(before, pending);
            anyChange = anyChange || !changed.empty();
            EXPECT_TRUE(onlyInsideFields(changed, kSettingsTable, c.paths));
        }
        // Fails if neither seed showed a change, so a setter that writes nothing cannot pass on
        // the field check alone.
        EXPECT_TRUE(anyChange) << c.paths.front();
    }
}

TEST(PelloSettingsAccessors, FlagsReadAnyNonZeroByteAsSetAndStoreOneOrZero)
{
    iface_settings_t payload{};
    for (std::uint8_t byte : {0x00, 0x01, 0x02, 0x80, 0xFF})
    {
        payload.mic.mute = byte;
        // Reading treats any non-zero byte as set, including 0x80 and 0xFF.
        EXPECT_EQ(settings::mic_mute.get(payload), byte != 0) << int(byte);
    }
    settings::mic_phantom_enabled.set(payload, true);
    // Writing stores exactly 1 or 0.
    EXPECT_EQ(payload.mic.phantom_enabled, 1);
    settings::mic_phantom_enabled.set(payload, false);
    EXPECT_EQ(payload.mic.phantom_enabled, 0);
}

TEST(PelloSettingsAccessors, LedBrightnessStoresAtMostOneHundred)
{
    // Values above 100 are stored as 100, not rejected.
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {{0, 0},     {40, 40},   {100, 100},
                                                           {101, 100}, {150, 100}, {255, 100}};
    for (const auto& [value, stored] : cases)
    {
        iface_settings_t pending{};
        settings::led_brightness.set(pending, value);
        EXPECT_EQ(pending.led.brightness, stored) << int(value);
    }
}

TEST(PelloSettingsAccessors, ColourIsStoredAsRedGreenBlueAndComparedAsAWhole)
{
    iface_settings_t pending{};
    // The 24-bit colour is split high byte first: 0x12 goes to index 0 and 0x34 to index 2.
    settings::led_color_metering.set(pending, 0x12AB34);
    EXPECT_EQ(pending.led.color.metering[0], 0x12);
    EXPECT_EQ(pending.led.color.metering[1], 0xAB);
    EXPECT_EQ(pending.led.color.metering[2], 0x34);
    EXPECT_EQ(settings::led_color_metering.get(pending), 0x12AB34u);

    for (int part = 0; part < 3; ++part)
    {
        iface_settings_t current = pending;
        const iface_settings_t previous = pending;
        EXPECT_FALSE(settings::led_color_metering.isChanged(current, previous));
        // Flipping the low bit of any one of the three bytes must count as a change of this colour
        // and of no other colour.
        current.led.color.metering[part] ^= 0x01;
        EXPECT_TRUE(settings::led_color_metering.isChanged(current, previous)) << part;
        EXPECT_FALSE(settings::led_color_icons.isChanged(current, previous));
        EXPECT_FALSE(settings::led_color_gr.isChanged(current, previous));
    }
}

TEST(PelloSettingsAccessors, ChangeTestsCompareCurrentWithPrevious)
{
    iface_settings_t current{}, previous{};
    EXPECT_FALSE(settings::mic_gain.isChanged(current, previous));
    // One count, 1/256 dB, is enough for isChanged, so the comparison is on raw counts.
    current.mic.gain = 1; // the smallest step
    EXPECT_TRUE(settings::mic_gain.isChanged(current, previous));
    EXPECT_FALSE(settings::inst_gain.isChanged(current, previous));
    current.mic.preamp_style = 2;
    EXPECT_TRUE(settings::mic_preamp_style.isChanged(current, previous));
}

TEST(PelloSettingsAccessors, EnumerationsPassTheirValuesUnchanged)
{
    iface_settings_t payload{};
    for (auto action :
         {CustomButtonShortPress::ShowApplication, CustomButtonShortPress::ToggleHeadphoneSpeakerMute,
          CustomButtonShortPress::ToggleHeadphoneMicrophoneSpeakerMute, CustomButtonShortPress::DimOutputs,
          CustomButtonShortPress::MonoStereoOutputs, CustomButtonShortPress::ToggleMicPreampStyle,
          CustomButtonShortPress::ToggleInstrumentPreampStyle, CustomButtonShortPress::ToggleBrightness})
    {
        settings::touch_custom_short.set(payload, action);
        EXPECT_EQ(payload.touch.custom_short, static_cast<std::uint8_t>(action));
        EXPECT_EQ(settings::touch_custom_short.get(payload), action);
    }
    // An undefined byte 0xFF comes back from get as 255, with no mapping or rejection.
    payload.speaker.source = 0xFF;
    EXPECT_EQ(static_cast<int>(settings::speaker_source.get(payload)), 255);
    // Pins the wire values of a few enumerators, so a reordering of the enumeration shows.
    EXPECT_EQ(static_cast<int>(CustomButtonShortPress::ToggleMicPreampStyle), 12);
    EXPECT_EQ(static_cast<int>(CustomButtonShortPress::ToggleBrightness), 14);
    EXPECT_EQ(static_cast<int>(NativeVolumeControlMapping::Headphones), 2);
}

// ---- status ----

TEST(PelloStatus, DecodesAutosetupResultFlags)
{
    // Bit 0x40 means Success whatever else is set. Otherwise bit 0x20 means SuccessLimited. With
    // both clear the result is Failure, as for 0x9F.
    const std::pair<std::uint8_t, AutosetupResult> cases[] = {
        {0x60, AutosetupResult::Success},        {0x40, AutosetupResult::Success},
        {0xFF, AutosetupResult::Success},        {0x20, AutosetupResult::SuccessLimited},
        {0x3F, AutosetupResult::SuccessLimited}, {0x00, AutosetupResult::Failure},
        {0x9F, AutosetupResult::Failure},
    };
    for (const auto& [flags, result] : cases)
    {
        iface_status_t status{};
        status.autosetup_result_flags = flags;
        EXPECT_EQ(status::autosetup_result(status), result) << int(flags);
    }
    // The numeric values of the result are pinned apart from the bits they are decoded from.
    EXPECT_EQ(static_cast<int>(AutosetupResult::Success), 0);
    EXPECT_EQ(static_cast<int>(AutosetupResult::Failure), 1);
    EXPECT_EQ(static_cast<int>(AutosetupResult::SuccessLimited), 2);
}

TEST(PelloStatus, MetersAndReadingsComeFromTheirOffsets)
{
    iface_status_t status{};
    const std::pair<std::size_t, DbField<iface_status_t>> meters[] = {
        {0, status::mic_level},           {9, status::inst_level},          {18, status::loopback_level(0)},
        {20, status::loopback_level(1)},  {22, status::speaker_level(0)},   {24, status::speaker_level(1)},
        {26, status::headphone_level(0)}, {28, status::headphone_level(1)},
    };
    // Each meter gets a different count, starting far negative and stepping by 1234, so a meter
    // reading another meter's offset shows.
    std::int16_t count = -20000;
    for (const auto& [offset, meter] : meters)
    {
        varnel::testing::setInt16At(status, offset, count);
        EXPECT_DOUBLE_EQ(meter.get(status), count / 256.0) << offset; // not limited here
        count = static_cast<std::int16_t>(count + 1234);
    }
    varnel::testing::setByteAt(status, 2, 42);
    varnel::testing::setByteAt(status, 11, 17);
    varnel::testing::setByteAt(status, 36, 73);
    varnel::testing::setByteAt(status, 37, 1);
    EXPECT_EQ(status::mic_reported_gain.get(status), 42);
    EXPECT_EQ(status::inst_reported_gain.get(status), 17);
    EXPECT_EQ(status::autosetup_progress.get(status), 73);
    EXPECT_EQ(status::autosetup_active.get(status), 1);
    // Only channels 0 and 1 exist; index 2 throws.
    EXPECT_THROW(status::speaker_level(2), std::out_of_range);
}

TEST(PelloStatus, CountersReportChangesBetweenCopies)
{
    iface_status_t previous{}, current{};
    EXPECT_FALSE(status::mic_clip_count.isChanged(current, previous));
    // A change in either byte of a 16-bit counter must register.
    varnel::testing::setByteAt(current, 47, 1); // high byte of the microphone counter
    EXPECT_TRUE(status::mic_clip_count.isChanged(current, previous));
    EXPECT_FALSE(status::inst_clip_count.isChanged(current, previous));
    varnel::testing::setByteAt(current, 48, 1);
    EXPECT_TRUE(status::inst_clip_count.isChanged(current, previous));
    EXPECT_FALSE(status::touch_event.isChanged(current, previous));
    // Byte 38 belongs to touch_event and to neither counter.
    varnel::testing::setByteAt(current, 38, 9);
    EXPECT_TRUE(status::touch_event.isChanged(current, previous));
}

// ---- triggers ----

TEST(PelloTriggers, CommandWordsAndTheirWireForm)
{
    // Each command is a 16-bit word stored low byte first in bytes 0 and 1. For example,
    // ResetLedColors is 259 = 0x0103, giving bytes 0x03 and 0x01.
    const std::pair<Command, std::uint16_t> words[] = {
        {Command::AutoGainMicrophone, 1},      {Command::AutoGainInstrument, 2},      {Command::AutoGainMicPlusInst, 3},
        {Command::MeasurementWindowOpened, 4}, {Command::MeasurementWindowClosed, 5}, {Command::DenoiseMicrophone, 6},
        {Command::DenoiseInstrument, 7},       {Command::DenoiseMicPlusInst, 8},      {Command::ResetLedColors, 259},
        {Command::SwitchToDeviceMode1, 260},   {Command::SwitchToDeviceMode0, 261},   {Command::FactoryReset, 262},
    };
    for (const auto& [command, word] : words)
    {
        TriggersMessage triggers;
        setCommand(triggers.payload, command);
        EXPECT_FALSE(triggers.isEmpty());
        EXPECT_EQ(triggers.data()[0], word & 0xFF);
        EXPECT_EQ(triggers.data()[1], word >> 8);
        EXPECT_EQ(getCommand(triggers.payload), command);
        triggers.clear();
        EXPECT_TRUE(triggers.isEmpty());
    }
}

TEST(PelloTriggers, ALaterCommandReplacesAnEarlierOne)
{
    TriggersMessage triggers;
    // Only one command fits. The second write must replace the first in full, including the high
    // byte that 262 = 0x0106 sets and 1 does not.
    setCommand(triggers.payload, Command::FactoryReset);
    setCommand(triggers.payload, Command::AutoGainMicrophone);
    EXPECT_EQ(getCommand(triggers.payload), Command::AutoGainMicrophone);
}

// ---- buffer size ----

TEST(PelloBufferSize, SetterAcceptsOnlyExactValidSizes)
{
    struct Case
    {
        std::int64_t frames;
        bool accepted;
    };
    // 65536 + 256 and 2^32 + 64 would turn into valid sizes if cut to 16 or 32 bits, so the setter
    // must check the full 64-bit value.
    const Case cases[] = {{32, true},           {256, true},
                          {2048, true},         {96, false},
                          {100, false},         {300, false},
                          {65536 + 256, false}, // low 16 bits would read 256
                          {-256, false},        {(1LL << 32) + 64, false}};
    for (const auto& c : cases)
    {
        // Both destinations start at 512, so a rejection shows as nothing changed.
        std::uint32_t pendingBufferSize = 512;
        iface_settings_t pendingSettings{};
        pendingSettings.gui_persistent.buffer_size = 512;
        // Returns whether the size was accepted. On acceptance it writes both the separate pending
        // size and the settings word; on rejection it writes neither.
        EXPECT_EQ(setPendingBufferSize(pendingBufferSize, pendingSettings, c.frames), c.accepted) << c.frames;
        const std::uint32_t expected = c.accepted ? static_cast<std::uint32_t>(c.frames) : 512u;
        EXPECT_EQ(pendingBufferSize, expected) << c.frames;
        EXPECT_EQ(+pendingSettings.gui_persistent.buffer_size, expected) << c.frames;
    }
}

} // namespace
} // namespace pello_api_v1_test
