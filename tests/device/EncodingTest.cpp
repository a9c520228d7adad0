/*
 * Pins down the device layer's low-level value encodings by checking the VRN helpers against
 * hand-worked numbers. Decibel values become signed 16-bit counts of 1/256 dB, cut toward zero,
 * optionally limited to a field's range before narrowing, and decode by dividing by 256. Flag
 * bytes have three readings, colours are three bytes in red, green, blue order, buffer sizes must
 * match a fixed list exactly, and multi-byte fields are little-endian at any offset. Each test
 * touches only its own local values and buffers, so the tests can run in any order.
 */
#include "device/Encoding.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

namespace
{

// ---- decibel words ----

struct DbCase
{
    // The value handed to countFromDb; each case is chosen so that dB times 256 is either exact or
    // shows which way the fraction is dropped.
    double dB;
    // The expected count: dB times 256 with the fraction cut off toward zero.
    std::int16_t count;
};

// GoogleTest finds this overload through argument lookup and uses it to print a failing parameter
// as "dB -> count" instead of raw bytes.
void PrintTo(const DbCase& c, std::ostream* os)
{
    *os << c.dB << " dB -> " << c.count;
}

class DbEncodingTest : public ::testing::TestWithParam<DbCase>
{
};

TEST_P(DbEncodingTest, EncodesByTruncationTowardZero)
{
    const auto [dB, count] = GetParam();
    // countFromDb returns an optional, which compares equal to a plain count only when it holds
    // that value.
    EXPECT_EQ(VRN::countFromDb(dB), count) << dB;
}

// Worked examples: 12.5 × 256 = 3200 exactly; -6.5 × 256 = -1664; -0.001 × 256 = -0.256, which
// truncates to 0 where flooring would give -1; 127.99609375 × 256 = 32767 and -128 × 256 = -32768
// are the two ends of the int16 range.
INSTANTIATE_TEST_SUITE_P(
    Values, DbEncodingTest,
    ::testing::Values(DbCase{0.0, 0}, DbCase{12.5, 3200}, DbCase{-6.5, -1664}, DbCase{10.3, 2636}, // 2636.8 truncated
                      DbCase{-12.25, -3136}, DbCase{0.001, 0}, DbCase{-0.001, 0}, // toward zero, not floor
                      DbCase{0.00390625, 1},                                      // exactly one count
                      DbCase{-0.5, -128}, DbCase{-10.3, -2636}, DbCase{127.99609375, 32767}, DbCase{-128.0, -32768}));

TEST(DbEncoding, DecodesCountOver256)
{
    // Decoding divides by 256, so 2636 gives 10.296875 rather than the 10.3 it came from, and
    // 21760 gives exactly 85.
    const std::array<std::pair<std::int16_t, double>, 6> cases{
        {{0, 0.0}, {-128, -0.5}, {2636, 10.296875}, {21760, 85.0}, {-32768, -128.0}, {32767, 127.99609375}}};
    for (const auto& [count, dB] : cases)
        EXPECT_DOUBLE_EQ(VRN::dbFromCount(count), dB) << count;
}

TEST(DbEncoding, EveryCountSurvivesARoundTrip)
{
    // The counter is an int because an int16 counter would wrap after 32767 and the loop would
    // never end; this way all 65536 counts are visited, and since each count over 256 is exact in
    // a double the round trip must give the count back.
    for (int count = std::numeric_limits<std::int16_t>::min(); count <= std::numeric_limits<std::int16_t>::max();
         ++count)
    {
        const auto back = VRN::countFromDb(VRN::dbFromCount(static_cast<std::int16_t>(count)));
        ASSERT_TRUE(back.has_value());
        ASSERT_EQ(*back, count);
    }
}

// One limited conversion: dB is converted under the limits [minCount, maxCount], and expected is
// the count after limiting.
struct LimitCase
{
    double dB;
    std::int16_t minCount;
    std::int16_t maxCount;
    std::int16_t expected;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.dB << " dB in [" << c.minCount << ", " << c.maxCount << "] -> " << c.expected;
}

class DbLimitTest : public ::testing::TestWithParam<LimitCase>
{
};

// Values far outside a field must land on the nearer limit, never wrap into the range.
TEST_P(DbLimitTest, LimitsBeforeNarrowing)
{
    // The three-argument countFromDb limits before narrowing to int16; for example 90 dB is 23040
    // counts, above 21760, and lands on 21760.
    const auto& c = GetParam();
    EXPECT_EQ(VRN::countFromDb(c.dB, c.minCount, c.maxCount), c.expected) << c.dB;
}

// 1e12, ±1e300 and the largest double have no int16 value at all and cannot be converted to any
// integer type, so these cases only pass if the limit is applied first; 2.0 dB in [-15360, 0] is
// 512 counts and lands on 0.
INSTANTIATE_TEST_SUITE_P(
    Limits, DbLimitTest,
    ::testing::Values(LimitCase{90.0, 0, 21760, 21760}, LimitCase{85.1, 0, 21760, 21760}, LimitCase{-3.0, 0, 21760, 0},
                      LimitCase{200.0, 0, 21760, 21760}, // 51200 would wrap to -14336
                      LimitCase{256.0, 0, 21760, 21760}, // 65536 would wrap to 0
                      LimitCase{-70.0, -15360, 0, -15360}, LimitCase{2.0, -15360, 0, 0},
                      LimitCase{-200.0, -15360, 0, -15360}, // -51200 would wrap to +14336
                      LimitCase{1e12, -15360, 0, 0}, LimitCase{-1e300, 0, 15360, 0},
                      LimitCase{1e300, -32768, 32767, 32767}, LimitCase{-1e300, -32768, 32767, -32768},
                      LimitCase{200.0, -32768, 32767, 32767}, LimitCase{-200.0, -32768, 32767, -32768},
                      LimitCase{std::numeric_limits<double>::max(), -32768, 32767, 32767}));

TEST(DbEncoding, NonFiniteValuesYieldNoCount)
{
    // NaN and both infinities give an empty optional even though a range is supplied, so a
    // non-finite value is never limited to an end of the range.
    for (double dB : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(VRN::countFromDb(dB, 0, 21760).has_value()) << dB;
}

// ---- flag bytes ----

struct FlagCase
{
    std::uint8_t byte;
    bool signedFlag;
    bool unsignedFlag;
    bool linked;
};

TEST(FlagEncoding, ThreeKindsReadTheSameByteDifferently)
{
    // The signed reading treats the byte as int8 and needs it positive, so 0x80 (-128) and 0xFF
    // (-1) read false; the unsigned reading is any non-zero byte; the linked reading is true only
    // for 0 because the byte stores "unlinked".
    const FlagCase cases[] = {
        {0x00, false, false, true}, {0x01, true, true, false},  {0x02, true, true, false},
        {0x7F, true, true, false},  {0x80, false, true, false}, {0xFF, false, true, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(VRN::readSignedFlag(c.byte), c.signedFlag) << int(c.byte);
        EXPECT_EQ(VRN::readUnsignedFlag(c.byte), c.unsignedFlag) << int(c.byte);
        EXPECT_EQ(VRN::readLinkedFromUnlinked(c.byte), c.linked) << int(c.byte);
    }
}

// The writers produce only 0 or 1, the unlinked byte is the inverse of the linked value, and the
// loop checks each writer against its reader.
TEST(FlagEncoding, WritesOneOrZero)
{
    EXPECT_EQ(VRN::flagByte(true), 1);
    EXPECT_EQ(VRN::flagByte(false), 0);
    EXPECT_EQ(VRN::unlinkedByteFromLinked(true), 0);
    EXPECT_EQ(VRN::unlinkedByteFromLinked(false), 1);
    for (bool v : {false, true})
    {
        EXPECT_EQ(VRN::readSignedFlag(VRN::flagByte(v)), v);
        EXPECT_EQ(VRN::readLinkedFromUnlinked(VRN::unlinkedByteFromLinked(v)), v);
    }
}

// ---- colours ----

TEST(ColourEncoding, StoresRedGreenBlueInThisOrder)
{
    struct Case
    {
        std::uint32_t colour;
        std::array<std::uint8_t, 3> bytes;
    };
    const Case cases[] = {{0x12AB34, {0x12, 0xAB, 0x34}},
                          {0xFF8000, {0xFF, 0x80, 0x00}},
                          {0x000000, {0, 0, 0}},
                          {0xFFFFFF, {0xFF, 0xFF, 0xFF}}};
    for (const auto& c : cases)
    {
        // Guard bytes of 0xEE on both sides catch a write of more than three bytes or one at the
        // wrong offset.
        std::array<std::uint8_t, 5> bytes{0xEE, 0, 0, 0, 0xEE};
        VRN::writeColour(bytes.data() + 1, c.colour);
        EXPECT_EQ(bytes[0], 0xEE);
        EXPECT_EQ(bytes[1], c.bytes[0]);
        EXPECT_EQ(bytes[2], c.bytes[1]);
        EXPECT_EQ(bytes[3], c.bytes[2]);
        EXPECT_EQ(bytes[4], 0xEE);
        EXPECT_EQ(VRN::readColour(bytes.data() + 1), c.colour);
    }
    // 16744448 is 0xFF8000 in decimal: 255 × 65536 + 128 × 256.
    EXPECT_EQ(VRN::readColour(std::array<std::uint8_t, 3>{0xFF, 0x80, 0x00}.data()), 16744448u);
}

TEST(ColourEncoding, IgnoresBitsAboveTwentyFour)
{
    // Only the low 24 bits are stored, so 0xAB123456 reads back as 0x123456.
    std::array<std::uint8_t, 3> bytes{};
    VRN::writeColour(bytes.data(), 0xAB123456u);
    EXPECT_EQ(VRN::readColour(bytes.data()), 0x123456u);
}

// ---- buffer sizes ----

TEST(BufferSizes, AcceptsOnlyTheExactListedSizes)
{
    // The seven powers of two from 32 to 2048 are the only accepted sizes.
    for (std::int64_t size : {32, 64, 128, 256, 512, 1024, 2048})
        EXPECT_TRUE(VRN::isValidBufferSize(size)) << size;
    // 65536 + 256, (1 << 32) + 256 and -65536 + 512 share their low 16 or 32 bits with a valid
    // size, so the check must look at the whole 64-bit value rather than a truncated one.
    for (std::int64_t size : {0LL, 1LL, 16LL, 48LL, 96LL, 100LL, 300LL, 4096LL, -256LL, 65536LL + 256, 65536LL + 32,
                              (1LL << 32) + 256, -65536LL + 512})
        EXPECT_FALSE(VRN::isValidBufferSize(size)) << size;
}

// ---- little-endian words ----

TEST(FieldBytes, WordsAreLittleEndianAtAnyOffset)
{
    std::array<std::uint8_t, 7> bytes{};
    // -1664 is 0xF980 as a 16-bit word, so its low byte 0x80 comes first; offset 1 is deliberately
    // unaligned.
    VRN::storeField<std::int16_t>(bytes.data() + 1, -1664);
    EXPECT_EQ(bytes[1], 0x80);
    EXPECT_EQ(bytes[2], 0xF9);
    // The 32-bit word fills bytes 3 to 6, lowest byte first.
    VRN::storeField<std::uint32_t>(bytes.data() + 3, 0x01020304u);
    EXPECT_EQ(bytes[3], 0x04);
    EXPECT_EQ(bytes[6], 0x01);
    EXPECT_EQ(VRN::loadField<std::int16_t>(bytes.data() + 1), -1664);
    EXPECT_EQ(VRN::loadField<std::uint32_t>(bytes.data() + 3), 0x01020304u);
}

} // namespace
