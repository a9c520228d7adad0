/*
 * Checks how property paths are built, joined, normalised, compared, printed and popped, and how a
 * path list indexes and grows. Every path carries a relative flag besides its names, and equality
 * needs both to match. Normalising drops each ".." together with the name before it, while a ".."
 * with no name before it stays at the front. The join cases run from one table, each traced under
 * its label so that a failure names its case.
 */
#include "model/PropertyPath.h"

#include <gtest/gtest.h>

#include <vector>

using varnel::ref::PropertyPath;
using varnel::ref::PropertyPathList;

namespace
{

// Turns the identifiers into strings so that expectations can be written as string lists and
// failures print readable names.
std::vector<juce::String> pathNames(const PropertyPath& path)
{
    std::vector<juce::String> names;
    for (const auto& name : path.getNames())
        names.push_back(name.toString());
    return names;
}

struct JoinCase
{
    const char* label;
    PropertyPath base;
    PropertyPath other;
    std::vector<juce::String> names;
    // Expected flag of the joined path: the base's flag, unless the other path is absolute.
    bool relative;
};

TEST(PropertyPath, JoinAndNormalise)
{
    // main is absolute and relMain relative; a lone identifier gives a relative path unless false
    // is passed.
    const PropertyPath main(juce::Identifier("Main"), false);
    const PropertyPath relMain(juce::Identifier("Main"));
    const PropertyPath microphone("Main", "Microphone");
    const PropertyPath sampleRateAbsolute({"Main", "HardwareBox", "SampleRate"}, false);

    // Worked case: Main joined with ../.. gives Main/../.., where the first step up removes Main
    // and the second has no name left to remove, so one ".." remains.
    const std::vector<JoinCase> cases{
        {"relative leaf below a group",
         microphone,
         PropertyPath(juce::Identifier("Volume")),
         {"Main", "Microphone", "Volume"},
         true},
        {"keeps the base's absolute flag", main, PropertyPath("Speaker", "Mute"), {"Main", "Speaker", "Mute"}, false},
        {"steps up to a sibling",
         microphone,
         PropertyPath({"..", "Speaker", "Mute"}, true),
         {"Main", "Speaker", "Mute"},
         true},
        {"absolute other wins", microphone, sampleRateAbsolute, {"Main", "HardwareBox", "SampleRate"}, false},
        {"empty other stands for the base", microphone, PropertyPath(), {"Main", "Microphone"}, true},
        {"empty base", PropertyPath(), PropertyPath("Input1", "Volume"), {"Input1", "Volume"}, true},
        {"two steps up from a leaf",
         PropertyPath({"Main", "Input1", "Compressor"}, true),
         PropertyPath({"..", "..", "Input2"}, true),
         {"Main", "Input2"},
         true},
        {"more steps up than names", relMain, PropertyPath({"..", ".."}, true), {".."}, true},
        {"up then down again",
         relMain,
         PropertyPath({"Input1", "..", "Input2", "Volume"}, true),
         {"Main", "Input2", "Volume"},
         true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        const auto joined = PropertyPath::join(c.base, c.other);
        EXPECT_EQ(pathNames(joined), c.names);
        EXPECT_EQ(joined.isRelative(), c.relative);
    }
}

TEST(PropertyPath, NormaliseRemovesEachStepUpWithTheNameBeforeIt)
{
    struct Case
    {
        std::vector<const char*> names;
        std::vector<juce::String> normalised;
    };
    // The fifth case shows that a leading ".." is never cancelled by a later one: in ../../a/..
    // only a is removed.
    const std::vector<Case> cases{
        {{"a", "b", "..", "c"}, {"a", "c"}},
        {{"a", "b", "..", ".."}, {}},
        {{"..", "a"}, {"..", "a"}},
        {{"a", "..", ".."}, {".."}},
        {{"..", "..", "a", ".."}, {"..", ".."}},
        {{"a", "b", "c", "..", "..", "d"}, {"a", "d"}},
        {{"a"}, {"a"}},
        {{}, {}},
    };

    for (const auto& c : cases)
    {
        juce::String label;
        for (const auto* name : c.names)
            label << name << "/";
        SCOPED_TRACE(label);

        // The list constructor normalises.
        const PropertyPath built(std::vector<juce::Identifier>(c.names.begin(), c.names.end()), true);
        EXPECT_EQ(pathNames(built), c.normalised);
    }
}

TEST(PropertyPath, TwoNameConstructorIsRelativeAndNormalised)
{
    const PropertyPath pair("Microphone", "Volume");
    EXPECT_TRUE(pair.isRelative());
    EXPECT_EQ(pathNames(pair), (std::vector<juce::String>{"Microphone", "Volume"}));

    const PropertyPath up(juce::Identifier("Microphone"), juce::Identifier(".."));
    // Microphone followed by ".." cancels out, leaving an empty relative path equal to the default
    // one.
    EXPECT_TRUE(up.empty());
    EXPECT_TRUE(up.isRelative());
    EXPECT_EQ(up, PropertyPath());
}

TEST(PropertyPath, EqualityNeedsSameFlagAndNames)
{
    const PropertyPath relative(juce::Identifier("Main"));
    const PropertyPath absolute(juce::Identifier("Main"), false);
    EXPECT_NE(relative, absolute);
    EXPECT_EQ(relative, PropertyPath(juce::String("Main")));
    EXPECT_NE(PropertyPath("Main", "Input1"), PropertyPath("Main", "Input2"));
    // A prefix of a path does not compare equal to the path.
    EXPECT_NE(PropertyPath("Main", "Input1"), PropertyPath(juce::Identifier("Main")));
    EXPECT_EQ(PropertyPath("Main", "Input1"), PropertyPath({"Main", "Input1"}, true));
}

TEST(PropertyPath, TextFormAndPopFront)
{
    PropertyPath path({"Main", "AuxIn", "Name"}, false);
    EXPECT_EQ(path.toString("."), "Main.AuxIn.Name");
    EXPECT_EQ(path.toString("/"), "Main/AuxIn/Name");
    EXPECT_EQ(PropertyPath().toString("."), "");

    PropertyPath twoNames("Main", "Input1");
    // popFront hands back the first name and removes it from the path.
    EXPECT_EQ(twoNames.popFront(), "Main");
    EXPECT_EQ(pathNames(twoNames), std::vector<juce::String>{"Input1"});
    EXPECT_EQ(twoNames.popFront(), "Input1");
    EXPECT_TRUE(twoNames.empty());
    // On an empty path it yields an empty name and leaves the path as it is.
    EXPECT_EQ(twoNames.popFront(), "");
    EXPECT_TRUE(twoNames.empty());
}

TEST(PropertyPathList, IndexAddAndWithAdded)
{
    PropertyPathList list(juce::Identifier("Volume"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], PropertyPath(juce::Identifier("Volume")));
    EXPECT_EQ(list.indexOf(PropertyPath(juce::Identifier("Volume"))), 0);
    // indexOf also compares the relative flag, so the absolute Volume is not found.
    EXPECT_EQ(list.indexOf(PropertyPath(juce::Identifier("Volume"), false)), -1);

    list.add(PropertyPath("Speaker", "Mute"));
    // add keeps duplicates, so the list grows to three entries and indexOf reports the first
    // match.
    list.add(PropertyPath("Speaker", "Mute"));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.indexOf(PropertyPath("Speaker", "Mute")), 1);

    // withAdded returns an equal list when the path is already present, and otherwise a copy with
    // the path appended at the end; list itself stays at three entries.
    const auto same = list.withAdded(PropertyPath(juce::Identifier("Volume")));
    EXPECT_EQ(same, list);

    const auto grown = list.withAdded(PropertyPath(juce::Identifier("Mute")));
    EXPECT_EQ(grown.size(), 4u);
    EXPECT_EQ(grown.indexOf(PropertyPath(juce::Identifier("Mute"))), 3);
    EXPECT_EQ(list.size(), 3u);
}

} // namespace
