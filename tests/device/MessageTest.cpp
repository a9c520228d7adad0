/*
 * Exercises the packed-struct message wrapper and the field-table merge. A message wraps a packed
 * payload and a meta type whose traits give its id, access and API version, and the tests check
 * size, emptiness, clearing and address. The merge takes three copies: current as reported by the
 * device, previous as last seen, and pending as edited. It copies into current each table field
 * whose pending bytes differ from previous, so untouched fields and bytes outside the table keep
 * the device's values.
 */
#include "device/Message.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace
{
#pragma pack(push, 1)
// Packing puts the fields at offsets 0, 1, 3 and 4, matching the table; without it the compiler
// could insert padding before gain and colour.
struct block_t
{
    std::uint8_t flag;
    std::int16_t gain;
    std::uint8_t gap; // not in the table: never merged
    std::uint32_t colour;
};
#pragma pack(pop)

struct block_meta
{
    static constexpr VRN::MessageTraits traits{0, true, true, 1};
    // The two empty trailing records must change nothing, as TrailingEmptyRecordsChangeNothing
    // checks.
    static constexpr std::array<VRN::FieldDescriptor, 5> fields{{
        {"flag", 0, 1, "uint8_t"},
        {"gain", 1, 2, "int16_t"},
        {"colour", 4, 4, "uint32_t"},
        {"", 0, 0, ""},
        {"", 0, 0, ""},
    }};
};

#pragma pack(push, 1)
struct trigger_t
{
    std::uint16_t command;
    // 2 + 62 = 64 bytes, the size getSize must report.
    std::uint8_t rest[62];
};
#pragma pack(pop)

struct trigger_meta
{
    // Id 4, not readable, writable, API version 1; the test expects address 0x0104, whose low byte
    // is the id.
    static constexpr VRN::MessageTraits traits{4, false, true, 1};
};

struct version_meta
{
    static constexpr VRN::MessageTraits traits{10, true, false, 1};
};

using Block = VRN::PackedStructMessage<block_t, block_meta>;
using Trigger = VRN::PackedStructMessage<trigger_t, trigger_meta>;

TEST(Message, FreshMessageIsZeroAndReportsItsTraits)
{
    Trigger t;
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(t.getSize(), 64);
    EXPECT_EQ(t.getId(), 4);
    EXPECT_FALSE(t.isReadable());
    EXPECT_TRUE(t.isWritable());
    EXPECT_EQ(t.getAddress(), 0x0104);
    EXPECT_EQ(static_cast<const void*>(t.data()), static_cast<const void*>(&t.payload));
}

TEST(Message, AnyNonZeroByteMakesItNonEmptyAndClearEmptiesIt)
{
    for (std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{63}})
    {
        Trigger t;
        t.data()[at] = 0x80;
        EXPECT_FALSE(t.isEmpty()) << at;
        t.clear();
        EXPECT_TRUE(t.isEmpty()) << at;
    }
}

TEST(Message, ApiMessageAndVersionMessageShareIdButNotAddress)
{
    VRN::VarnelApiMessage api;
    // A 128-byte array payload with id 10 and API version 1 gives address 0x010A, while
    // VarnelApiMessage with the same id gives 0x000A.
    VRN::PackedStructMessage<std::array<std::uint8_t, 128>, version_meta> version;
    EXPECT_EQ(api.getId(), version.getId());
    EXPECT_EQ(api.getAddress(), 0x000A);
    EXPECT_EQ(version.getAddress(), 0x010A);
    EXPECT_EQ(api.getSize(), 64);
    EXPECT_FALSE(api.isWritable());
}

struct Copies
{
    Block current, previous, pending;
};

// Three identical copies of one device state: the baseline in which nothing has changed yet.
Copies copiesOf(const block_t& device)
{
    Copies c;
    c.current.payload = device;
    c.previous.payload = device;
    c.pending.payload = device;
    return c;
}

TEST(Message, MergeCopiesOnlyFieldsTheUserChanged)
{
    Copies c = copiesOf({1, 100, 7, 0x112233});
    c.pending->gain = 250; // user change
    c.current->flag = 0;   // device changed the flag meanwhile
    c.current->gap = 9;    // device-owned gap byte
    c.pending->gap = 42;   // not in the table: never merged

    // Only gain and the untabled gap differ between pending and previous, so only gain is copied
    // into current.
    VRN::mergeFields(c.current, c.previous, c.pending);

    EXPECT_EQ(int{c.current->gain}, 250);
    EXPECT_EQ(int{c.current->flag}, 0) << "the device's value wins where the user changed nothing";
    EXPECT_EQ(int{c.current->gap}, 9);
    EXPECT_EQ(std::uint32_t{c.current->colour}, 0x112233u);
}

TEST(Message, MergeSkipsFieldWhosePendingEqualsPrevious)
{
    // The pending colour equals previous, so current's newer device value must not be overwritten.
    Copies c = copiesOf({1, 100, 0, 0xABCDEF});
    c.current->colour = 0x000001; // reported by the device
    VRN::mergeFields(c.current, c.previous, c.pending);
    EXPECT_EQ(std::uint32_t{c.current->colour}, 0x000001u);
}

TEST(Message, TrailingEmptyRecordsChangeNothing)
{
    Copies withPadding = copiesOf({0, 0, 0, 0});
    withPadding.pending->flag = 1;
    withPadding.pending->colour = 0xFF;
    Copies cut = withPadding;

    VRN::mergeFields(withPadding.current, withPadding.previous, withPadding.pending);
    // Passing only the first three records over raw buffers must produce the same bytes as the
    // padded table.
    VRN::mergeFields(std::span(block_meta::fields).first(3), cut.current.data(), cut.previous.data(),
                     cut.pending.data(), cut.current.getSize());
    EXPECT_EQ(std::memcmp(withPadding.current.data(), cut.current.data(), sizeof(block_t)), 0);
}

TEST(Message, MergeIgnoresRecordsOutsideThePayload)
{
    // Offset 6 plus size 4 runs past the 8-byte buffer. The record is skipped whole, so not even
    // bytes 6 and 7 are copied.
    const std::array<VRN::FieldDescriptor, 1> broken{{{"beyond", 6, 4, "uint32_t"}}};
    std::array<std::uint8_t, 8> current{}, previous{}, pending{};
    pending.fill(0xFF);
    VRN::mergeFields(broken, current.data(), previous.data(), pending.data(), current.size());
    EXPECT_EQ(current, (std::array<std::uint8_t, 8>{}));
}

} // namespace
