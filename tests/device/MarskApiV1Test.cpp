/*
 * Checks the MARSK API version 1 description against the device's wire layout: message ids, sizes,
 * access rights and addresses, the field descriptor tables of the settings, mixer and DSP
 * payloads, and the typed handles that read and write single fields. Each handle's offset is
 * compared with the table record of the same path, so a change to one without the other fails
 * here. The flag, decibel, enumeration and buffer-size encodings are then checked through the
 * handles on fresh payloads. Helpers from PayloadTestSupport write raw bytes at given offsets and
 * compare payloads byte by byte, so the expected layouts do not depend on the structs' member
 * names.
 */
#include "device/marsk/MarskApiV1.h"
#include "device/marsk/MarskDspApiV1.h"

#include "PayloadTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <span>
#include <limits>
#include <string>
#include <vector>

// A namespace of this file's own: the other device API tests compiled in the same batch use
// names of that API with the same spelling.
namespace marsk_api_v1_test
{
namespace
{
using namespace VRN::Marsk::APIv1;
using varnel::testing::changedBytes;
using varnel::testing::int16At;
using varnel::testing::onlyInsideFields;
using varnel::testing::patterned;

// Short names for the field tables of the settings, mixer and DSP payload types, used wherever a
// test looks a path up.
constexpr auto& kSettingsTable = Meta<iface_settings_t>::fields;
constexpr auto& kMixerTable = Meta<iface_mixer_t>::fields;
constexpr auto& kDspTable = Meta<iface_dsp_tweaking_t>::fields;

// Builds the path of one member of an indexed family, for example ("gen/out_volumes", 3) gives
// "gen/out_volumes/3".
std::string indexed(const std::string& stem, int index)
{
    return stem + "/" + std::to_string(index);
}

// ---- messages ----

TEST(MarskMessages, CarryTheirIdsAccessAndAddresses)
{
    // Row holds a reference, so the messages are named locals declared first and outlive the rows.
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
    const MixerMessage mixerMsg;
    const VersionMessage versionMsg;
    const DspEventMessage eventMsg;
    const DspMessage dspMsg;
    const LevelsMessage levelsMsg;
    const VRN::VarnelApiMessage apiMsg;
    // In these rows each MARSK message's address is 0x0100 plus its id (17 gives 0x0111), while
    // the generic API message shares id 10 with VersionMessage but sits at 0x000A; status, version
    // and levels are read-only and the DSP event is write-only.
    const Row rows[] = {
        {settingsMsg, 0, 128, true, true, 0x0100}, {statusMsg, 1, 64, true, false, 0x0101},
        {mixerMsg, 2, 128, true, true, 0x0102},    {versionMsg, 10, 128, true, false, 0x010A},
        {eventMsg, 12, 64, false, true, 0x010C},   {dspMsg, 13, 256, true, true, 0x010D},
        {levelsMsg, 17, 192, true, false, 0x0111}, {apiMsg, 10, 64, true, false, 0x000A},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(row.message.getId(), row.id);
        EXPECT_EQ(row.message.getSize(), row.size);
        EXPECT_EQ(row.message.isReadable(), row.readable);
        EXPECT_EQ(row.message.isWritable(), row.writable);
        EXPECT_EQ(row.message.getAddress(), row.address);
        // A freshly constructed message of any kind reports itself as empty.
        EXPECT_TRUE(row.message.isEmpty());
    }
    // Checked at compile time, so DspMessage stays usable wherever a MARSK Message is expected.
    static_assert(std::is_base_of_v<VRN::Marsk::Message, DspMessage>);
}

// ---- field tables ----

struct TableShape
{
    const char* name;
    // A span over the table, so the three tables share one array of shapes.
    std::span<const VRN::FieldDescriptor> table;
    std::size_t records;
    // How many records at the end of the table are empty placeholders.
    std::size_t empty;
    std::size_t payloadSize;
    std::vector<std::pair<int, int>> uncovered; // [first, last] byte ranges outside the table
};

TEST(MarskFieldTables, CountsEmptyTailsAndUncoveredBytes)
{
    // Uncovered bytes: settings byte 57 and bytes 70 to 127, mixer bytes from 68 on, and DSP bytes
    // 100 to 127 and 236 to 255.
    const TableShape shapes[] = {
        {"settings", kSettingsTable, 55, 1, 128, {{57, 57}, {70, 127}}},
        {"mixer", kMixerTable, 52, 0, 128, {{68, 127}}},
        {"dsp", kDspTable, 146, 28, 256, {{100, 127}, {236, 255}}},
    };
    for (const auto& shape : shapes)
    {
        // The record count is exact, so adding or removing a record shows up here first.
        ASSERT_EQ(shape.table.size(), shape.records) << shape.name;
        for (std::size_t i = 0; i < shape.records; ++i)
        {
            // The empty records form a tail: the DSP table's 146 records with 28 empty make
            // records 118 to 145 empty and every earlier one filled.
            const bool shouldBeEmpty = i >= shape.records - shape.empty;
            const auto& field = shape.table[i];
            EXPECT_EQ(field.isEmpty(), shouldBeEmpty) << shape.name << " record " << i;
            if (shouldBeEmpty)
            {
                // An empty record has an empty path, offset 0 and an empty type.
                EXPECT_TRUE(field.path.empty());
                EXPECT_EQ(field.offset, 0);
                EXPECT_TRUE(field.type.empty());
            }
        }
        // Counts how many records cover each payload byte; since the empty records sit at offset 0
        // while byte 0 must be covered exactly once, they must have size 0.
        std::vector<int> coverage(shape.payloadSize, 0);
        for (const auto& field : shape.table)
            for (int i = 0; i < field.size; ++i)
                ++coverage[field.offset + i];
        // Every byte outside the uncovered ranges belongs to exactly one record, so records
        // neither overlap nor leave gaps in the covered part.
        for (int byte = 0; byte < int(shape.payloadSize); ++byte)
        {
            bool outside = false;
            for (const auto& [first, last] : shape.uncovered)
                outside = outside || (byte >= first && byte <= last);
            EXPECT_EQ(coverage[byte], outside ? 0 : 1) << shape.name << " byte " << byte;
        }
    }
}

TEST(MarskFieldTables, SampleRecordsMatchTheWireLayout)
{
    struct Sample
    {
        std::span<const VRN::FieldDescriptor> table;
        VRN::FieldDescriptor expected;
    };
    // Samples spread over each table, giving path, wire offset, size and type name.
    const Sample samples[] = {
        {kSettingsTable, {"gen/out_volumes/0", 0, 2, "int16_t"}},
        {kSettingsTable, {"gen/in_volumes/4", 23, 2, "int16_t"}},
        {kSettingsTable, {"gen/master_slider_map", 38, 1, "uint8_t"}},
        {kSettingsTable, {"dsp/ducker/5", 56, 1, "int8_t"}},
        {kSettingsTable, {"dsp/mixA_maximizer", 58, 1, "int8_t"}},
        {kSettingsTable, {"ex/buffer_size", 61, 2, "uint16_t"}},
        {kSettingsTable, {"ex/loopback_mutes/1", 69, 1, "int8_t"}},
        {kMixerTable, {"MIXA_out78_fader", 28, 2, "int16_t"}},
        {kMixerTable, {"mixer_mapping/7", 38, 1, "int8_t"}},
        {kMixerTable, {"MIXB_out78_fader", 39, 2, "int16_t"}},
        {kMixerTable, {"faders_unlinked/6", 63, 1, "int8_t"}},
        {kMixerTable, {"in12_mapping", 67, 1, "uint8_t"}},
        {kDspTable, {"eqtweak/0/eq/0/enable", 0, 1, "uint8_t"}},
        {kDspTable, {"eqtweak/1/eq/2/freq_hz", 52, 2, "uint16_t"}},
        {kDspTable, {"eqtweak/1/gain", 66, 2, "int16_t"}},
        {kDspTable, {"etweak/0/thrdb/1", 72, 2, "int16_t"}},
        {kDspTable, {"etweak/1/peak_release_ms", 98, 2, "uint16_t"}},
        {kDspTable, {"ctweak/0/ratio", 128, 2, "int16_t"}},
        {kDspTable, {"ctweak/1/makeupdb", 146, 2, "int16_t"}},
        {kDspTable, {"mixA_mtweak/thrdb", 157, 2, "int16_t"}},
        {kDspTable, {"mixB_mtweak/lookahead_enable", 169, 1, "int8_t"}},
        {kDspTable, {"mixB_mtweak/peak_attack_us", 178, 2, "uint16_t"}},
        {kDspTable, {"dtweak/0/key_mapping", 182, 1, "uint8_t"}},
        {kDspTable, {"dtweak/5/release_ms", 234, 2, "uint16_t"}},
    };
    for (const auto& sample : samples)
    {
        // findField looks a record up by its path and returns null when none matches.
        const auto* field = VRN::findField(sample.table, sample.expected.path);
        ASSERT_NE(field, nullptr) << sample.expected.path;
        EXPECT_EQ(field->offset, sample.expected.offset) << sample.expected.path;
        EXPECT_EQ(field->size, sample.expected.size) << sample.expected.path;
        EXPECT_EQ(field->type, sample.expected.type) << sample.expected.path;
    }
    // requireField returns the record itself; ctweak/0/thrdb at 130 sits right after the two-byte
    // ctweak/0/ratio at 128.
    EXPECT_EQ(VRN::requireField(kDspTable, "ctweak/0/thrdb").offset, 130);
    EXPECT_EQ(VRN::findField(kDspTable, ""), nullptr); // the empty records are not found
}

TEST(MarskFieldTables, MergeIgnoresTheEmptyTailAndUncoveredBytes)
{
    DspMessage current, previous, pending;
    // The only change in pending: compressor 0's threshold set to -30 dB.
    dsp::ctweak_thrdb(0).set(pending.payload, -30.0);
    pending.payload.unused_100[5] = 0x77; // never merged
    current.payload.unused_100[5] = 0x11;
    // Bytes inside table records come from the merge, but the unused bytes from offset 100 keep
    // current's 0x11 although pending holds 0x77 there.
    VRN::mergeFields(current, previous, pending);
    EXPECT_DOUBLE_EQ(dsp::ctweak_thrdb(0).get(current.payload), -30.0);
    EXPECT_EQ(current.payload.unused_100[5], 0x11);

    // the table cut before its empty records merges the same way
    DspMessage cutCurrent, cutPrevious, cutPending = pending;
    cutCurrent.payload.unused_100[5] = 0x11;
    // The raw-pointer overload gets the first 118 records, exactly the non-empty ones, and the
    // payload size; its result must equal the full-table merge over all 256 bytes.
    VRN::mergeFields(std::span<const VRN::FieldDescriptor>(kDspTable.data(), 118), cutCurrent.data(),
                     cutPrevious.data(), cutPending.data(), cutCurrent.getSize());
    EXPECT_EQ(std::memcmp(cutCurrent.data(), current.data(), 256), 0);
}

// ---- handles find the same bytes as the table records of the same path ----

template <typename Handle>
std::uint16_t offsetOf(const Handle& handle)
{
    // Handles with a field member report its offset; all others must have a red member, whose
    // offset is used instead.
    if constexpr (requires { handle.field.offset; })
        return handle.field.offset;
    else
        return handle.red.offset;
}

TEST(MarskAccessors, IndexedHandlesAddressTheirTableRecords)
{
    struct Check
    {
        std::span<const VRN::FieldDescriptor> table;
        std::string path;
        std::uint16_t handleOffset;
    };
    std::vector<Check> checks;
    // Collects the table, the path and the handle's offset; all lookups happen afterwards in one
    // loop.
    auto add = [&](std::span<const VRN::FieldDescriptor> table, std::string path, std::uint16_t offset) {
        checks.push_back({table, std::move(path), offset});
    };
    // Loop bounds are the family sizes: 5 outputs, 7 inputs, 8 mixer mappings, 2 inputs with 4 EQ
    // bands each and 6 duckers; the next test shows that one past each bound throws.
    for (int i = 0; i < 5; ++i)
    {
        add(kSettingsTable, indexed("gen/out_volumes", i), offsetOf(settings::gen_out_volumes(i)));
        add(kSettingsTable, indexed("gen/out_mutes", i), offsetOf(settings::gen_out_mutes(i)));
    }
    for (int i = 0; i < 7; ++i)
    {
        add(kSettingsTable, indexed("gen/in_volumes", i), offsetOf(settings::gen_in_volumes(i)));
        add(kSettingsTable, indexed("gen/in_mutes", i), offsetOf(settings::gen_in_mutes(i)));
        add(kMixerTable, indexed("MIXA_faders", i), offsetOf(mixer::MIXA_faders(i)));
        add(kMixerTable, indexed("MIXB_faders", i), offsetOf(mixer::MIXB_faders(i)));
        add(kMixerTable, indexed("MIXA_mutes", i), offsetOf(mixer::MIXA_mutes(i)));
        add(kMixerTable, indexed("MIXB_mutes", i), offsetOf(mixer::MIXB_mutes(i)));
        add(kMixerTable, indexed("faders_unlinked", i), offsetOf(mixer::faders_unlinked(i)));
    }
    for (int i = 0; i < 8; ++i)
        add(kMixerTable, indexed("mixer_mapping", i), offsetOf(mixer::mixer_mapping(i)));
    for (int i = 0; i < 2; ++i)
    {
        add(kSettingsTable, indexed("gen/phantom_power", i), offsetOf(settings::gen_phantom_power(i)));
        add(kSettingsTable, indexed("dsp/in_filters", i), offsetOf(settings::dsp_in_filters(i)));
        add(kSettingsTable, indexed("dsp/in_invert", i), offsetOf(settings::dsp_in_invert(i)));
        add(kSettingsTable, indexed("dsp/in_expander", i), offsetOf(settings::dsp_in_expander(i)));
        add(kSettingsTable, indexed("dsp/in_compressor", i), offsetOf(settings::dsp_in_compressor(i)));
        add(kSettingsTable, indexed("dsp/in_equalizer", i), offsetOf(settings::dsp_in_equalizer(i)));
        add(kSettingsTable, indexed("ex/loopback_volumes", i), offsetOf(settings::ex_loopback_volumes(i)));
        const std::string eq = indexed("eqtweak", i);
        for (int band = 0; band < 4; ++band)
        {
            const std::string stem = indexed(eq + "/eq", band);
            add(kDspTable, stem + "/enable", offsetOf(dsp::eqtweak_eq_enable(i, band)));
            add(kDspTable, stem + "/type", offsetOf(dsp::eqtweak_eq_type(i, band)));
            add(kDspTable, stem + "/freq_hz", offsetOf(dsp::eqtweak_eq_freq_hz(i, band)));
            add(kDspTable, stem + "/gain_db", offsetOf(dsp::eqtweak_eq_gain_db(i, band)));
            add(kDspTable, stem + "/Q", offsetOf(dsp::eqtweak_eq_Q(i, band)));
        }
        add(kDspTable, eq + "/gain", offsetOf(dsp::eqtweak_gain(i)));
        const std::string ex = indexed("etweak", i);
        // The expander handles reach only the first entry of the ratio and thrdb arrays, so they
        // are checked against the /0 records.
        add(kDspTable, ex + "/ratio/0", offsetOf(dsp::etweak_ratio(i)));
        add(kDspTable, ex + "/thrdb/0", offsetOf(dsp::etweak_thrdb(i)));
        add(kDspTable, ex + "/max_attenuation_db", offsetOf(dsp::etweak_max_attenuation_db(i)));
        add(kDspTable, ex + "/attack_ms", offsetOf(dsp::etweak_attack_ms(i)));
        add(kDspTable, ex + "/release_ms", offsetOf(dsp::etweak_release_ms(i)));
        const std::string comp = indexed("ctweak", i);
        add(kDspTable, comp + "/ratio", offsetOf(dsp::ctweak_ratio(i)));
        add(kDspTable, comp + "/thrdb", offsetOf(dsp::ctweak_thrdb(i)));
        add(kDspTable, comp + "/makeupdb", offsetOf(dsp::ctweak_makeupdb(i)));
        add(kDspTable, comp + "/attack_ms", offsetOf(dsp::ctweak_attack_ms(i)));
        add(kDspTable, comp + "/release_ms", offsetOf(dsp::ctweak_release_ms(i)));
    }
    for (int i = 0; i < 6; ++i)
    {
        add(kSettingsTable, indexed("dsp/ducker", i), offsetOf(settings::dsp_ducker(i)));
        const std::string d = indexed("dtweak", i);
        add(kDspTable, d + "/key_mapping", offsetOf(dsp::dtweak_key_mapping(i)));
        add(kDspTable, d + "/thrdb", offsetOf(dsp::dtweak_thrdb(i)));
        add(kDspTable, d + "/max_attenuation_db", offsetOf(dsp::dtweak_max_attenuation_db(i)));
        add(kDspTable, d + "/attack_ms", offsetOf(dsp::dtweak_attack_ms(i)));
        add(kDspTable, d + "/release_ms", offsetOf(dsp::dtweak_release_ms(i)));
    }
    add(kSettingsTable, "gen/master_slider_map", offsetOf(settings::gen_master_slider_map));
    add(kSettingsTable, "dsp/mixA_maximizer", offsetOf(settings::dsp_maximizer(Mix::A)));
    add(kSettingsTable, "dsp/mixB_maximizer", offsetOf(settings::dsp_maximizer(Mix::B)));
    add(kSettingsTable, "ex/led_brightness", offsetOf(settings::ex_led_brightness));
    // The buffer-size handle carries its offset itself rather than in a field member, so offsetOf
    // is not used.
    add(kSettingsTable, "ex/buffer_size", settings::ex_buffer_size.offset);
    add(kMixerTable, "MIXA_out78_fader", offsetOf(mixer::MIXA_out78_fader));
    add(kMixerTable, "MIXB_out78_fader", offsetOf(mixer::MIXB_out78_fader));
    add(kMixerTable, "MIXA_out78_mute", offsetOf(mixer::MIXA_out78_mute));
    add(kMixerTable, "MIXB_out78_mute", offsetOf(mixer::MIXB_out78_mute));
    add(kMixerTable, "out78_faders_unlinked", offsetOf(mixer::out78_faders_unlinked));
    add(kMixerTable, "in12_stereolink_enabled", offsetOf(mixer::in12_stereolink_enabled));
    add(kMixerTable, "in12_monomix_enabled", offsetOf(mixer::in12_monomix_enabled));
    add(kMixerTable, "in12_mapping", offsetOf(mixer::in12_mapping));
    add(kDspTable, "mixA_mtweak/thrdb", offsetOf(dsp::mtweak_thrdb(Mix::A)));
    add(kDspTable, "mixB_mtweak/thrdb", offsetOf(dsp::mtweak_thrdb(Mix::B)));
    add(kDspTable, "mixA_mtweak/targetdb", offsetOf(dsp::mtweak_targetdb(Mix::A)));
    add(kDspTable, "mixB_mtweak/targetdb", offsetOf(dsp::mtweak_targetdb(Mix::B)));

    for (const auto& check : checks)
    {
        const auto* field = VRN::findField(check.table, check.path);
        ASSERT_NE(field, nullptr) << check.path;
        // Each handle's offset must equal that of the table record with the same path.
        EXPECT_EQ(check.handleOffset, field->offset) << check.path;
    }
}

TEST(MarskAccessors, IndexesOutsideAFamilyAreRejected)
{
    // Each call uses an index just outside its family: 5 of 5 volumes, -1, 8 of 8 mappings, band 4
    // of 4, ducker 6 of 6 and loopback 3, while the levels test reads loopbacks 0 to 2.
    EXPECT_THROW(settings::gen_out_volumes(5), std::out_of_range);
    EXPECT_THROW(mixer::MIXA_faders(-1), std::out_of_range);
    EXPECT_THROW(mixer::mixer_mapping(8), std::out_of_range);
    EXPECT_THROW(dsp::eqtweak_eq_gain_db(0, 4), std::out_of_range);
    EXPECT_THROW(dsp::dtweak_thrdb(6), std::out_of_range);
    EXPECT_THROW(levels::loopback_level(3, 0), std::out_of_range);
}

// ---- the three flag kinds ----

TEST(MarskFlags, SignedUnsignedAndLinkedReadings)
{
    struct Case
    {
        std::uint8_t byte;
        bool signedFlag;
        bool unsignedFlag;
        bool linked;
    };
    // The same bytes as the encoding tests, now through real payload fields: out_mutes and
    // aux_connected use the signed reading, the EQ enable byte the unsigned one and
    // faders_unlinked the inverted linked one.
    const Case cases[] = {{0x00, false, false, true}, {0x01, true, true, false},  {0x02, true, true, false},
                          {0x7F, true, true, false},  {0x80, false, true, false}, {0xFF, false, true, false}};
    for (const auto& c : cases)
    {
        // Fresh zeroed payloads for every case, so only the one written byte is non-zero.
        iface_settings_t s{};
        iface_mixer_t m{};
        iface_dsp_tweaking_t d{};
        iface_status_t t{};
        s.gen.out_mutes[0] = static_cast<std::int8_t>(c.byte);
        m.faders_unlinked[3] = static_cast<std::int8_t>(c.byte);
        // enable is an unsigned byte, so it takes the value without a cast.
        d.eqtweak[1].eq[2].enable = c.byte;
        t.aux_connected = static_cast<std::int8_t>(c.byte);
        EXPECT_EQ(settings::gen_out_mutes(0).get(s), c.signedFlag) << int(c.byte);
        EXPECT_EQ(status::aux_connected.get(t), c.signedFlag) << int(c.byte);
        EXPECT_EQ(dsp::eqtweak_eq_enable(1, 2).get(d), c.unsignedFlag) << int(c.byte);
        EXPECT_EQ(mixer::faders_unlinked(3).get(m), c.linked) << int(c.byte);
    }
}

TEST(MarskFlags, SettersStoreOneOrZeroAndTheInverseForLinks)
{
    iface_mixer_t m{};
    // Setting linked to false stores 1 in the unlinked byte, and true stores 0.
    mixer::faders_unlinked(3).set(m, false);
    EXPECT_EQ(m.faders_unlinked[3], 1);
    mixer::faders_unlinked(3).set(m, true);
    EXPECT_EQ(m.faders_unlinked[3], 0);
    mixer::out78_faders_unlinked.set(m, false);
    EXPECT_EQ(m.out78_faders_unlinked, 1);
    mixer::MIXB_mutes(6).set(m, true);
    EXPECT_EQ(m.MIXB_mutes[6], 1);
    iface_dsp_tweaking_t d{};
    // A prior 0xFF is replaced by exactly 1, not kept as some other non-zero value.
    d.eqtweak[0].eq[3].enable = 0xFF;
    dsp::eqtweak_eq_enable(0, 3).set(d, true);
    EXPECT_EQ(d.eqtweak[0].eq[3].enable, 1);
}

// ---- decibel words ----

TEST(MarskDecibels, FadersVolumesAndReductions)
{
    struct Case
    {
        const char* what;
        std::function<void(iface_mixer_t&, iface_settings_t&, iface_dsp_tweaking_t&)> write;
        std::function<std::int16_t(const iface_mixer_t&, const iface_settings_t&, const iface_dsp_tweaking_t&)> stored;
        std::int16_t expected;
    };
    // Counts are 1/256 units cut toward zero: -6.5 gives -1664, while 200 dB (51200) and -1e9 lie
    // beyond the word and are limited to 32767 and -32768. Expander reductions are stored without
    // their sign, 12 × 256 = 3072 for both -12 and 12, and -500 stores the limit 32767, while the
    // ducker keeps -3072. Ratio 4 gives 1024 and Q 0.707 gives 180.99, truncated to 180.
    const Case cases[] = {
        {"fader -6.5", [](auto& m, auto&, auto&) { mixer::MIXA_faders(0).set(m, -6.5); },
         [](auto& m, auto&, auto&) { return m.MIXA_faders[0]; }, -1664},
        {"fader 0.001", [](auto& m, auto&, auto&) { mixer::MIXA_faders(0).set(m, 0.001); },
         [](auto& m, auto&, auto&) { return m.MIXA_faders[0]; }, 0},
        {"fader 200 (beyond the word)", [](auto& m, auto&, auto&) { mixer::MIXB_out78_fader.set(m, 200.0); },
         [](auto& m, auto&, auto&) { return m.MIXB_out78_fader; }, 32767},
        {"fader -1e9", [](auto& m, auto&, auto&) { mixer::MIXB_faders(6).set(m, -1e9); },
         [](auto& m, auto&, auto&) { return m.MIXB_faders[6]; }, -32768},
        {"loopback volume -12.25", [](auto&, auto& s, auto&) { settings::ex_loopback_volumes(1).set(s, -12.25); },
         [](auto&, auto& s, auto&) { return s.ex.loopback_volumes[1]; }, -3136},
        {"headphone 2 volume -0.5", [](auto&, auto& s, auto&) { settings::gen_out_volumes(3).set(s, -0.5); },
         [](auto&, auto& s, auto&) { return s.gen.out_volumes[3]; }, -128},
        {"expander reduction -12", [](auto&, auto&, auto& d) { dsp::etweak_max_attenuation_db(1).set(d, -12.0); },
         [](auto&, auto&, auto& d) { return d.etweak[1].max_attenuation_db; }, 3072},
        {"expander reduction 12", [](auto&, auto&, auto& d) { dsp::etweak_max_attenuation_db(0).set(d, 12.0); },
         [](auto&, auto&, auto& d) { return d.etweak[0].max_attenuation_db; }, 3072},
        {"expander reduction -500", [](auto&, auto&, auto& d) { dsp::etweak_max_attenuation_db(0).set(d, -500.0); },
         [](auto&, auto&, auto& d) { return d.etweak[0].max_attenuation_db; }, 32767},
        {"ducker reduction keeps its sign",
         [](auto&, auto&, auto& d) { dsp::dtweak_max_attenuation_db(3).set(d, -12.0); },
         [](auto&, auto&, auto& d) { return d.dtweak[3].max_attenuation_db; }, -3072},
        {"compressor ratio 4", [](auto&, auto&, auto& d) { dsp::ctweak_ratio(1).set(d, 4.0); },
         [](auto&, auto&, auto& d) { return d.ctweak[1].ratio; }, 1024},
        {"filter Q 0.707", [](auto&, auto&, auto& d) { dsp::eqtweak_eq_Q(1, 3).set(d, 0.707); },
         [](auto&, auto&, auto& d) { return d.eqtweak[1].eq[3].Q; }, 180},
    };
    for (const auto& c : cases)
    {
        iface_mixer_t m{};
        iface_settings_t s{};
        iface_dsp_tweaking_t d{};
        // Each case writes into fresh zeroed payloads and reads the raw word back through the
        // struct member.
        c.write(m, s, d);
        EXPECT_EQ(c.stored(m, s, d), c.expected) << c.what;
    }
}

TEST(MarskDecibels, NonFiniteValuesChangeNothing)
{
    // Each setter below gets NaN or an infinity; changedBytes must then find no byte different
    // from the copy taken before.
    auto d = patterned<iface_dsp_tweaking_t>();
    const auto before = d;
    dsp::ctweak_thrdb(0).set(d, std::numeric_limits<double>::quiet_NaN());
    dsp::etweak_max_attenuation_db(1).set(d, -std::numeric_limits<double>::infinity());
    dsp::dtweak_thrdb(2).set(d, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(changedBytes(before, d).empty());
}

TEST(MarskAccessors, SettersWriteOnlyTheirField)
{
    auto d = patterned<iface_dsp_tweaking_t>();
    const auto before = d;
    // 4464 fits the uint16 frequency field unchanged.
    dsp::eqtweak_eq_freq_hz(1, 2).set(d, 4464);
    dsp::eqtweak_eq_type(1, 2).set(d, EqualizerFilterType::Notch);
    // onlyInsideFields checks that every changed byte lies inside one of the named records, so the
    // other fields of band 2 and their neighbours are untouched.
    EXPECT_TRUE(
        onlyInsideFields(changedBytes(before, d), kDspTable, {"eqtweak/1/eq/2/freq_hz", "eqtweak/1/eq/2/type"}));
    EXPECT_EQ(dsp::eqtweak_eq_freq_hz(1, 2).get(d), 4464);
    EXPECT_EQ(dsp::eqtweak_eq_type(1, 2).get(d), EqualizerFilterType::Notch);

    auto m = patterned<iface_mixer_t>();
    const auto mixerBefore = m;
    mixer::mixer_mapping(5).set(m, MixerSource::Playback78);
    EXPECT_TRUE(onlyInsideFields(changedBytes(mixerBefore, m), kMixerTable, {"mixer_mapping/5"}));
    // Playback78 is stored as its enumeration value 10.
    EXPECT_EQ(m.mixer_mapping[5], 10);
}

TEST(MarskAccessors, SignedEnumerationsReadNegativeBytes)
{
    iface_mixer_t m{};
    // mixer_mapping holds a signed byte and in12_mapping an unsigned one, yet both read 0xFF as
    // -1, so the enumeration getters take the byte as signed.
    m.mixer_mapping[0] = -1;
    m.in12_mapping = 0xFF;
    EXPECT_EQ(static_cast<int>(mixer::mixer_mapping(0).get(m)), -1);
    EXPECT_EQ(static_cast<int>(mixer::in12_mapping.get(m)), -1);
    mixer::in12_mapping.set(m, Input12Source::MixB);
    // Input12Source::MixB is stored as 5.
    EXPECT_EQ(m.in12_mapping, 5);
}

TEST(MarskEnumerations, FixedValues)
{
    // The values are pinned one by one and are not ordered by meaning: LED brightness Medium is 0,
    // Low 1 and High 2.
    EXPECT_EQ(int(MasterSliderMap::Headphone2), 4);
    EXPECT_EQ(int(LEDBrightness::Low), 1);
    EXPECT_EQ(int(LEDBrightness::Medium), 0);
    EXPECT_EQ(int(LEDBrightness::High), 2);
    EXPECT_EQ(int(MixerSource::Input12), 4);
    EXPECT_EQ(int(MixerSource::Playback78), 10);
    EXPECT_EQ(int(EqualizerFilterType::HighPass), 3);
    EXPECT_EQ(int(EqualizerFilterType::Notch), 5);
    EXPECT_EQ(int(DuckerKeyMask::AuxIn), 0x0C);
    EXPECT_EQ(int(DuckerKeyMask::MobileIn), 0x30);
    EXPECT_EQ(int(AutoSetupStatus::NoSignal), 241);
    EXPECT_EQ(int(Input12Source::Loopback3), 7);
}

// ---- status, version, levels ----

TEST(MarskStatus, BytesAndTheirMeaning)
{
    iface_status_t t{};
    // Raw offsets: byte 6 holds the mobile status, bytes 13 and 14 the calibration status of
    // inputs 0 and 1, and 241 is AutoSetupStatus::NoSignal.
    varnel::testing::setByteAt(t, 6, 1);
    varnel::testing::setByteAt(t, 13, 241);
    varnel::testing::setByteAt(t, 14, 1);
    EXPECT_EQ(status::mobile_status.get(t), MobileStatus::Connected);
    EXPECT_EQ(status::in_calibration_status(0).get(t), AutoSetupStatus::NoSignal);
    EXPECT_EQ(status::in_calibration_status(1).get(t), AutoSetupStatus::GainCalibrated);

    iface_version_t v{};
    // The firmware version's major, minor and patch sit at offsets 49, 50 and 51.
    varnel::testing::setByteAt(v, 49, 2);
    varnel::testing::setByteAt(v, 50, 2);
    varnel::testing::setByteAt(v, 51, 4);
    EXPECT_EQ(version::fw_major.get(v), 2);
    EXPECT_EQ(version::fw_minor.get(v), 2);
    EXPECT_EQ(version::fw_patch.get(v), 4);
}

TEST(MarskLevels, ReadingsComeFromTheirOffsets)
{
    // Level readings are two-byte words at even offsets from 12 to 146; only some members of each
    // family are sampled.
    const std::pair<std::size_t, VRN::DbField<iface_levels_t>> readings[] = {
        {12, levels::speakers_level(0)},
        {14, levels::speakers_level(1)},
        {16, levels::hp_level(0, 0)},
        {18, levels::hp_level(0, 1)},
        {24, levels::hp_level(1, 0)},
        {26, levels::hp_level(1, 1)},
        {28, levels::mobile_out_level(0)},
        {30, levels::mobile_out_level(1)},
        {32, levels::in_expander_in_level(0)},
        {34, levels::in_expander_gain(0)},
        {36, levels::in_expander_in_level(1)},
        {38, levels::in_expander_gain(1)},
        {40, levels::in_compressor_in_level(0)},
        {42, levels::in_compressor_gain(0)},
        {44, levels::in_compressor_in_level(1)},
        {46, levels::in_compressor_gain(1)},
        {48, levels::ducker_in_level(0)},
        {50, levels::ducker_gain(0)},
        {52, levels::ducker_in_level(1)},
        {54, levels::ducker_gain(1)},
        {56, levels::ducker_in_level(2)},
        {58, levels::ducker_gain(2)},
        {68, levels::ducker_in_level(5)},
        {70, levels::ducker_gain(5)},
        {72, levels::maximizer_in_level(Mix::A)},
        {74, levels::maximizer_gain(Mix::A)},
        {76, levels::maximizer_in_level(Mix::B)},
        {78, levels::maximizer_gain(Mix::B)},
        {80, levels::in_equalizer_in_level(0)},
        {82, levels::in_equalizer_out_level(0)},
        {84, levels::in_equalizer_in_level(1)},
        {86, levels::in_equalizer_out_level(1)},
        {88, levels::in_level(0)},
        {90, levels::in_level(1)},
        {92, levels::aux_level(0)},
        {94, levels::aux_level(1)},
        {96, levels::mobile_in_level(0)},
        {98, levels::mobile_in_level(1)},
        {100, levels::loopback_level(0, 0)},
        {102, levels::loopback_level(0, 1)},
        {112, levels::play_level(0, 0)},
        {114, levels::play_level(0, 1)},
        {116, levels::play_level(1, 0)},
        {122, levels::play_level(2, 1)},
        {124, levels::play_level(3, 0)},
        {126, levels::play_level(3, 1)},
        {140, levels::loopback_level(1, 0)},
        {142, levels::loopback_level(1, 1)},
        {144, levels::loopback_level(2, 0)},
        {146, levels::loopback_level(2, 1)},
    };
    for (const auto& [offset, reading] : readings)
    {
        iface_levels_t l{};
        // -20000 / 256 is exactly -78.125, so EXPECT_DOUBLE_EQ can compare it directly.
        varnel::testing::setInt16At(l, offset, -20000);
        EXPECT_DOUBLE_EQ(reading.get(l), -78.125) << offset; // not limited by the device layer
    }
}

TEST(MarskLevels, ClipCountersCompareAllFourBytes)
{
    iface_levels_t previous{}, current{};
    // Two equal zeroed payloads report no change.
    EXPECT_FALSE(levels::in_clip_count(0).isChanged(current, previous));
    varnel::testing::setByteAt(current, 135, 1); // top byte of input 1's counter
    // in_clip_count(0) spans bytes 132 to 135, so a change in its last byte alone must count.
    EXPECT_TRUE(levels::in_clip_count(0).isChanged(current, previous));
    EXPECT_FALSE(levels::in_clip_count(1).isChanged(current, previous));
    // Byte 136 starts in_clip_count(1), which changes while a change at 135 left it alone.
    varnel::testing::setByteAt(current, 136, 1);
    EXPECT_TRUE(levels::in_clip_count(1).isChanged(current, previous));
}

// ---- DSP command ----

TEST(MarskDspEvent, CalibrationCommandsOfBothInputsTravelTogether)
{
    DspEventMessage event;
    EXPECT_TRUE(event.isEmpty());
    // Input 0's command goes to payload byte 0 and input 1's to byte 1, with Gain stored as 1 and
    // NoiseLevel as 2.
    setCalibrationCommand(event.payload, 0, CalibrationCommand::Gain);
    setCalibrationCommand(event.payload, 1, CalibrationCommand::NoiseLevel);
    EXPECT_EQ(event.data()[0], 1);
    EXPECT_EQ(event.data()[1], 2);
    setCalibrationCommand(event.payload, 0, CalibrationCommand::NoiseLevel); // the later command wins
    EXPECT_EQ(event.data()[0], 2);
    EXPECT_FALSE(event.isEmpty());
    // Only inputs 0 and 1 exist, so index 2 throws.
    EXPECT_THROW(setCalibrationCommand(event.payload, 2, CalibrationCommand::Gain), std::out_of_range);
}

// ---- buffer size ----

TEST(MarskBufferSize, SetterAcceptsOnlyExactValidSizes)
{
    // 65792 is 65536 + 256 and 131072 + 512 ends in 512's low 16 bits; since buffer_size is a
    // 16-bit field, both must be refused before narrowing.
    const std::pair<std::int64_t, bool> cases[] = {{256, true}, {64, true},   {2048, true},   {96, false},
                                                   {48, false}, {300, false}, {65792, false}, {131072 + 512, false},
                                                   {-1, false}};
    for (const auto& [frames, accepted] : cases)
    {
        std::uint32_t pendingBufferSize = 128;
        iface_settings_t pendingSettings{};
        pendingSettings.ex.buffer_size = 128;
        // A refused size leaves both the pending count and the settings word at their earlier 128,
        // while an accepted one updates both.
        EXPECT_EQ(setPendingBufferSize(pendingBufferSize, pendingSettings, frames), accepted) << frames;
        const std::uint32_t expected = accepted ? static_cast<std::uint32_t>(frames) : 128u;
        EXPECT_EQ(pendingBufferSize, expected) << frames;
        // Unary plus promotes the 16-bit field to int, so the comparison and the failure output
        // show a number.
        EXPECT_EQ(+pendingSettings.ex.buffer_size, expected) << frames;
    }
}

} // namespace
} // namespace marsk_api_v1_test
