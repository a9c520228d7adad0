#include "app/update/Md5.h"

#include <gtest/gtest.h>

namespace varnel::update
{
namespace
{
std::span<const std::uint8_t> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Md5, ReferenceDigests)
{
    // The test suite of RFC 1321, and lengths around the padding boundaries.
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
        {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
        {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(md5Of(bytesOf(text)), juce::String(digest)) << text.size() << " bytes";
}

TEST(Md5, FileDigestAgreesWithMd5sum)
{
    const auto file = juce::File::createTempFile("md5");
    juce::MemoryBlock content;
    for (int i = 0; i < 200000; ++i)
        content.append(&i, 1);
    file.replaceWithData(content.getData(), content.getSize());
    juce::ChildProcess md5sum;
    if (!md5sum.start(juce::StringArray{"md5sum", file.getFullPathName()}))
        GTEST_SKIP() << "no md5sum";
    const auto reference = md5sum.readAllProcessOutput().upToFirstOccurrenceOf(" ", false, false);
    EXPECT_EQ(md5OfFile(file), reference);
    EXPECT_TRUE(fileMatchesMd5(file, reference));
    EXPECT_TRUE(fileMatchesMd5(file, " " + reference.toUpperCase() + "\n"));
    file.deleteFile();
    EXPECT_EQ(md5OfFile(file), "");
    EXPECT_FALSE(fileMatchesMd5(file, reference));
}

TEST(Md5, OnlyAWellFormedEqualDigestMatches)
{
    const std::string text = "abc";
    const std::pair<const char*, bool> cases[] = {
        {"900150983cd24fb0d6963f7d28e17f72", true},   {"900150983CD24FB0D6963F7D28E17F72", true},
        {"900150983cd24fb0d6963f7d28e17f73", false},  {"900150983cd24fb0d6963f7d28e17f7", false},
        {"900150983cd24fb0d6963f7d28e17f722", false}, {"", false},
        {"zz0150983cd24fb0d6963f7d28e17f72", false},  {"42", false},
    };
    for (const auto& [expected, matches] : cases)
        EXPECT_EQ(matchesMd5(bytesOf(text), expected), matches) << expected;
}
} // namespace
} // namespace varnel::update
