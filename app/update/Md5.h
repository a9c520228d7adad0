#pragma once
// MD5 digests of downloaded update files, to compare with the digest the
// update server announces for them.

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace varnel::update
{
class Md5
{
public:
    using Digest = std::array<std::uint8_t, 16>;

    void add(std::span<const std::uint8_t> bytes);
    // Ends the message; the object must not be used afterwards.
    Digest finish();

    static Digest of(std::span<const std::uint8_t> bytes);
    // 32 lower-case hexadecimal digits.
    static juce::String toHex(const Digest& digest);

private:
    void processBlock(const std::uint8_t* block);

    std::array<std::uint32_t, 4> state{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
    std::array<std::uint8_t, 64> buffer{};
    std::size_t buffered = 0;
    std::uint64_t totalBytes = 0;
};

// The digest of a file's content as 32 lower-case hexadecimal digits; empty
// when the file cannot be read.
juce::String md5OfFile(const juce::File& file);

// True when the expected text is a well-formed digest (32 hexadecimal digits,
// either case, blanks around it ignored) equal to the digest of the bytes.
// An empty or malformed expected digest never matches.
bool matchesMd5(std::span<const std::uint8_t> bytes, const juce::String& expected);
bool fileMatchesMd5(const juce::File& file, const juce::String& expected);
} // namespace varnel::update
