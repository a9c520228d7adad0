/*
 * Gives every message byte-level emptiness and clearing, and the field merge that copies into the
 * current payload each field whose pending bytes differ from the previous copy.
 */
#include "device/Message.h"

#include <algorithm>

namespace VRN
{

bool IMessage::isEmpty() const
{
    const std::uint8_t* bytes = data();
    return std::all_of(bytes, bytes + getSize(), [](std::uint8_t b) { return b == 0; });
}

void IMessage::clear()
{
    std::memset(data(), 0, getSize());
}

namespace
{
bool recordFits(const FieldDescriptor& field, std::size_t payloadSize)
{
    // A zero-size record is padding; in a 64-byte payload, offset 62 with size 4 would end at 66,
    // so that record is skipped.
    return field.size != 0 && std::size_t(field.offset) + field.size <= payloadSize;
}
} // namespace

void mergeFields(std::span<const FieldDescriptor> fields, std::uint8_t* current, const std::uint8_t* previous,
                 const std::uint8_t* pending, std::size_t payloadSize)
{
    for (const FieldDescriptor& field : fields)
    {
        if (!recordFits(field, payloadSize))
            continue;
        if (std::memcmp(pending + field.offset, previous + field.offset, field.size) != 0)
            std::memcpy(current + field.offset, pending + field.offset, field.size);
    }
}

} // namespace VRN
