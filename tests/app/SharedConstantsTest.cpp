/*
 * Pins the exact texts of the shared glyph, settings-key and folder constants, so that changing
 * any of them fails here.
 */
#include "app/Folders.h"
#include "app/Glyphs.h"
#include "app/SettingsKeys.h"

#include <gtest/gtest.h>

namespace
{
TEST(SharedConstants, GlyphsAreSingleCharacters)
{
    const std::vector<std::pair<juce::String, juce::juce_wchar>> glyphs{
        {varnel::glyphs::leftArrow, 0x2190}, {varnel::glyphs::rightArrow, 0x2192},
        {varnel::glyphs::bullet, 0x2022},    {varnel::glyphs::bullet2, 0x2022},
        {varnel::glyphs::infinity, 0x221E},  {varnel::glyphs::noBreakSpace, 0x00A0},
        {varnel::glyphs::enQuad, 0x2000},
    };
    for (const auto& [text, codePoint] : glyphs)
    {
        // A length of 1 means the glyph is one code point and not a sequence; the code point is
        // streamed in hex so a failure names which glyph broke.
        EXPECT_EQ(text.length(), 1) << std::hex << static_cast<int>(codePoint);
        EXPECT_EQ(static_cast<int>(text[0]), static_cast<int>(codePoint));
    }
}

TEST(SharedConstants, KeyAndFolderTexts)
{
    const std::vector<std::pair<juce::String, juce::String>> texts{
        {varnel::keys::general, "general"},
        {varnel::keys::automaticUpdates, "automaticUpdates"},
        {varnel::keys::dataAnalytics, "dataAnalytics"},
        {varnel::keys::showTooltips, "showTooltips"},
        {varnel::keys::onboardingDidNotRunYet, "onboardingDidNotRunYet"},
        {varnel::keys::channelNames, "ChannelNames"},
        {varnel::folders::marsk, "VARNEL/MARSK"},
        {varnel::folders::application, "VARNEL/KORVANE"},
    };
    // Comparing whole texts also pins their case, so "ChannelNames" must stay capitalised while
    // the other keys start lower-case.
    for (const auto& [constant, text] : texts)
        EXPECT_EQ(constant, text);
}
} // namespace
