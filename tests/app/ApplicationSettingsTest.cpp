#include "app/ApplicationSettings.h"
#include "app/Folders.h"
#include "app/SettingsKeys.h"
#include "app/UserFolders.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
using varnel::ApplicationSettings;

juce::File settingsFileIn(const juce::File& documents)
{
    return documents.getChildFile("VARNEL/KORVANE/VARNEL KORVANE.settings");
}

TEST(SettingsKey, JoinsSectionAndNameWithAFullStop)
{
    const std::vector<std::tuple<juce::String, juce::String, juce::String>> cases{
        {"", "showTooltips", "showTooltips"},
        {"general", "showTooltips", "general.showTooltips"},
        {"ChannelNames", "Main.AuxIn.Name", "ChannelNames.Main.AuxIn.Name"},
        {"general", "", "general."},
    };
    for (const auto& [section, name, key] : cases)
        EXPECT_EQ(varnel::settingsKey(section, name), key) << section << " / " << name;
}

TEST(SettingsDefaults, AMissingAutomaticUpdatesKeyMeansOn)
{
    EXPECT_TRUE(varnel::defaults::automaticUpdates);
    EXPECT_TRUE(varnel::defaults::showTooltips);
    EXPECT_TRUE(varnel::defaults::dataAnalytics);
    EXPECT_TRUE(varnel::defaults::onboardingDidNotRunYet);
}

TEST(SettingsStorage, IsAnXmlFileNamedAfterTheProgramInItsDocumentsFolder)
{
    const juce::File documents("/home/someone/Documents");
    const auto options = ApplicationSettings::storageOptions(documents);

    EXPECT_EQ(options.getDefaultFile(), settingsFileIn(documents));
    EXPECT_EQ(options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ(options.millisecondsBeforeSaving, 3000);
    EXPECT_FALSE(options.commonToAllUsers);
    EXPECT_FALSE(options.ignoreCaseOfKeyNames);
    EXPECT_FALSE(options.doNotSave);
    EXPECT_EQ(options.processLock, nullptr);
}

TEST(SettingsStorage, WithoutADocumentsFolderStaysBelowTheUsersOwnFolders)
{
    const auto file = ApplicationSettings::storageOptions(juce::File()).getDefaultFile();
    EXPECT_TRUE(file.isAChildOf(juce::File::getSpecialLocation(juce::File::userHomeDirectory)))
        << file.getFullPathName();
    EXPECT_EQ(file.getFileName(), "VARNEL KORVANE.settings");
}

class SettingsFileTest : public ::testing::Test
{
protected:
    juce::TemporaryFile folder;
    juce::File documents = folder.getFile();
    juce::PropertiesFile::Options options = ApplicationSettings::storageOptions(documents);
    juce::File file = settingsFileIn(documents);

    void TearDown() override { documents.deleteRecursively(); }
};

TEST_F(SettingsFileTest, ValuesSurviveSavingAndReopening)
{
    {
        juce::PropertiesFile settings(options);
        settings.setValue(varnel::settingsKey(varnel::keys::general, varnel::keys::automaticUpdates), false);
        settings.setValue(varnel::settingsKey(varnel::keys::general, varnel::keys::dataAnalytics), true);
        settings.setValue("ChannelNames.Main.AuxIn.Name", juce::String::fromUTF8("Büro <Mic> & \"Bass\""));
    } // the destructor writes pending changes

    ASSERT_TRUE(file.existsAsFile());
    const auto xml = juce::parseXML(file);
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasTagName("PROPERTIES"));
    EXPECT_EQ(xml->getChildByAttribute("name", "general.automaticUpdates")->getStringAttribute("val"), "0");
    EXPECT_EQ(xml->getChildByAttribute("name", "general.dataAnalytics")->getStringAttribute("val"), "1");

    juce::PropertiesFile reopened(options);
    EXPECT_TRUE(reopened.isValidFile());
    EXPECT_FALSE(reopened.getBoolValue("general.automaticUpdates", true));
    EXPECT_TRUE(reopened.getBoolValue("general.dataAnalytics", false));
    EXPECT_EQ(reopened.getValue("ChannelNames.Main.AuxIn.Name"), juce::String::fromUTF8("Büro <Mic> & \"Bass\""));
    EXPECT_TRUE(reopened.getBoolValue("general.showTooltips", true)) << "a missing key gives the default";
}

TEST_F(SettingsFileTest, AChangeIsWrittenThreeSecondsLater)
{
    // Nothing may be written within the 3000 ms after the last change. A busy machine may let
    // more time pass than the test meant to wait: a file counts as early only when it exists
    // while less than that time has passed (the clock read after the look at the file).
    const auto since = [](juce::uint32 start) { return juce::Time::getMillisecondCounter() - start; };
    juce::PropertiesFile settings(options);
    const auto changed = juce::Time::getMillisecondCounter();
    settings.setValue("general.showTooltips", false);

    varnel::testing::pumpFor(2000);
    const bool writtenEarly = file.existsAsFile();
    EXPECT_FALSE(writtenEarly && since(changed) < 3000) << "written before its time";
    if (writtenEarly)
        file.deleteFile(); // written on time by a slow run: the next change writes it again

    const auto changedAgain = juce::Time::getMillisecondCounter();
    settings.setValue("general.dataAnalytics", false); // restarts the wait
    varnel::testing::pumpFor(2000);
    const bool writtenBeforeRestartedWait = file.existsAsFile();
    EXPECT_FALSE(writtenBeforeRestartedWait && since(changedAgain) < 3000)
        << "a later change restarts the 3000 ms wait";

    EXPECT_TRUE(varnel::testing::pumpUntil([&] { return file.existsAsFile(); }));
    juce::PropertiesFile reopened(options);
    EXPECT_FALSE(reopened.getBoolValue("general.showTooltips", true));
    EXPECT_FALSE(reopened.getBoolValue("general.dataAnalytics", true));
}

// Files that are not readable settings: each is moved aside untouched, the
// complete entries found in it are kept, and new settings go to a fresh file.
TEST_F(SettingsFileTest, DamagedFilesAreKeptAsideAndWhatCanBeReadIsKept)
{
    const juce::String valid = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                               "  <VALUE name=\"general.showTooltips\" val=\"0\"/>\n"
                               "  <VALUE name=\"ChannelNames.Main.MixerA.Name\" val=\"Stream\"/>\n"
                               "  <VALUE name=\"general.dataAnalytics\" val=\"0\"/>\n</PROPERTIES>\n";
    juce::MemoryBlock binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(std::array<juce::uint8, 1>{static_cast<juce::uint8>((i * 7919) & 0xFF)}.data(), 1);
    const std::string latin1Text = "<PROPERTIES><VALUE name=\"a\" val=\"B\xFC"
                                   "ro\"/>\xFF\xFE";
    const juce::MemoryBlock latin1(latin1Text.data(), latin1Text.size());
    const auto textBlock = [](const juce::String& text) {
        return juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8());
    };
    const auto cutAt = [&valid](const char* marker) {
        return juce::MemoryBlock(valid.toRawUTF8(), static_cast<size_t>(valid.indexOf(marker)));
    };
    juce::MemoryBlock huge;
    huge.setSize(5 * 1024 * 1024, true);
    huge.copyFrom(valid.toRawUTF8(), 0, valid.getNumBytesAsUTF8());

    // More entries than the program ever writes, and entries that never end:
    // the framework's loader, and a salvage walking the text from its start
    // for every entry, took time growing with the square of their number.
    std::string manyEntries = "<PROPERTIES>";
    std::map<juce::String, juce::String> firstEntries;
    for (int i = 0; i < 5000; ++i)
    {
        const auto name = "key" + std::to_string(i);
        manyEntries += "<VALUE name=\"" + name + "\" val=\"1\"/>";
        if (i < 4096)
            firstEntries[name] = "1";
    }
    manyEntries += "</PROPERTIES>";
    std::string unendedEntries = "<PROPERTIES>";
    for (int i = 0; i < 200000; ++i)
        unendedEntries += "<VALUE name=\"a\" ";
    const auto deepEntry = "<VALUE name=\"deep\">" + juce::String::repeatedString("<a>", 100000)
                           + juce::String::repeatedString("</a>", 100000) + "</VALUE>\n";

    struct Case
    {
        const char* what;
        juce::MemoryBlock contents;
        std::map<juce::String, juce::String> salvaged;
    };
    const std::vector<Case> cases{
        {"cut off after two entries",
         cutAt("ral.dataAnalytics"),
         {{"general.showTooltips", "0"}, {"ChannelNames.Main.MixerA.Name", "Stream"}}},
        {"cut off inside the first entry", cutAt("\"0\"/>"), {}},
        {"binary", binary, {}},
        {"not UTF-8 and unbalanced", latin1, {{"a", juce::String::fromUTF8("Büro")}}},
        {"far too big", huge, {}},
        {"unrelated XML", juce::MemoryBlock("<html><body/></html>", 20), {}},
        // The framework's reader never ends on an instruction that text follows.
        {"an instruction among the entries",
         textBlock(valid.replace("  <VALUE name=\"general.data", "<?x?>t<VALUE name=\"general.data")),
         {{"general.showTooltips", "0"}, {"ChannelNames.Main.MixerA.Name", "Stream"}, {"general.dataAnalytics", "0"}}},
        {"an instruction inside an entry",
         textBlock(valid.replace("val=\"0\"/>", "><?x?>t</VALUE>")),
         {{"ChannelNames.Main.MixerA.Name", "Stream"}}},
        // The framework's reader recurses for each level and runs out of stack.
        {"an entry nested far deeper than settings",
         textBlock(valid.replace("  <VALUE name=\"general.data", deepEntry + "  <VALUE name=\"general.data")),
         {{"general.showTooltips", "0"}, {"ChannelNames.Main.MixerA.Name", "Stream"}, {"general.dataAnalytics", "0"}}},
        // The framework writes an entry's elements back as text and crashes on
        // an element holding elements that follows text.
        {"an element after text inside an entry",
         textBlock(valid.replace("name=\"general.showTooltips\" val=\"0\"/>",
                                 "name=\"general.showTooltips\"><a>t<b><c/></b></a></VALUE>")),
         {{"ChannelNames.Main.MixerA.Name", "Stream"}, {"general.dataAnalytics", "0"}}},
        // The framework's reader steps over the character after a malformed
        // reference: the end of the text, or a value's closing quote.
        {"cut off inside a character reference",
         textBlock("<PROPERTIES><VALUE name=\"general.showTooltips\" val=\"0\"/>x&#x4"),
         {{"general.showTooltips", "0"}}},
        {"a malformed character reference in a value",
         textBlock(valid.replace("\"Stream\"", "\"B&#25\"")),
         {{"general.showTooltips", "0"}, {"general.dataAnalytics", "0"}}},
        // An unknown entity's name is read as text, here as XML ending inside a reference.
        {"an unknown entity",
         textBlock(valid.replace("\"Stream\"", "\"S\"/>&<a &#x41;")),
         {{"general.showTooltips", "0"}, {"ChannelNames.Main.MixerA.Name", "S"}, {"general.dataAnalytics", "0"}}},
        {"more entries than the program writes", juce::MemoryBlock(manyEntries.data(), manyEntries.size()),
         firstEntries},
        {"entries that never end", juce::MemoryBlock(unendedEntries.data(), unendedEntries.size()), {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        documents.deleteRecursively();
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(file.replaceWithData(c.contents.getData(), c.contents.getSize()));

        const auto recovery = ApplicationSettings::recoverDamagedFile(options);
        EXPECT_TRUE(recovery.fileWasDamaged);
        EXPECT_TRUE(recovery.canSave);
        EXPECT_EQ(recovery.salvaged.size(), static_cast<int>(c.salvaged.size()));
        for (const auto& [key, value] : c.salvaged)
            EXPECT_EQ(recovery.salvaged[key], value) << key;

        juce::MemoryBlock aside;
        ASSERT_TRUE(file.getSiblingFile("VARNEL KORVANE.settings.unreadable").loadFileAsData(aside));
        EXPECT_EQ(aside, c.contents) << "the damaged file is kept as it was";

        juce::PropertiesFile settings(options);
        EXPECT_TRUE(settings.getBoolValue("general.automaticUpdates", true));
        settings.setValue("general.automaticUpdates", false);
        ASSERT_TRUE(settings.save());
        juce::PropertiesFile reopened(options);
        EXPECT_TRUE(reopened.isValidFile());
        EXPECT_FALSE(reopened.getBoolValue("general.automaticUpdates", true));
    }
}

TEST_F(SettingsFileTest, ReadableAndEmptyFilesAreLeftAlone)
{
    for (const juce::String& contents :
         {juce::String("<PROPERTIES><VALUE name=\"x\" val=\"1\"/></PROPERTIES>"), juce::String(),
          // Elements inside an entry, none after text: the framework reads them as text.
          juce::String("<PROPERTIES><VALUE name=\"x\"><a k=\"1\"><b><c/></b>t</a></VALUE></PROPERTIES>"),
          // Well-formed character references, as the framework writes them.
          juce::String("<PROPERTIES><VALUE name=\"x\" val=\"&#65;&#x42;&#x0000004a;&amp;&LT;&gt;&quot;&apos;\"/>"
                       "</PROPERTIES>")})
    {
        documents.deleteRecursively();
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(file.replaceWithText(contents));

        const auto recovery = ApplicationSettings::recoverDamagedFile(options);
        EXPECT_FALSE(recovery.fileWasDamaged) << contents;
        EXPECT_TRUE(recovery.canSave);
        EXPECT_EQ(file.loadFileAsString(), contents);
        EXPECT_FALSE(file.getSiblingFile("VARNEL KORVANE.settings.unreadable").exists());
    }
}

TEST_F(SettingsFileTest, ADamagedFileThatCannotBeMovedAsideIsNotToBeOverwritten)
{
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    ASSERT_TRUE(file.replaceWithText("<PROPERTIES><VALUE name="));
    // A non-empty folder where the damaged file would be moved.
    const auto blocker = file.getSiblingFile("VARNEL KORVANE.settings.unreadable");
    ASSERT_TRUE(blocker.getChildFile("keep").create());

    const auto recovery = ApplicationSettings::recoverDamagedFile(options);
    EXPECT_TRUE(recovery.fileWasDamaged);
    EXPECT_FALSE(recovery.canSave);
    EXPECT_EQ(file.loadFileAsString(), "<PROPERTIES><VALUE name=");
}

// The process-wide store is created once and never again after deletion, so
// its life is checked in child processes with their own HOME.
class ApplicationSettingsLifecycle : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

[[noreturn]] void exitWith(bool ok)
{
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 1);
}

juce::File freshHome()
{
    auto home = juce::File::createTempFile("home");
    home.createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv("XDG_CONFIG_HOME");
    return home;
}

TEST_F(ApplicationSettingsLifecycle, StoreReadsWritesAndSavesOnDeletion)
{
    EXPECT_EXIT(
        {
            const auto home = freshHome();
            const auto expected = settingsFileIn(home.getChildFile("Documents"));

            auto* settings = ApplicationSettings::getInstance();
            bool ok = settings != nullptr && settings->getFile() == expected
                      && ApplicationSettings::getInstance() == settings;

            // First start: the defaults hold.
            ok = ok && varnel::getBoolSetting("general", "automaticUpdates", varnel::defaults::automaticUpdates);
            ok = ok && varnel::getStringSetting("ChannelNames", "Main.AuxIn.Name", "Aux in") == "Aux in";

            varnel::setSetting("general", "automaticUpdates", false);
            varnel::setSetting("ChannelNames", "Main.AuxIn.Name", "Synth");
            ok = ok && !varnel::getBoolSetting("general", "automaticUpdates", true);
            ok = ok && varnel::getStringSetting("ChannelNames", "Main.AuxIn.Name", {}) == "Synth";
            ok = ok && !expected.existsAsFile(); // not before 3000 ms

            // A change made shortly before quitting is written by the deletion.
            ApplicationSettings::deleteInstance();
            juce::PropertiesFile written(expected, ApplicationSettings::storageOptions({}));
            ok = ok && !written.getBoolValue("general.automaticUpdates", true)
                 && written.getValue("ChannelNames.Main.AuxIn.Name") == "Synth";

            // Never created again; reads give defaults, writes go nowhere.
            ok = ok && ApplicationSettings::getInstance() == nullptr;
            ok = ok && varnel::getBoolSetting("general", "automaticUpdates", true);
            varnel::setSetting("general", "dataAnalytics", false);
            ApplicationSettings::deleteInstance();
            exitWith(ok);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ApplicationSettingsLifecycle, StoreKeepsSalvagedEntriesOfACutOffFile)
{
    EXPECT_EXIT(
        {
            const auto home = freshHome();
            const auto file = settingsFileIn(home.getChildFile("Documents"));
            file.getParentDirectory().createDirectory();
            file.replaceWithText("<?xml version=\"1.0\"?>\n<PROPERTIES>\n"
                                 "  <VALUE name=\"general.showTooltips\" val=\"0\"/>\n  <VALUE name=\"gen");

            bool ok = !varnel::getBoolSetting("general", "showTooltips", true);
            ok = ok && varnel::getBoolSetting("general", "automaticUpdates", true);
            ApplicationSettings::deleteInstance();

            juce::PropertiesFile written(file, ApplicationSettings::storageOptions({}));
            ok = ok && written.isValidFile() && !written.getBoolValue("general.showTooltips", true);
            exitWith(ok);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ApplicationSettingsLifecycle, StoreNeverOverwritesADamagedFileItCannotMoveAside)
{
    EXPECT_EXIT(
        {
            const auto home = freshHome();
            const auto file = settingsFileIn(home.getChildFile("Documents"));
            file.getParentDirectory().createDirectory();
            const juce::String damaged = "\x01\x02 not a settings file";
            file.replaceWithText(damaged);
            file.getSiblingFile("VARNEL KORVANE.settings.unreadable").getChildFile("keep").create();

            bool ok = varnel::getBoolSetting("general", "showTooltips", true);
            varnel::setSetting("general", "showTooltips", false);
            ok = ok && !varnel::getBoolSetting("general", "showTooltips", true);
            varnel::testing::pumpFor(3500); // past the store's 3000 ms write delay: still no write
            ApplicationSettings::deleteInstance();
            ok = ok && file.loadFileAsString() == damaged;
            exitWith(ok);
        },
        ::testing::ExitedWithCode(0), "");
}

// Each damaged file below holds entries the framework's own loader would read
// (showTooltips off): a session that cannot move it aside must start from the
// defaults instead, and leave the file byte for byte as it was.
TEST_F(ApplicationSettingsLifecycle, ADamagedFileThatStaysInPlaceIsNeverParsed)
{
    const std::string entry = "<PROPERTIES><VALUE name=\"general.showTooltips\" val=\"0\"/></PROPERTIES>";
    const std::vector<std::pair<const char*, std::string>> cases{
        {"bytes that are no UTF-8", "<?xml version=\"1.0\"?>\n<!-- \xff\xfe\xc0 -->" + entry},
        {"far too large", entry + "<!--" + std::string(5 * 1024 * 1024, 'x') + "-->"},
        {"cut off and no UTF-8", "<PROPERTIES><VALUE name=\"general.showTooltips\" val=\"0\"/>\xc3"},
    };
    for (const auto& [name, contents] : cases)
    {
        EXPECT_EXIT(
            {
                const auto home = freshHome();
                const auto file = settingsFileIn(home.getChildFile("Documents"));
                file.getParentDirectory().createDirectory();
                file.replaceWithData(contents.data(), contents.size());
                // A non-empty folder where the damaged file would be moved.
                file.getSiblingFile("VARNEL KORVANE.settings.unreadable").getChildFile("keep").create();

                bool ok = varnel::getBoolSetting("general", "showTooltips", true);
                // Changes hold for the session and reach no file.
                varnel::setSetting("general", "automaticUpdates", false);
                ok = ok && !varnel::getBoolSetting("general", "automaticUpdates", true);
                varnel::testing::pumpFor(3500); // past the store's 3000 ms write delay: still no write
                ApplicationSettings::deleteInstance();

                juce::MemoryBlock after;
                ok = ok && file.loadFileAsData(after) && after.getSize() == contents.size()
                     && std::memcmp(after.getData(), contents.data(), contents.size()) == 0;
                ok = ok && home.findChildFiles(juce::File::findFiles, true, "*").size() == 2;
                exitWith(ok);
            },
            ::testing::ExitedWithCode(0), "")
            << name;
    }
}
} // namespace
