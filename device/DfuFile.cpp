/*
 * Loads DFU 1.1 firmware files. readBytes takes the whole file and fromBytes hands it to
 * parseSuffix. parseSuffix checks the signature, the size and the CRC-32, then decodes the version
 * and ids from the 16-byte suffix. The suffix is then cut off to leave the image. The CRC table is
 * built at compile time.
 */
#include "device/DfuFile.h"

#include <array>
#include <fstream>
#include <stdexcept>

namespace VRN
{
namespace
{
// Entry i is byte value i run through eight reflected shift-and-xor steps, so crc handles one byte
// per lookup.
constexpr std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[i] = c;
    }
    return table;
}

constexpr auto crcTable = makeCrcTable();

std::uint16_t readLe16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t readLe32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | (std::uint32_t(bytes[at + 1]) << 8) | (std::uint32_t(bytes[at + 2]) << 16)
           | (std::uint32_t(bytes[at + 3]) << 24);
}
} // namespace

std::uint32_t DfuFile::crc(std::span<const std::uint8_t> bytes)
{
    // The register is returned without the final inversion and compared raw against the value
    // stored in the file.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes)
        c = crcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c;
}

bool DfuFile::parseSuffix(DfuFile& file, std::span<const std::uint8_t> bytes)
{
    const std::size_t n = bytes.size();
    // The size test comes first because the signature bytes lie at n-8 to n-6. A file shorter than
    // the suffix throws here.
    if (n < suffixSize || bytes[n - 8] != 0x55 || bytes[n - 7] != 0x46 || bytes[n - 6] != 0x44)
        throw std::invalid_argument("DFU 1.1 suffix not present.");
    if (n < minimumFileSize)
        throw std::invalid_argument("Suspiciously small number of bytes.");
    // The CRC covers everything except its own last four bytes, including the rest of the suffix.
    if (crc(bytes.first(n - 4)) != readLe32(bytes, n - 4))
        throw std::invalid_argument("CRC integrity error.");

    // The major takes both decimal digits of the high byte, and the minor and patch take one digit
    // each of the low byte: 0x1203 gives 12.0.3.
    const std::uint16_t bcdDevice = readLe16(bytes, n - 16);
    const unsigned high = bcdDevice >> 8;
    const unsigned low = bcdDevice & 0xFFu;
    file.major = static_cast<std::uint16_t>((high >> 4) * 10 + (high & 0xFu));
    file.minor = static_cast<std::uint16_t>(low >> 4);
    file.patch = static_cast<std::uint16_t>(low & 0xFu);
    file.product = readLe16(bytes, n - 14);
    file.vendor = readLe16(bytes, n - 12);
    return true;
}

DfuFile DfuFile::load(const std::filesystem::path& path)
{
    return fromBytes(readBytes(path));
}

std::vector<std::uint8_t> DfuFile::readBytes(const std::filesystem::path& path)
{
    // A directory opens as a stream on some systems and reports a bogus size.
    if (std::filesystem::is_directory(path))
        throw std::ios_base::failure("Not a file: " + path.string());

    std::ifstream in;
    in.exceptions(std::ios::failbit | std::ios::badbit);
    in.open(path, std::ios::binary | std::ios::ate);
    // The stream was opened at the end, so tellg gives the file size.
    const std::streamoff size = in.tellg();
    if (size < 0)
        throw std::ios_base::failure("Cannot determine the size of " + path.string());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0)
        in.read(reinterpret_cast<char*>(bytes.data()), size);
    return bytes;
}

DfuFile DfuFile::fromBytes(std::vector<std::uint8_t> bytes)
{
    DfuFile file;
    file.image = std::move(bytes);
    // parseSuffix throws before the resize, so the image holds at least minimumFileSize bytes and
    // the subtraction cannot underflow.
    parseSuffix(file, file.image);
    file.image.resize(file.image.size() - suffixSize);
    return file;
}

} // namespace VRN
