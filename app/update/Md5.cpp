// MD5 as RFC 1321 defines it.
#include "app/update/Md5.h"

#include <cstring>

namespace varnel::update
{
namespace
{
constexpr std::array<std::uint32_t, 64> sines{
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr std::array<int, 64> shifts{7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                     5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                     4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                     6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

std::uint32_t rotateLeft(std::uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

juce::String normalisedDigest(const juce::String& text)
{
    const auto trimmed = text.trim().toLowerCase();
    if (trimmed.length() != 32 || !trimmed.containsOnly("0123456789abcdef"))
        return {};
    return trimmed;
}
} // namespace

void Md5::processBlock(const std::uint8_t* block)
{
    std::array<std::uint32_t, 16> words{};
    for (std::size_t i = 0; i < 16; ++i)
        words[i] = std::uint32_t(block[i * 4]) | (std::uint32_t(block[i * 4 + 1]) << 8)
                   | (std::uint32_t(block[i * 4 + 2]) << 16) | (std::uint32_t(block[i * 4 + 3]) << 24);

    auto [a, b, c, d] = state;
    for (std::size_t i = 0; i < 64; ++i)
    {
        std::uint32_t f = 0;
        std::size_t g = 0;
        switch (i / 16)
        {
            case 0:
                f = (b & c) | (~b & d);
                g = i;
                break;
            case 1:
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
                break;
            case 2:
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
                break;
            default:
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
                break;
        }
        const std::uint32_t next = b + rotateLeft(a + f + sines[i] + words[g], shifts[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void Md5::add(std::span<const std::uint8_t> bytes)
{
    totalBytes += bytes.size();
    std::size_t at = 0;
    if (buffered > 0)
    {
        const std::size_t take = std::min(bytes.size(), buffer.size() - buffered);
        std::memcpy(buffer.data() + buffered, bytes.data(), take);
        buffered += take;
        at = take;
        if (buffered < buffer.size())
            return;
        processBlock(buffer.data());
        buffered = 0;
    }
    for (; at + 64 <= bytes.size(); at += 64)
        processBlock(bytes.data() + at);
    if (at < bytes.size())
    {
        std::memcpy(buffer.data(), bytes.data() + at, bytes.size() - at);
        buffered = bytes.size() - at;
    }
}

Md5::Digest Md5::finish()
{
    const std::uint64_t bitCount = totalBytes * 8;
    std::array<std::uint8_t, 72> padding{};
    padding[0] = 0x80;
    const std::size_t padBytes = (buffered < 56 ? 56 : 120) - buffered;
    add(std::span(padding.data(), padBytes));
    std::array<std::uint8_t, 8> length{};
    for (std::size_t i = 0; i < 8; ++i)
        length[i] = static_cast<std::uint8_t>(bitCount >> (8 * i));
    add(length);

    Digest digest{};
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t byte = 0; byte < 4; ++byte)
            digest[i * 4 + byte] = static_cast<std::uint8_t>(state[i] >> (8 * byte));
    return digest;
}

Md5::Digest Md5::of(std::span<const std::uint8_t> bytes)
{
    Md5 md5;
    md5.add(bytes);
    return md5.finish();
}

juce::String Md5::toHex(const Digest& digest)
{
    return juce::String::toHexString(digest.data(), static_cast<int>(digest.size()), 0);
}

juce::String md5OfFile(const juce::File& file)
{
    juce::FileInputStream in(file);
    if (!in.openedOk() || file.isDirectory())
        return {};
    Md5 md5;
    std::array<std::uint8_t, 65536> chunk{};
    for (;;)
    {
        const int read = in.read(chunk.data(), static_cast<int>(chunk.size()));
        if (read < 0)
            return {};
        if (read == 0)
            break;
        md5.add(std::span(chunk.data(), static_cast<std::size_t>(read)));
    }
    return Md5::toHex(md5.finish());
}

bool matchesMd5(std::span<const std::uint8_t> bytes, const juce::String& expected)
{
    const auto wanted = normalisedDigest(expected);
    return wanted.isNotEmpty() && Md5::toHex(Md5::of(bytes)) == wanted;
}

bool fileMatchesMd5(const juce::File& file, const juce::String& expected)
{
    const auto wanted = normalisedDigest(expected);
    return wanted.isNotEmpty() && md5OfFile(file) == wanted;
}
} // namespace varnel::update
