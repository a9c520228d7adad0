/*
 * Tests the rule that decides whether a start must quit because another instance holds the lock.
 * It checks that instanceText has the form of an upper-case GUID. It then checks that
 * mustQuitAsSecondInstance returns false whenever the lock was taken. Without the lock, only a
 * command line equal to instanceText, character for character, lets the start go on.
 */
#include "app/Instance.h"

#include <gtest/gtest.h>

#include <regex>

namespace varnel
{
namespace
{
TEST(InstanceText, IsAnUpperCaseGuidInText)
{
    // The pattern allows only digits and A to F, so a lower-case GUID fails here just as it fails
    // the lower-case case below.
    EXPECT_TRUE(
        std::regex_match(instanceText, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")));
}

struct StartCase
{
    const char* what;
    bool lockTaken;
    juce::String commandLine;
    bool quits;
};

class SecondInstanceRule : public ::testing::TestWithParam<StartCase>
{
};

TEST_P(SecondInstanceRule, OnlyTheExactInstanceTextRunsBesideAnotherInstance)
{
    const auto& c = GetParam();
    EXPECT_EQ(mustQuitAsSecondInstance(c.lockTaken, c.commandLine), c.quits) << c.what;
}

// The text is built once as a juce::String so the cases can derive lower-case, padded, quoted and
// extended variants from it.
const juce::String text(instanceText);

// Test names are the case indices because gtest allows only letters, digits and underscores in
// them, which the descriptions break; the description is printed on failure instead.
INSTANTIATE_TEST_SUITE_P(Starts, SecondInstanceRule,
                         ::testing::Values(StartCase{"first instance", true, "", false},
                                           StartCase{"first instance with the text", true, text, false},
                                           StartCase{"first instance with other arguments", true, "--verbose", false},
                                           StartCase{"second, no command line", false, "", true},
                                           StartCase{"second, relaunch", false, text, false},
                                           StartCase{"second, lower case", false, text.toLowerCase(), true},
                                           StartCase{"second, one more character", false, text + "x", true},
                                           StartCase{"second, leading space", false, " " + text, true},
                                           StartCase{"second, quoted", false, "\"" + text + "\"", true},
                                           StartCase{"second, text and another argument", false, text + " --x", true}),
                         [](const auto& info) { return std::to_string(info.index); });
} // namespace
} // namespace varnel
