#pragma once
// A firmware image loaded from a DFU 1.1 file (image + 16-byte suffix with CRC-32).

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace VRN
{

class DfuFile
{
public:
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t patch = 0;
    std::vector<std::uint8_t> image; // without the suffix

    // Reads and checks a DFU file. Format errors throw std::invalid_argument with the
    // suffix check's text; I/O errors throw the stream's failure exception.
    static DfuFile load(const std::filesystem::path& path);
    // The whole content of a file; throws the stream's failure exception.
    static std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);
    // Checks a whole file's content, as load does, and keeps the image without the suffix.
    static DfuFile fromBytes(std::vector<std::uint8_t> bytes);

    // Checks the suffix of a whole file's content and fills vendor, product and version.
    // Throws std::invalid_argument; returns true on success.
    static bool parseSuffix(DfuFile& file, std::span<const std::uint8_t> bytes);

    // DFU 1.1 CRC: reflected CRC-32 (0xEDB88320), initial 0xFFFFFFFF, no final inversion.
    static std::uint32_t crc(std::span<const std::uint8_t> bytes);

    static constexpr std::size_t suffixSize = 16;
    static constexpr std::size_t minimumFileSize = 80;
};

} // namespace VRN
