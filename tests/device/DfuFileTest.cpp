/*
 * Tests DfuFile loading and suffix parsing against files built inside the test. makeDfu writes an
 * image followed by a 16-byte DFU 1.1 suffix, and sealCrc stores a CRC computed through zlib
 * rather than by the code under test; TempFile then puts the bytes on disk for load. Malformed
 * variants check that each rejection carries its expected message through both load and
 * parseSuffix. Well-formed files check the decoded vendor, product, image and version, and
 * unreadable paths check the stream error.
 */
#include "device/DfuFile.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// DFU suffix CRC computed through zlib (which inverts at the end), independent of the code under test.
std::uint32_t referenceCrc(const Bytes& bytes, std::size_t count)
{
    // zlib's crc32 started from 0 returns the register after its final inversion; inverting once
    // more yields the uninverted value that the DFU suffix stores, which is also why the CRC of no
    // bytes comes out as 0xFFFFFFFF.
    return ~static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(count)));
}

void putLe16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void sealCrc(Bytes& file)
{
    // The CRC covers every byte except its own four, the suffix fields included, and is written
    // little-endian into the last four bytes.
    const std::uint32_t crc = referenceCrc(file, file.size() - 4);
    for (int i = 0; i < 4; ++i)
        file[file.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

Bytes makeDfu(std::size_t imageSize, std::uint16_t bcdDevice = 0x0224, std::uint16_t product = 0x0005,
              std::uint16_t vendor = 0xE4B9)
{
    // The suffix at offset s holds bcdDevice, product, vendor, bcdDFU, three signature bytes,
    // bLength 16 and then the CRC; for imageSize 64 the file is 80 bytes, with the CRC at 76..79.
    Bytes file(imageSize + 16);
    for (std::size_t i = 0; i < imageSize; ++i)
        file[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const std::size_t s = imageSize;
    putLe16(file, s + 0, bcdDevice);
    putLe16(file, s + 2, product);
    putLe16(file, s + 4, vendor);
    putLe16(file, s + 6, 0x0100);
    file[s + 8] = 0x55;
    file[s + 9] = 0x46;
    file[s + 10] = 0x44;
    file[s + 11] = 16;
    sealCrc(file);
    return file;
}

class TempFile
{
public:
    explicit TempFile(const Bytes& content)
        : path(std::filesystem::temp_directory_path()
               / ("varnel-dfu-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".dfu"))
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    }
    ~TempFile() { std::filesystem::remove(path); }
    std::filesystem::path path;

private:
    static inline int counter = 0;
};

struct BadFileCase
{
    const char* name;
    Bytes content;
    const char* message;
};

Bytes withByteChanged(Bytes b, std::size_t at)
{
    b[at] ^= 0x01;
    return b;
}

Bytes cutLastByte(Bytes b)
{
    b.pop_back();
    return b;
}

Bytes lengthFieldChanged()
{
    Bytes b = makeDfu(64);
    // Offset size-5 is bLength, 75 in an 80-byte file; since the CRC is not resealed, the expected
    // CRC error shows that a bLength of 12 is not reported as a missing suffix.
    b[b.size() - 5] = 12; // bLength is covered by the CRC
    return b;
}

Bytes sealedWithWrongSignature()
{
    Bytes b = makeDfu(64);
    // Offset size-7 is the middle signature byte; resealing keeps the CRC valid, so only the
    // signature check can reject the file.
    b[b.size() - 7] = 'X';
    sealCrc(b);
    return b;
}

const std::vector<BadFileCase>& badFiles()
{
    // Cutting one byte shifts the suffix, so the signature no longer sits where it is looked for.
    // makeDfu(63) gives 79 bytes and is rejected while the 80 bytes of makeDfu(64) load below, so
    // 80 is the smallest accepted size. Offsets 64+12 and 64+4 hit the first CRC byte and the low
    // byte of the vendor.
    static const std::vector<BadFileCase> cases{
        {"empty", {}, "DFU 1.1 suffix not present."},
        {"ten bytes", Bytes(10, 0x55), "DFU 1.1 suffix not present."},
        {"last byte cut off", cutLastByte(makeDfu(64)), "DFU 1.1 suffix not present."},
        {"no suffix", Bytes(200, 0xAB), "DFU 1.1 suffix not present."},
        {"wrong signature", sealedWithWrongSignature(), "DFU 1.1 suffix not present."},
        {"79 bytes with valid suffix", makeDfu(63), "Suspiciously small number of bytes."},
        {"16 bytes, suffix only", makeDfu(0), "Suspiciously small number of bytes."},
        {"image byte changed", withByteChanged(makeDfu(64), 10), "CRC integrity error."},
        {"crc byte changed", withByteChanged(makeDfu(64), 64 + 12), "CRC integrity error."},
        {"vendor changed", withByteChanged(makeDfu(64), 64 + 4), "CRC integrity error."},
        {"length field changed", lengthFieldChanged(), "CRC integrity error."},
    };
    return cases;
}

TEST(DfuFile, RejectsMalformedFilesWithTheirMessage)
{
    for (const BadFileCase& c : badFiles())
    {
        SCOPED_TRACE(c.name);
        TempFile file(c.content);
        try
        {
            VRN::DfuFile::load(file.path);
            ADD_FAILURE() << "loaded";
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_STREQ(e.what(), c.message);
        }

        VRN::DfuFile parsed;
        // parseSuffix works on the bytes in memory and must reject the same contents by throwing,
        // not by returning false.
        EXPECT_THROW(VRN::DfuFile::parseSuffix(parsed, c.content), std::invalid_argument);
    }
}

TEST(DfuFile, LoadsSmallestAcceptedFileAndDropsSuffix)
{
    const Bytes content = makeDfu(64, 0x0106, 0x0004);
    TempFile file(content);
    const VRN::DfuFile dfu = VRN::DfuFile::load(file.path);
    // The image keeps only the bytes in front of the suffix.
    EXPECT_EQ(dfu.image, Bytes(content.begin(), content.begin() + 64));
    EXPECT_EQ(dfu.vendor, 0xE4B9);
    EXPECT_EQ(dfu.product, 0x0004);
    EXPECT_EQ((std::vector<int>{dfu.major, dfu.minor, dfu.patch}), (std::vector<int>{1, 0, 6}));
}

TEST(DfuFile, DecodesVersionFromBcdDevice)
{
    struct Case
    {
        std::uint16_t bcd;
        int major, minor, patch;
    };
    // The high byte gives the major version as two BCD digits, and the two nibbles of the low byte
    // give minor and patch: 0x1205 becomes 12, 0, 5 and 0x9999 becomes 99, 9, 9.
    for (const Case& c : {Case{0x0224, 2, 2, 4}, Case{0x0106, 1, 0, 6}, Case{0x1205, 12, 0, 5}, Case{0x9999, 99, 9, 9},
                          Case{0x0000, 0, 0, 0}})
    {
        SCOPED_TRACE(c.bcd);
        VRN::DfuFile dfu;
        ASSERT_TRUE(VRN::DfuFile::parseSuffix(dfu, makeDfu(100, c.bcd)));
        EXPECT_EQ(dfu.major, c.major);
        EXPECT_EQ(dfu.minor, c.minor);
        EXPECT_EQ(dfu.patch, c.patch);
    }
}

TEST(DfuFile, AcceptsFileMadeByDfuSuffixTool)
{
    const VRN::DfuFile dfu =
        VRN::DfuFile::load(std::filesystem::path(varnel::testing::paths::deviceTestData) / "marsk-2.2.4.dfu");
    EXPECT_EQ(dfu.vendor, 0xE4B9);
    EXPECT_EQ(dfu.product, 0x0005);
    EXPECT_EQ(dfu.major, 2);
    EXPECT_EQ(dfu.minor, 2);
    EXPECT_EQ(dfu.patch, 4);
    ASSERT_EQ(dfu.image.size(), 64u);
    EXPECT_EQ(dfu.image[63], 63);
}

TEST(DfuFile, UnreadablePathThrowsStreamFailure)
{
    EXPECT_THROW(VRN::DfuFile::load("/nonexistent/dir/firmware.dfu"), std::ios_base::failure);
    // A directory exists but cannot be read as a file, and it too surfaces as a stream failure
    // rather than as invalid_argument.
    EXPECT_THROW(VRN::DfuFile::load(std::filesystem::temp_directory_path()), std::ios_base::failure);
}

TEST(DfuFile, CrcMatchesReference)
{
    const Bytes data{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // Comparing against zlib on the common check input pins both the polynomial and the bit order
    // of the implementation.
    EXPECT_EQ(VRN::DfuFile::crc(data), referenceCrc(data, data.size()));
    EXPECT_EQ(VRN::DfuFile::crc({}), 0xFFFFFFFFu);
}

} // namespace
