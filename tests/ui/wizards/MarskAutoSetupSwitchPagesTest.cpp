// The bytes the choice pages leave in the device: phantom power (page 0), low-cut (page 3),
// compressor (page 5) and expander (page 6), and nothing else.
#include "MarskAutoSetupTestSupport.h"

#include <map>
#include <set>

namespace varnel::testing::marskwizard
{
namespace
{
using Dsp = VRN::Marsk::APIv1::iface_dsp_tweaking_t;
using Settings = api::iface_settings_t;

// A field of a device message and the value the device must hold there.
struct Expected
{
    // One of the message addresses S or D, which are the keys of the before and allowed maps in
    // the test.
    std::uint16_t address;
    std::size_t offset;
    int size; // 1 or 2 bytes, little-endian, signed
    int value;
};

// The page the button is on, the caption clicked there, the page the wizard must land on, and
// every field the click may change.
struct Choice
{
    int page;
    const char* caption;
    int nextPage;
    std::vector<Expected> fields;
};

// Short names so that the rows of the choices table stay readable.
constexpr std::uint16_t S = settingsAddress;
constexpr std::uint16_t D = dspAddress;

// Decodes a signed little-endian value; any size other than 1 reads two bytes, so bytes 0x25 and
// 0xE1 give 0xE125, which as int16 is -7899.
int read(const std::vector<std::uint8_t>& bytes, std::size_t offset, int size)
{
    if (size == 1)
        return static_cast<std::int8_t>(bytes[offset]);
    return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// The gain measurement that follows switches the input's processing off and mutes it on arrival.
std::vector<Expected> withSoundTestArrival(std::vector<Expected> fields)
{
    for (const auto offset : {offsetof(Settings, gen.in_mutes), offsetof(Settings, dsp.in_expander),
                              offsetof(Settings, dsp.in_compressor), offsetof(Settings, dsp.in_equalizer)})
        fields.push_back({S, offset, 1, offset == offsetof(Settings, gen.in_mutes) ? 1 : 0});
    return fields;
}

class MarskAutoSetupSwitchPages : public MarskAutoSetupTest
{
public:
    // Settings unlike any the pages write, so that every written field shows.
    void presetOtherValues()
    {
        // The fixed values are set on the tree and one poll is run, so every choice starts from
        // the same settings before its page is opened.
        const std::pair<const char*, juce::var> values[] = {
            {"Main/Input1/PhantomPower", true},          {"Main/Input1/HighPassFilter", true},
            {"Main/Input1/Compressor/Active", true},     {"Main/Input1/Compressor/Attack", 50},
            {"Main/Input1/Compressor/Release", 100},     {"Main/Input1/Compressor/Ratio", 4.0},
            {"Main/Input1/Compressor/Threshold", -20.0}, {"Main/Input1/Compressor/Makeup", 1.0},
            {"Main/Input1/Expander/Active", true},       {"Main/Input1/Expander/Attack", 20},
            {"Main/Input1/Expander/Release", 300},       {"Main/Input1/Expander/Reduction", 10.0},
            {"Main/Input1/Expander/Ratio", 4},           {"Main/Input1/Expander/Threshold", -30.0},
        };
        for (const auto& [path, value] : values)
            page->leaf(path).getValue() = value;
        page->tick();
    }
};

TEST_F(MarskAutoSetupSwitchPages, EachChoiceWritesItsFieldsOfTheInputAndNothingElse)
{
    // Two-byte dB fields count 1/256 dB, as gainOnDevice reads gain: 20 * 256 is 20 dB. Expander
    // OFF skips page 7 and lands on the summary, page 8.
    const Choice choices[] = {
        {0, "Condenser microphone", 1, {{S, offsetof(Settings, gen.phantom_power), 1, 1}}},
        {0, "Dynamic microphone", 1, {{S, offsetof(Settings, gen.phantom_power), 1, 0}}},
        {0, "Line input", 1, {{S, offsetof(Settings, gen.phantom_power), 1, 0}}},
        {3, "Low-cut ON", 4, withSoundTestArrival({{S, offsetof(Settings, dsp.in_filters), 1, 1}})},
        {3, "Low-cut OFF", 4, withSoundTestArrival({{S, offsetof(Settings, dsp.in_filters), 1, 0}})},
        {5,
         "Compressor ON",
         6,
         {{S, offsetof(Settings, dsp.in_compressor), 1, 1},
          {D, offsetof(Dsp, ctweak[0].attack_ms), 2, 34},
          {D, offsetof(Dsp, ctweak[0].release_ms), 2, 400},
          {D, offsetof(Dsp, ctweak[0].ratio), 2, 572},
          {D, offsetof(Dsp, ctweak[0].thrdb), 2, -7899},
          {D, offsetof(Dsp, ctweak[0].makeupdb), 2, 1372}}},
        {5, "Compressor OFF", 6, {{S, offsetof(Settings, dsp.in_compressor), 1, 0}}},
        {6,
         "Expander ON",
         7,
         {{S, offsetof(Settings, dsp.in_expander), 1, 1},
          {D, offsetof(Dsp, etweak[0].attack_ms), 2, 10},
          {D, offsetof(Dsp, etweak[0].release_ms), 2, 202},
          {D, offsetof(Dsp, etweak[0].max_attenuation_db), 2, 20 * 256},
          {D, offsetof(Dsp, etweak[0].ratio[0]), 1, 2},
          {D, offsetof(Dsp, etweak[0].thrdb[0]), 2, -11244}}},
        {6, "Expander OFF", 8, {{S, offsetof(Settings, dsp.in_expander), 1, 0}}},
    };
    for (const auto& choice : choices)
    {
        SCOPED_TRACE(choice.caption);
        presetOtherValues();
        open(input1);
        frame().goTo(choice.page);
        // Both whole messages are copied before the click, so that every byte the click changes
        // can be found by comparison afterwards.
        const std::map<std::uint16_t, std::vector<std::uint8_t>> before{{S, page->memory(S)}, {D, page->memory(D)}};

        click(choice.caption);
        // One poll after the click, as the page's timer would run, so the device traffic of the
        // click and of the page it lands on is done before reading.
        page->tick();
        EXPECT_EQ(pageIndex(), choice.nextPage);

        // Byte offsets each field may change, per address: a two-byte field at offset 10 allows
        // bytes 10 and 11.
        std::map<std::uint16_t, std::set<std::size_t>> allowed;
        for (const auto& field : choice.fields)
        {
            EXPECT_EQ(read(page->memory(field.address), field.offset, field.size), field.value)
                << "message " << field.address << " offset " << field.offset;
            for (int i = 0; i < field.size; ++i)
                allowed[field.address].insert(field.offset + static_cast<std::size_t>(i));
        }
        // Only bytes that differ from before are checked against the allowed set, so a write that
        // repeats a byte's old value would go unseen; hence the preset values.
        for (const auto& [address, bytes] : before)
        {
            const auto after = page->memory(address);
            for (std::size_t i = 0; i < bytes.size(); ++i)
            {
                if (bytes[i] != after[i])
                {
                    EXPECT_TRUE(allowed[address].count(i)) << "message " << address << " byte " << i << " changed";
                }
            }
        }
        // The window is closed after each choice so that the next one opens a fresh wizard on its
        // preset values.
        page->windows.close();
    }
}

} // namespace
} // namespace varnel::testing::marskwizard
