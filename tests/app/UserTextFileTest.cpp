/*
 * Checks how bytes are judged to be user text. isUtf8Text accepts only well-formed UTF-8 with no
 * zero byte. textFromBytes also follows a leading byte-order mark and returns no value for damaged
 * input. readUserTextFile returns a file's text only when the file exists, is no folder, is text
 * and fits the size limit.
 */
#include "app/UserTextFile.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel
{
namespace
{
TEST(UserTextFile, OnlyWellFormedUtf8IsText)
{
    // Each case pairs bytes with whether they count as text. A zero byte makes the bytes binary
    // even though it is well-formed UTF-8, and a sequence cut off at the end is rejected, as the
    // last case shows for a markup line.
    const std::pair<std::string, bool> cases[] = {
        {"plain ascii", true},
        {"", true},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", true}, // two, three and four bytes
        {"\xEF\xBF\xBF", true},                                    // U+FFFF
        {"\xF4\x8F\xBF\xBF", true},                                // U+10FFFF
        {std::string("a\0b", 3), false},                           // NUL: binary
        {"\xC3", false},                                           // cut off at the end
        {"\xE2\x82", false},
        {"\xF0\x9F\x8E", false},
        {"\x80", false},             // a continuation byte alone
        {"\xC0\xAF", false},         // overlong
        {"\xE0\x80\xAF", false},     // overlong
        {"\xF0\x80\x80\xAF", false}, // overlong
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},
        {"\xFF\xFE", false}, // a UTF-16 byte-order mark is no UTF-8
        {"\xC3\x28", false}, // no continuation
        {"<VALUE name=\"a\" val=\"\xE2\x82", false},
    };
    // Several cases print as nothing readable, so the hex dump of the bytes names a failing case.
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(isUtf8Text(bytes.data(), bytes.size()), text)
            << juce::String::toHexString(bytes.data(), (int)bytes.size());
}

TEST(UserTextFile, ByteOrderMarksAreRecognised)
{
    const std::pair<std::string, const char*> cases[] = {
        {"\xEF\xBB\xBFhello", "hello"},
        {std::string("\xFF\xFEh\0i\0", 6), "hi"},
        {std::string("\xFE\xFF\0h\0i", 6), "hi"},
    };
    for (const auto& [bytes, expected] : cases)
    {
        // The mark is dropped from the result, and the rest is decoded in the mark's encoding.
        const auto text = textFromBytes(bytes.data(), bytes.size());
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, juce::String(expected));
    }
    // A valid mark followed by a broken sequence yields no value rather than a partial text.
    const std::string damaged = "\xEF\xBB\xBF\xC3";
    EXPECT_FALSE(textFromBytes(damaged.data(), damaged.size()).has_value());
}

TEST(UserTextFile, ReadsOnlyTextFilesWithinTheLimit)
{
    // createTempFile only picks an unused name, and createDirectory turns it into the folder. Only
    // EXPECTs follow, so deleteRecursively at the end always runs.
    const auto folder = juce::File::createTempFile("user-text");
    folder.createDirectory();
    const auto text = folder.getChildFile("text.txt");
    text.replaceWithText("entries");
    const auto binary = folder.getChildFile("binary.txt");
    // The file's name ends in .txt, so only its content can make it be rejected.
    const unsigned char bytes[] = {'<', 'a', 0xC3, 0x00, 0xFF, '"'};
    binary.replaceWithData(bytes, sizeof(bytes));

    EXPECT_EQ(readUserTextFile(text, 100).value_or("none"), "entries");
    // entries is seven bytes, so a limit of 7 still accepts it while 6 rejects it: the limit is
    // inclusive.
    EXPECT_EQ(readUserTextFile(text, 7).value_or("none"), "entries");
    EXPECT_FALSE(readUserTextFile(text, 6).has_value()) << "larger than the limit";
    EXPECT_FALSE(readUserTextFile(binary, 100).has_value());
    EXPECT_FALSE(readUserTextFile(folder.getChildFile("missing.txt"), 100).has_value());
    EXPECT_FALSE(readUserTextFile(folder, 100).has_value()) << "a folder";
    folder.deleteRecursively();
}
} // namespace
} // namespace varnel
