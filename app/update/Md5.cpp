#include "app/update/Md5.h"

#include <juce_cryptography/juce_cryptography.h>

namespace varnel::update
{
namespace
{
// The digest in the form md5Of gives; empty when the text is no digest.
juce::String normalisedDigest(const juce::String& text)
{
    const auto trimmed = text.trim().toLowerCase();
    if (trimmed.length() != 32 || !trimmed.containsOnly("0123456789abcdef"))
        return {};
    return trimmed;
}
} // namespace

juce::String md5Of(std::span<const std::uint8_t> bytes)
{
    return juce::MD5(bytes.data(), bytes.size()).toHexString();
}

juce::String md5OfFile(const juce::File& file)
{
    // juce::MD5 of a file it cannot open is the digest of nothing: open it here.
    if (file.isDirectory())
        return {};
    juce::FileInputStream in(file);
    if (!in.openedOk())
        return {};
    return juce::MD5(in).toHexString();
}

bool matchesMd5(std::span<const std::uint8_t> bytes, const juce::String& expected)
{
    const auto wanted = normalisedDigest(expected);
    return wanted.isNotEmpty() && md5Of(bytes) == wanted;
}

bool fileMatchesMd5(const juce::File& file, const juce::String& expected)
{
    const auto wanted = normalisedDigest(expected);
    return wanted.isNotEmpty() && md5OfFile(file) == wanted;
}
} // namespace varnel::update
