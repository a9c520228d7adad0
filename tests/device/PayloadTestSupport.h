/*
 * Byte-level helpers for payload tests: fill a payload with a known pattern, list the offsets
 * where two payloads differ, check those offsets against named fields of a field table, and read
 * or write single bytes and 16-bit words at raw offsets. A test typically patterns a payload,
 * copies it, runs one setter, and passes changedBytes of the pair to onlyInsideFields.
 */
#pragma once
// Helpers shared by the payload tests.

#include "device/FieldTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace varnel::testing
{

// A payload filled with a recognisable pattern, so that writes to wrong bytes show.
template <typename Payload>
Payload patterned(std::uint8_t seed = 0xA5)
{
    Payload payload;
    auto* bytes = reinterpret_cast<std::uint8_t*>(&payload);
    for (std::size_t i = 0; i < sizeof(Payload); ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return payload;
}

// Offsets of the bytes in which two payloads differ.
template <typename Payload>
std::vector<std::size_t> changedBytes(const Payload& before, const Payload& after)
{
    std::vector<std::size_t> offsets;
    const auto* a = reinterpret_cast<const std::uint8_t*>(&before);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&after);
    for (std::size_t i = 0; i < sizeof(Payload); ++i)
        if (a[i] != b[i])
            offsets.push_back(i);
    return offsets;
}

// Every changed byte lies inside one of the named fields of the table.
inline ::testing::AssertionResult onlyInsideFields(const std::vector<std::size_t>& changed,
                                                   std::span<const VRN::FieldDescriptor> table,
                                                   std::vector<std::string> paths)
{
    // An empty change list succeeds without looking up any path, so an unknown path is reported
    // only once some byte changed.
    for (std::size_t offset : changed)
    {
        bool inside = false;
        for (const auto& path : paths)
        {
            const VRN::FieldDescriptor* field = VRN::findField(table, path);
            if (field == nullptr)
                return ::testing::AssertionFailure() << "no field " << path;
            // A byte may lie in any of the listed paths, so a value split over several records,
            // such as a three-byte colour, passes as a whole.
            inside = inside || (offset >= field->offset && offset < std::size_t(field->offset) + field->size);
        }
        if (!inside)
            return ::testing::AssertionFailure() << "byte " << offset << " changed outside " << paths.front();
    }
    return ::testing::AssertionSuccess();
}

template <typename Payload>
std::int16_t int16At(const Payload& payload, std::size_t offset)
{
    std::int16_t value;
    // memcpy reads at any offset of a packed payload without an alignment requirement, in host
    // byte order.
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&payload) + offset, sizeof value);
    return value;
}

template <typename Payload>
std::uint8_t byteAt(const Payload& payload, std::size_t offset)
{
    return reinterpret_cast<const std::uint8_t*>(&payload)[offset];
}

template <typename Payload>
void setByteAt(Payload& payload, std::size_t offset, std::uint8_t value)
{
    reinterpret_cast<std::uint8_t*>(&payload)[offset] = value;
}

template <typename Payload>
void setInt16At(Payload& payload, std::size_t offset, std::int16_t value)
{
    std::memcpy(reinterpret_cast<std::uint8_t*>(&payload) + offset, &value, sizeof value);
}

} // namespace varnel::testing
