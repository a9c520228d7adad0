#include "app/Translations.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel
{
namespace
{
class TranslationsTest : public ::testing::Test
{
protected:
    void SetUp() override { juce::LocalisedStrings::setCurrentMappings(nullptr); }
    void TearDown() override
    {
        juce::LocalisedStrings::setCurrentMappings(nullptr);
        documents.deleteRecursively();
    }

    juce::File documents = juce::File::createTempFile("documents");
};

TEST_F(TranslationsTest, FileIsNamedByTheLanguageBelowTheProgramFolder)
{
    EXPECT_EQ(
        translationFile(documents, "de"),
        documents.getChildFile("VARNEL").getChildFile("KORVANE").getChildFile("translations").getChildFile("de.txt"));
    EXPECT_EQ(translationFile(juce::File(), "de"), juce::File());
}

TEST_F(TranslationsTest, InstalledFileTranslatesCaseSensitively)
{
    const auto file = translationFile(documents, "de");
    ASSERT_TRUE(file.create().wasOk());
    ASSERT_TRUE(file.replaceWithText(
        juce::CharPointer_UTF8("language: German\n"
                               "\"No VARNEL device connected!\" = \"Kein VARNEL-Ger\xc3\xa4t angeschlossen!\"\n"
                               "\"Quit\" = \"Beenden\"\n")));
    EXPECT_TRUE(installTranslations(file));
    EXPECT_EQ(juce::translate("Quit"), "Beenden");
    EXPECT_EQ(juce::translate("No VARNEL device connected!"),
              juce::CharPointer_UTF8("Kein VARNEL-Ger\xc3\xa4t angeschlossen!"));
    EXPECT_EQ(juce::translate("quit"), "quit");
    EXPECT_EQ(juce::translate("Not in the file"), "Not in the file");
}

// The framework's parser looks for each quote of "original" = "translation" after the previous
// one: a line that lacks the first two would send it past the end of the text. Such a line is
// skipped; every other line reads as before.
TEST_F(TranslationsTest, LineWithoutItsQuotesIsSkipped)
{
    const auto file = translationFile(documents, "de");
    ASSERT_TRUE(file.create().wasOk());
    ASSERT_TRUE(file.replaceWithText("\"Quit\" = \"Beenden\"\n"
                                     "\"Check for updates\n"
                                     "\"Close\" = Schliessen\n"
                                     "\"About\" = \"Info\n"
                                     "\"Help\" = \"Hilfe\"\n"));
    EXPECT_TRUE(installTranslations(file));
    EXPECT_EQ(juce::translate("Quit"), "Beenden");
    EXPECT_EQ(juce::translate("Check for updates"), "Check for updates");
    EXPECT_EQ(juce::translate("Close"), "Close");
    EXPECT_EQ(juce::translate("About"), "Info"); // the translation runs to the end of its line
    EXPECT_EQ(juce::translate("Help"), "Hilfe");
}

// The framework's loading takes time growing with the square of the number of entries: a file
// of more entries than any translation has (a few hundred) is no translation.
TEST_F(TranslationsTest, AFileOfFarMoreEntriesThanTextsInstallsNothing)
{
    const auto file = translationFile(documents, "de");
    ASSERT_TRUE(file.create().wasOk());
    for (const int count : {10000, 10001})
    {
        std::string text = "language: German\n\"Quit\" = \"Beenden\"\n";
        for (int i = 1; i < count; ++i)
            text += "\"text " + std::to_string(i) + "\" = \"Text\"\n";
        text += "\"unfinished\n"; // not an entry
        ASSERT_TRUE(file.replaceWithData(text.data(), text.size()));
        juce::LocalisedStrings::setCurrentMappings(nullptr);

        EXPECT_EQ(installTranslations(file), count == 10000) << count;
        EXPECT_EQ(juce::translate("Quit"), count == 10000 ? "Beenden" : "Quit") << count;
    }
}

TEST_F(TranslationsTest, MissingFileOrFolderInstallsNothing)
{
    const auto file = translationFile(documents, "fr");
    EXPECT_FALSE(installTranslations(file));
    ASSERT_TRUE(file.createDirectory().wasOk());
    EXPECT_FALSE(installTranslations(file));
    EXPECT_FALSE(installTranslations(juce::File()));
    EXPECT_EQ(juce::LocalisedStrings::getCurrentMappings(), nullptr);
    EXPECT_EQ(juce::translate("Quit"), "Quit");
}
} // namespace
} // namespace varnel
