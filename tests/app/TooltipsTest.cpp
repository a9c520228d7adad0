/*
 * Tests the tooltip texts. parseTooltipText turns a file's number="text" entries into a map.
 * TooltipStore loads one language's file, or a fallback language's, from the tooltip folder and
 * answers lookups. TooltipKey names one number or a block of numbers in a store. showTooltip and
 * clearTooltip send a single key's text to the nearest TooltipDisplayComponent above a component.
 * Lookups obey the general/showTooltips setting, so every test that turns it off turns it back on.
 */
#include "app/ApplicationSettings.h"
#include "app/Tooltips.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using namespace varnel::tooltips;

juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

// The cases pin parsing details a maintainer could easily change: a one-digit number only counts
// after a line break or another entry's closing quote, a space after = stops all parsing, numbers
// read as atol reads them ("x7" gives 0), and numbers outside int are skipped.
TEST(TooltipParsing, FollowsTheFileRulesExactly)
{
    struct Case
    {
        const char* what;
        juce::String text;
        std::map<int, juce::String> expected;
    };
    const std::vector<Case> cases{
        {"entries one per line", "10=\"Gain\"\n11=\"Mute\"\n", {{10, "Gain"}, {11, "Mute"}}},
        {"a first entry with a one-digit number yields nothing", "1=\"One\"\n12=\"Twelve\"\n", {}},
        {"a leading zero makes it two characters", "01=\"One\"\n12=\"Twelve\"\n", {{1, "One"}, {12, "Twelve"}}},
        {"one-digit numbers after a line break", "10=\"Ten\"\n5=\"Five\"\n", {{10, "Ten"}, {5, "Five"}}},
        {"spaces around the number are trimmed",
         "  1100 =\"Input\"\n\t 1101\t=\"Phantom\"",
         {{1100, "Input"}, {1101, "Phantom"}}},
        {"a space after = ends the parsing", "10=\"Ten\"\n11= \"Eleven\"\n12=\"Twelve\"", {{10, "Ten"}}},
        {"two entries on one line, the second with one digit", "10=\"Ten\"5=\"Five\"", {{10, "Ten"}}},
        {"two entries on one line, the second with two digits",
         "10=\"Ten\"15=\"Fifteen\"",
         {{10, "Ten"}, {15, "Fifteen"}}},
        {"texts may span lines",
         "20=\"first line\nsecond line\"\n21=\"x\"",
         {{20, "first line\nsecond line"}, {21, "x"}}},
        {"a repeated number replaces the earlier text", "30=\"old\"\n30=\"new\"", {{30, "new"}}},
        {"an empty text is kept", "40=\"\"\n41=\"y\"", {{40, ""}, {41, "y"}}},
        {"a missing closing quote ends the parsing and drops the entry", "50=\"a\"\n51=\"cut off", {{50, "a"}}},
        {"no = at all", "just some words", {}},
        {"empty file", "", {}},
        {"= at the very end", "10=\"Ten\"\n60=", {{10, "Ten"}}},
        {"text before the number is read as atol reads it",
         "x7=\"seven\"\n-12=\"minus\"\n+13=\"plus\"",
         {{0, "seven"}, {-12, "minus"}, {13, "plus"}}},
        {"digits followed by other characters", "14abc=\"a\"\n15 16=\"b\"", {{14, "a"}, {15, "b"}}},
        {"numbers beyond int are skipped, parsing goes on", "99999999999=\"big\"\n70=\"ok\"", {{70, "ok"}}},
        {"the largest int still fits",
         "2147483647=\"max\"\n-2147483648=\"min\"",
         {{2147483647, "max"}, {-2147483648, "min"}}},
        {"Windows line ends", "10=\"Ten\"\r\n11=\"Eleven\"\r\n", {{10, "Ten"}, {11, "Eleven"}}},
        {"non-ASCII texts", utf8("10=\"Lautstärke – 音量\"\n"), {{10, utf8("Lautstärke – 音量")}}},
        {"an = inside a text", "10=\"a=b\"\n11=\"c\"", {{10, "a=b"}, {11, "c"}}},
    };

    for (const auto& c : cases)
        EXPECT_EQ(parseTooltipText(c.text), c.expected) << c.what;
}

TEST(TooltipParsing, ABinaryOrHugeTextNeverBreaksIt)
{
    std::vector<juce::juce_wchar> noise;
    juce::Random random(42);
    // A fixed seed keeps the noise the same on every run; 1 + nextInt(0x2FFF) yields code points 1
    // to 0x2FFF, never 0, so the string is not cut short.
    for (int i = 0; i < 200000; ++i)
        noise.push_back(static_cast<juce::juce_wchar>(1 + random.nextInt(0x2FFF)));
    // CharPointer_UTF32 reads up to a zero, so the terminator is added after the noise.
    noise.push_back(0);
    EXPECT_NO_THROW(parseTooltipText(juce::String(juce::CharPointer_UTF32(noise.data()))));

    juce::MemoryOutputStream many;
    // The numbers 1000 to 59999 give 59000 entries, each after a line break, so the size check
    // shows that none is lost in a large text.
    for (int i = 1000; i < 60000; ++i)
        many << "\n" << i << "=\"text " << i << "\"";
    const auto parsed = parseTooltipText(many.toString());
    EXPECT_EQ(parsed.size(), 59000u);
    EXPECT_EQ(parsed.at(59999), "text 59999");
}

class TooltipFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test needs a real, existing folder, so SetUp stops the test if the folder is empty
        // or cannot be created; the setting is switched on because lookups return "" while it is
        // off.
        folder = tooltipFolder();
        ASSERT_NE(folder, juce::File());
        ASSERT_TRUE(folder.createDirectory());
        varnel::setSetting("general", "showTooltips", true);
    }

    void TearDown() override
    {
        // Deleting the whole folder removes every file a test wrote, so no language file leaks
        // into the next test.
        folder.deleteRecursively();
        varnel::setSetting("general", "showTooltips", true);
    }

    void write(const juce::String& language, const void* data, size_t size)
    {
        // Files are named tooltips_<language>.txt, which is the name load looks for.
        ASSERT_TRUE(folder.getChildFile("tooltips_" + language + ".txt").replaceWithData(data, size));
    }

    void write(const juce::String& language, const juce::String& text)
    {
        // Writes the UTF-8 bytes without a byte-order mark.
        write(language, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    juce::File folder;
};

TEST_F(TooltipFileTest, LivesInTheProgramsDocumentsFolder)
{
    EXPECT_EQ(folder, juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                          .getChildFile("Documents/VARNEL/KORVANE/Tooltips"));
}

// A missing "de" file falls back to "en"; once "de" exists, reloading takes it over the fallback.
TEST_F(TooltipFileTest, TheFallbackLanguageStandsInForAMissingFile)
{
    write("en", "\n1001=\"Sample rate\"\n");
    TooltipStore store;
    store.load("de", "en");
    EXPECT_EQ(store.lookup(1001), "Sample rate");

    write("de", "\n1001=\"Abtastrate\"\n");
    store.load("de", "en");
    EXPECT_EQ(store.lookup(1001), "Abtastrate");
}

TEST_F(TooltipFileTest, NoFileLeavesTheStoreEmpty)
{
    TooltipStore store;
    store.loadFromText("\n10=\"old\"");
    // A load that finds no file clears the texts loaded before rather than keeping them.
    store.load("de", "en");
    EXPECT_TRUE(store.texts().empty());
    EXPECT_EQ(store.lookup(10), "");

    // A folder with the file's name counts as no file, and the fallback "fr" is missing too.
    ASSERT_TRUE(folder.getChildFile("tooltips_de.txt").createDirectory()); // a folder is no file
    store.load("de", "fr");
    EXPECT_TRUE(store.texts().empty());
}

TEST_F(TooltipFileTest, FilesAreReadInTheirEncoding)
{
    struct Case
    {
        const char* what;
        std::vector<juce::uint8> bytes;
        juce::String expected; // text of 10
    };
    // Every case stores the text of number 10. The cases cover byte-order marks for UTF-8 and both
    // UTF-16 orders, a lone 0xFC read as Windows-1252 ü, and a truncated three-byte sequence that
    // drops entry 11 but keeps entry 10.
    const std::vector<Case> cases{
        {"UTF-8", {'\n', '1', '0', '=', '"', 0xC3, 0xA4, '"'}, utf8("ä")},
        {"UTF-8 with byte-order mark", {0xEF, 0xBB, 0xBF, '1', '0', '=', '"', 'x', '"'}, "x"},
        {"UTF-16 little-endian with byte-order mark",
         {0xFF, 0xFE, '1', 0, '0', 0, '=', 0, '"', 0, 0xAC, 0x20, '"', 0},
         utf8("€")},
        {"UTF-16 big-endian with byte-order mark",
         {0xFE, 0xFF, 0, '1', 0, '0', 0, '=', 0, '"', 0x20, 0xAC, 0, '"'},
         utf8("€")},
        {"Windows-1252", {'1', '0', '=', '"', 'B', 0xFC, 'r', 'o', '"'}, utf8("Büro")},
        {"cut off inside a character", {'1', '0', '=', '"', 'a', '"', '\n', '1', '1', '=', '"', 0xE2, 0x82}, "a"},
        {"binary with zero bytes", {'1', '0', '=', '"', 'a', '"', 0, 0xFF, 0x00, '1', '2', '=', '"', 'b', '"'}, "a"},
        {"empty", {}, ""},
    };
    for (const auto& c : cases)
    {
        // All cases rewrite the same file and load it into a fresh store, so no earlier case's
        // texts carry over.
        write("en", c.bytes.data(), c.bytes.size());
        TooltipStore store;
        store.load("en", "en");
        EXPECT_EQ(store.lookup(10), c.expected) << c.what;
    }
}

TEST_F(TooltipFileTest, AHugeFileIsReadUpToTheLimit)
{
    juce::MemoryOutputStream out;
    out << "\n10=\"first\"\n";
    // Each filler entry holds 1 << 20 = 1,048,576 characters, and 17 of them make the file larger
    // than 17 MiB. Entry 12 at its end is not read, yet at least one filler entry 11 is read
    // whole.
    const juce::String filler = "\n11=\"" + juce::String::repeatedString("x", 1 << 20) + "\"";
    for (int i = 0; i < 17; ++i)
        out << filler;
    out << "\n12=\"beyond the limit\"";
    write("en", out.getData(), out.getDataSize());

    TooltipStore store;
    store.load("en", "en");
    EXPECT_EQ(store.lookup(10), "first");
    EXPECT_EQ(store.lookup(11).length(), 1 << 20);
    EXPECT_EQ(store.lookup(12), "");
}

TEST_F(TooltipFileTest, TheShowTooltipsSettingSilencesEveryText)
{
    TooltipStore store;
    store.loadFromText("\n10=\"Ten\"");
    EXPECT_EQ(store.lookup(10), "Ten");
    // The setting is checked on each lookup, not at load, so switching it back makes the same
    // store answer again.
    varnel::setSetting("general", "showTooltips", false);
    EXPECT_EQ(store.lookup(10), "");
    varnel::setSetting("general", "showTooltips", true);
    EXPECT_EQ(store.lookup(10), "Ten");
    EXPECT_EQ(store.lookup(11), "");
}

TEST(TooltipKey, CutsSingleTooltipsAndBlocksOutOfABlock)
{
    TooltipStore store;
    // The key covers numbers 1000 up to 5000. single(n) and range(a, b) are offsets from its first
    // number, so single(3) is {1003, 1004} and range(100, 200).single(5) is {1105, 1106}.
    const TooltipKey page{1000, 5000, &store};

    EXPECT_FALSE(page.isSingle());
    EXPECT_EQ(page.single(3), (TooltipKey{1003, 1004, &store}));
    EXPECT_TRUE(page.single(3).isSingle());
    EXPECT_EQ(page.range(100, 200), (TooltipKey{1100, 1200, &store}));
    EXPECT_EQ(page.range(100, 200).single(5), (TooltipKey{1105, 1106, &store}));
    EXPECT_EQ(page.range(100, 101).first(), 1100);
    EXPECT_TRUE(page.range(100, 101).isSingle());

    EXPECT_FALSE(noTooltip.isSingle());
    // A key is single only when it spans exactly one number and that number is not 0.
    EXPECT_FALSE((TooltipKey{0, 1, &store}).isSingle()) << "a key whose first is 0 names nothing";
    EXPECT_EQ(noTooltip.getStore(), nullptr);
}

TEST(TooltipKey, TextComesFromTheStoreOfTheFirstNumber)
{
    TooltipStore store;
    // Number 0 has a text, yet a key starting at 0 still yields "", and a key without a store
    // yields "" too.
    store.loadFromText("\n0=\"zero\"\n1003=\"Gain\"\n1000=\"Page\"");
    const TooltipKey page{1000, 5000, &store};
    EXPECT_EQ(page.single(3).text(), "Gain");
    EXPECT_EQ(page.text(), "Page");
    EXPECT_EQ((TooltipKey{0, 1, &store}).text(), "");
    EXPECT_EQ((TooltipKey{1003, 1004, nullptr}).text(), "");
}

// Records every text it is given, including the empty texts that clear a tooltip, so the tests can
// check the exact sequence.
class RecordingDisplay : public juce::Component, public TooltipDisplayComponent
{
public:
    void displayTooltip(const juce::String& text) override { shown.add(text); }
    juce::StringArray shown;
};

TEST(TooltipDisplay, IsTheNearestDisplayingComponent)
{
    RecordingDisplay outer, inner;
    juce::Component middle, widget, stray;
    outer.addChildComponent(middle);
    middle.addChildComponent(inner);
    inner.addChildComponent(widget);

    // The search starts at the component itself and stops at the first display above it, so inner
    // shadows outer for widget. A component without a display above it, or a null one, gives null.
    EXPECT_EQ(findTooltipDisplay(&widget), &inner);
    EXPECT_EQ(findTooltipDisplay(&inner), &inner);
    EXPECT_EQ(findTooltipDisplay(&middle), &outer);
    EXPECT_EQ(findTooltipDisplay(&stray), nullptr);
    EXPECT_EQ(findTooltipDisplay(nullptr), nullptr);
}

TEST(TooltipDisplay, ShowsSingleKeysAndClearsOnExitWhateverTheSetting)
{
    TooltipStore store;
    store.loadFromText("\n1000=\"Page\"\n1003=\"Gain\"");
    const TooltipKey page{1000, 5000, &store};

    RecordingDisplay display;
    juce::Component widget, stray;
    display.addChildComponent(widget);

    // A block, a key without text and a key without a store all add nothing.
    showTooltip(&widget, page);           // a block never shows itself
    showTooltip(&widget, page.single(4)); // no text: nothing
    showTooltip(&widget, TooltipKey{1003, 1004, nullptr});
    EXPECT_TRUE(display.shown.isEmpty());

    showTooltip(&widget, page.single(3));
    clearTooltip(&widget, page.single(3));
    clearTooltip(&widget, page); // a block clears nothing
    // Clearing a single key sends "", while clearing a block sends nothing.
    EXPECT_EQ(display.shown, juce::StringArray({"Gain", ""}));

    varnel::setSetting("general", "showTooltips", false);
    showTooltip(&widget, page.single(3));
    clearTooltip(&widget, page.single(3));
    varnel::setSetting("general", "showTooltips", true);
    // With the setting off, showing adds nothing but clearing still sends "", so a tooltip shown
    // before the switch can still be cleared.
    EXPECT_EQ(display.shown, juce::StringArray({"Gain", "", ""}));

    // Without a display above the component, both calls do nothing and do not fail.
    showTooltip(&stray, page.single(3)); // no display: nothing happens
    clearTooltip(&stray, page.single(3));
}
} // namespace
