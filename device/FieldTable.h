#pragma once
// Field tables of the merged parameter blocks: building them from a payload's row list, checking
// them at compile time, and finding a record by its path ("mic/gain", "ctweak/0/thrdb", ...).
//
// A row list is a macro that calls F(offset, type, "path", member) once per field in payload
// order. `offset` is the field's wire offset, `type` one of int8_t, uint8_t, int16_t, uint16_t,
// uint32_t, and `member` the designator of the field in the packed structure. From one list the
// payload header derives the compile-time checks (offset and type of every member) and the
// table of FieldDescriptor records, so the structure and its table cannot drift apart.

#include "device/Message.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// Checks one row against the packed structure: wire offset and C type of the member.
#define VRN_CHECK_FIELD_ROW(Payload, offset, type, path, member)                                             \
    static_assert(offsetof(Payload, member) == (offset), "wrong offset of field " path);                     \
    static_assert(std::is_same_v<std::remove_cvref_t<decltype(std::declval<Payload&>().member)>, std::type>, \
                  "wrong type of field " path);

// One FieldDescriptor initialiser (followed by a comma) for one row.
#define VRN_FIELD_DESCRIPTOR(Payload, offset, type, path, member)                       \
    ::VRN::FieldDescriptor{path, static_cast<std::uint16_t>(offsetof(Payload, member)), \
                           static_cast<std::uint16_t>(sizeof(std::type)), #type},

// Counts the rows of a list: `0 LIST(VRN_COUNT_FIELD_ROW)`.
#define VRN_COUNT_FIELD_ROW(offset, type, path, member) +1

namespace VRN
{

// The table of a block: its rows, then empty records up to the table's fixed length.
template <std::size_t Length, std::size_t Rows>
constexpr std::array<FieldDescriptor, Length> makeFieldTable(const FieldDescriptor (&rows)[Rows])
{
    static_assert(Rows <= Length);
    std::array<FieldDescriptor, Length> table{};
    for (std::size_t i = 0; i < Rows; ++i)
        table[i] = rows[i];
    return table;
}

constexpr std::size_t sizeOfFieldType(std::string_view type)
{
    if (type == "int8_t" || type == "uint8_t")
        return 1;
    if (type == "int16_t" || type == "uint16_t")
        return 2;
    if (type == "uint32_t")
        return 4;
    return 0;
}

// A well-formed table lists fields in payload order without overlap, each inside the payload,
// with a known type of matching width and a path; empty records only after the last field.
constexpr bool isWellFormedFieldTable(std::span<const FieldDescriptor> table, std::size_t payloadSize)
{
    std::size_t nextFree = 0;
    bool seenEmpty = false;
    for (const FieldDescriptor& field : table)
    {
        if (field.size == 0)
        {
            if (!field.path.empty() || field.offset != 0 || !field.type.empty())
                return false;
            seenEmpty = true;
            continue;
        }
        if (seenEmpty || field.path.empty() || field.offset < nextFree || sizeOfFieldType(field.type) != field.size
            || std::size_t(field.offset) + field.size > payloadSize)
            return false;
        nextFree = std::size_t(field.offset) + field.size;
    }
    return true;
}

// The record with this path, or null. Empty records are never found.
constexpr const FieldDescriptor* findField(std::span<const FieldDescriptor> table, std::string_view path)
{
    if (path.empty())
        return nullptr;
    for (const FieldDescriptor& field : table)
        if (field.path == path)
            return &field;
    return nullptr;
}

// The record with this path; an unknown path is a programming error (std::invalid_argument,
// or a compile error when evaluated in a constant expression).
constexpr const FieldDescriptor& requireField(std::span<const FieldDescriptor> table, std::string_view path)
{
    const FieldDescriptor* field = findField(table, path);
    if (field == nullptr)
        throw std::invalid_argument("Unknown payload field path: " + std::string(path));
    return *field;
}

} // namespace VRN
