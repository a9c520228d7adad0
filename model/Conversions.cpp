/*
 * Packs and unpacks 24-bit big-endian colours and limits meter levels to the range the meters
 * show.
 */
#include "model/Conversions.h"

namespace varnel::tree
{

int readUint24BE(const std::uint8_t* bytes)
{
    // Bytes 0x12, 0x34 and 0x56 give 0x123456.
    return (static_cast<int>(bytes[0]) << 16) | (static_cast<int>(bytes[1]) << 8) | static_cast<int>(bytes[2]);
}

std::uint8_t* writeUint24BE(std::uint8_t* bytes, int value)
{
    // Through the unsigned cast, -1 stores FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    bytes[0] = static_cast<std::uint8_t>(bits >> 16);
    bytes[1] = static_cast<std::uint8_t>(bits >> 8);
    bytes[2] = static_cast<std::uint8_t>(bits);
    return bytes;
}

double clampMeterDb(double levelDb)
{
    // A NaN level fails both tests and is returned unchanged.
    if (levelDb < -60.0)
        return -60.0;
    if (levelDb > 0.0)
        return 0.0;
    return levelDb;
}

} // namespace varnel::tree
