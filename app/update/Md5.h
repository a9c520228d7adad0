#pragma once
// MD5 digests of downloaded update files, to compare with the digest the
// update server announces for them (the framework's juce::MD5 does the work).

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace varnel::update
{
// The digest of the bytes as 32 lower-case hexadecimal digits.
juce::String md5Of(std::span<const std::uint8_t> bytes);

// The digest of a file's content as 32 lower-case hexadecimal digits; empty
// when the file cannot be read.
juce::String md5OfFile(const juce::File& file);

// True when the expected text is a well-formed digest (32 hexadecimal digits,
// either case, blanks around it ignored) equal to the digest of the bytes.
// An empty or malformed expected digest never matches.
bool matchesMd5(std::span<const std::uint8_t> bytes, const juce::String& expected);
bool fileMatchesMd5(const juce::File& file, const juce::String& expected);
} // namespace varnel::update
