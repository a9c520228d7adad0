#pragma once
// Typed accessors of single payload fields. A field handle names one field of one payload type
// by byte offset and knows its encoding; it reads the current copy of a block (get), writes the
// pending copy (set) and compares the current copy with the previous one (isChanged). The device
// classes forward their per-field operations to these handles; the handles never communicate.

#include "device/Encoding.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

// The handle of a member of a packed payload: `VRN_FIELD_AT(iface_settings_t, mic.gain)`.
#define VRN_FIELD_AT(Payload, member)                                                          \
    (::VRN::FieldRef<Payload, std::remove_cvref_t<decltype(std::declval<Payload&>().member)>>{ \
        static_cast<std::uint16_t>(offsetof(Payload, member))})

namespace VRN
{

template <typename Payload>
const std::uint8_t* payloadBytes(const Payload& payload)
{
    return reinterpret_cast<const std::uint8_t*>(&payload);
}

template <typename Payload>
std::uint8_t* payloadBytes(Payload& payload)
{
    return reinterpret_cast<std::uint8_t*>(&payload);
}

// Index into a fixed-size family of fields (channels, bands, ...); out of range is a caller bug.
constexpr int checkedFieldIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw std::out_of_range("payload field index out of range");
    return index;
}

// Raw access to one field of type T at a byte offset of Payload.
template <typename Payload, typename T>
struct FieldRef
{
    static_assert(std::is_integral_v<T>);
    using payload_type = Payload;
    using stored_type = T;

    std::uint16_t offset;

    T load(const Payload& payload) const { return loadField<T>(payloadBytes(payload) + offset); }
    void store(Payload& payload, T value) const { storeField<T>(payloadBytes(payload) + offset, value); }
    bool differs(const Payload& a, const Payload& b) const { return load(a) != load(b); }

    // The same field `bytes` further on: the next element of an array or of an array of records.
    constexpr FieldRef shifted(std::size_t bytes) const { return FieldRef{static_cast<std::uint16_t>(offset + bytes)}; }
};

// Decibels (or any Q8.8 number): signed 16-bit count of 1/256. The setter truncates toward
// zero and limits to [minCount, maxCount]; a non-finite value leaves the field unchanged.
template <typename Payload>
struct DbField
{
    using value_type = double;
    FieldRef<Payload, std::int16_t> field;
    std::int16_t minCount = kMinDbCount;
    std::int16_t maxCount = kMaxDbCount;

    double get(const Payload& current) const { return dbFromCount(field.load(current)); }
    void set(Payload& pending, double dB) const
    {
        if (const auto count = countFromDb(dB, minCount, maxCount))
            field.store(pending, *count);
    }
    bool isChanged(const Payload& current, const Payload& previous) const { return field.differs(current, previous); }
};

// Decibels whose setter stores the magnitude of the given value (expander reduction).
template <typename Payload>
struct MagnitudeDbField
{
    using value_type = double;
    FieldRef<Payload, std::int16_t> field;

    double get(const Payload& current) const { return dbFromCount(field.load(current)); }
    void set(Payload& pending, double dB) const
    {
        if (const auto count = countFromDb(std::fabs(dB)))
            field.store(pending, *count);
    }
    bool isChanged(const Payload& current, const Payload& previous) const { return field.differs(current, previous); }
};

namespace detail
{
template <typename T>
std::uint8_t asByte(T value)
{
    static_assert(sizeof(T) == 1);
    return static_cast<std::uint8_t>(value);
}
} // namespace detail

// Flag of the six-channel blocks: true when the byte, read as a signed number, is above 0.
template <typename Payload, typename Byte = std::int8_t>
struct SignedFlagField
{
    using value_type = bool;
    FieldRef<Payload, Byte> field;

    bool get(const Payload& current) const { return readSignedFlag(detail::asByte(field.load(current))); }
    void set(Payload& pending, bool on) const { field.store(pending, static_cast<Byte>(flagByte(on))); }
    bool isChanged(const Payload& current, const Payload& previous) const { return field.differs(current, previous); }
};

// Flag that is true whenever the byte is non-zero.
template <typename Payload, typename Byte = std::uint8_t>
struct UnsignedFlagField
{
    using value_type = bool;
    FieldRef<Payload, Byte> field;

    bool get(const Payload& current) const { return readUnsignedFlag(detail::asByte(field.load(current))); }
    void set(Payload& pending, bool on) const { field.store(pending, static_cast<Byte>(flagByte(on))); }
    bool isChanged(const Payload& current, const Payload& previous) const { return field.differs(current, previous); }
};

// An "unlinked" byte seen as "linked": true when the byte is 0; the setter stores 1 - linked.
template <typename Payload, typename Byte = std::int8_t>
struct LinkedFlagField
{
    using value_type = bool;
    FieldRef<Payload, Byte> field;

    bool get(const Payload& current) const { return readLinkedFromUnlinked(detail::asByte(field.load(current))); }
    void set(Payload& pending, bool linked) const
    {
        field.store(pending, static_cast<Byte>(unlinkedByteFromLinked(linked)));
    }
    bool isChanged(const Payload& current, const Payload& previous) const { return field.differs(current, previous); }
};

// An integer or enumeration stored unchanged (milliseconds, hertz, enumeration bytes, ...).
// `maxValue` limits the stored value where a field has an upper bound.
template <typename Payload, typename Stored, typename Value = Stored>
struct ValueField
{
    using value_type = Value;
    FieldRef<Payload, Stored> field;
    Stored maxValue = std::numeric_limits<Stored>::max();

    Value get(const Payload& current) const { return static_cast<Value>(field.load(current)); }
    void set(Payload& pending, Value value) const
    {
        field.store(pending, std::min(static_cast<Stored>(value), maxValue));
    }
    bool isChanged(const Payload& current, const Payload& previous) const { return field.differs(current, previous); }
};

// A colour 0xRRGGBB in three consecutive bytes red, green, blue, read and written together.
template <typename Payload>
struct ColourField
{
    using value_type = std::uint32_t;
    FieldRef<Payload, std::uint8_t> red; // green and blue follow

    std::uint32_t get(const Payload& current) const { return readColour(payloadBytes(current) + red.offset); }
    void set(Payload& pending, std::uint32_t colour) const { writeColour(payloadBytes(pending) + red.offset, colour); }
    bool isChanged(const Payload& current, const Payload& previous) const
    {
        return !std::equal(payloadBytes(current) + red.offset, payloadBytes(current) + red.offset + 3,
                           payloadBytes(previous) + red.offset);
    }
};

// A counter of which only the change between two copies matters (clip counters, button events).
template <typename Payload, typename T>
struct CounterField
{
    FieldRef<Payload, T> field;

    bool isChanged(const Payload& current, const Payload& previous) const { return field.differs(current, previous); }
};

} // namespace VRN
