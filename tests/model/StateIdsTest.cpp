/*
 * Checks the identifiers listed by the VARNEL_STATE_IDS macro: their count, that each spells its
 * own name, that none repeats, where the list starts and ends, and that matching is
 * case-sensitive.
 */
#include "model/StateIds.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace ids = varnel::tree::ids;

namespace
{

TEST(StateIds, ThereAre114DistinctIdentifiersEachHoldingItsOwnName)
{
    std::vector<std::pair<juce::String, juce::Identifier>> all;
// VARNEL_STATE_IDS applies the given macro once per identifier, so this collects each name as text
// next to its identifier.
#define VARNEL_COLLECT(name) all.emplace_back(#name, ids::name);
    VARNEL_STATE_IDS(VARNEL_COLLECT)
#undef VARNEL_COLLECT

    EXPECT_EQ(all.size(), 114u);
    std::set<juce::String> texts;
    for (const auto& [name, identifier] : all)
    {
        EXPECT_EQ(identifier.toString(), name);
        texts.insert(identifier.toString());
    }
    // The set drops repeated texts, so equal sizes mean no two identifiers share a name.
    EXPECT_EQ(texts.size(), all.size());
}

TEST(StateIds, ListStartsAndEndsAsTheTreesExpect)
{
    std::vector<juce::Identifier> all;
#define VARNEL_COLLECT(name) all.push_back(ids::name);
    VARNEL_STATE_IDS(VARNEL_COLLECT)
#undef VARNEL_COLLECT

    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().toString(), "HardwareBox");
    EXPECT_EQ(all[9].toString(), "Main");
    EXPECT_EQ(all.back().toString(), "ResetLedColors");
}

TEST(StateIds, IdentifiersMadeAtRunTimeFromTheSameTextAreEqual)
{
    const juce::String text("Volume");
    EXPECT_EQ(juce::Identifier(text), ids::Volume);
    EXPECT_EQ(juce::Identifier("Input12StereoLinked"), ids::Input12StereoLinked);
    EXPECT_NE(juce::Identifier("volume"), ids::Volume);
    EXPECT_NE(juce::Identifier("MAIN"), ids::Main);
}

} // namespace
