#pragma once
// Value encodings of the device payloads: little-endian words, decibels as signed 16-bit counts
// of 1/256 dB, the three kinds of flag bytes and 24-bit 0xRRGGBB colours. Shared by the typed
// field accessors and by the parameter-tree bindings, which address fields by byte offset.

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

namespace VRN
{

static_assert(std::endian::native == std::endian::little,
              "payload words are read and written in host order, which must be little-endian");

// Unaligned load / store of one payload field (fields may start at odd offsets).
template <typename T>
T loadField(const std::uint8_t* bytes)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

template <typename T>
void storeField(std::uint8_t* bytes, T value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(bytes, &value, sizeof(T));
}

// ---- decibels (and other Q8.8 numbers such as filter Q and compressor ratio) ----

inline constexpr double kCountsPerDb = 256.0;
inline constexpr std::int16_t kMinDbCount = std::numeric_limits<std::int16_t>::min();
inline constexpr std::int16_t kMaxDbCount = std::numeric_limits<std::int16_t>::max();

inline double dbFromCount(std::int16_t count)
{
    return count / kCountsPerDb;
}

// value × 256 truncated toward zero, limited to [minCount, maxCount]. The product is formed and
// limited in floating point, so a value far outside the field never wraps into a valid count.
// A NaN or infinite value yields no count: the caller leaves the field unchanged.
std::optional<std::int16_t> countFromDb(double dB, std::int16_t minCount = kMinDbCount,
                                        std::int16_t maxCount = kMaxDbCount);

// ---- flag bytes ----

// Signed flag of the six-channel blocks: true when the byte, read as int8, is above 0.
constexpr bool readSignedFlag(std::uint8_t byte)
{
    return static_cast<std::int8_t>(byte) > 0;
}

// Plain flag: true when the byte is non-zero.
constexpr bool readUnsignedFlag(std::uint8_t byte)
{
    return byte != 0;
}

// An "unlinked" byte read as "linked": true when the byte is 0.
constexpr bool readLinkedFromUnlinked(std::uint8_t byte)
{
    return byte == 0;
}

constexpr std::uint8_t flagByte(bool on)
{
    return on ? 1 : 0;
}

constexpr std::uint8_t unlinkedByteFromLinked(bool linked)
{
    return linked ? 0 : 1;
}

// ---- colours: three consecutive bytes red, green, blue ----

constexpr std::uint32_t readColour(const std::uint8_t* rgb)
{
    return (std::uint32_t(rgb[0]) << 16) | (std::uint32_t(rgb[1]) << 8) | std::uint32_t(rgb[2]);
}

// Only the low 24 bits of the value are stored.
constexpr void writeColour(std::uint8_t* rgb, std::uint32_t colour)
{
    rgb[0] = static_cast<std::uint8_t>(colour >> 16);
    rgb[1] = static_cast<std::uint8_t>(colour >> 8);
    rgb[2] = static_cast<std::uint8_t>(colour);
}

// ---- buffer sizes ----

// The ASIO buffer sizes, in frames, that both models accept and remember in their settings.
inline constexpr std::uint16_t kValidBufferSizes[] = {32, 64, 128, 256, 512, 1024, 2048};

// Exact comparison over the full width: 65792 is not 256.
constexpr bool isValidBufferSize(std::int64_t frames)
{
    for (std::uint16_t size : kValidBufferSizes)
        if (frames == size)
            return true;
    return false;
}

} // namespace VRN
