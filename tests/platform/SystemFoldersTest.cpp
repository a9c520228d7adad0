/*
 * Tests the platform helpers that derive the interface language from locale environment variables
 * and find the user and public documents folders from an xdg user-dirs file. Folder tests each
 * build a TemporaryHome, which gives them a fresh HOME and a ScopedEnvironment to set variables
 * through. Language tests are tables of inputs and expected results, and each failure message
 * streams the input.
 */
#include "platform/SystemFolders.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace
{
namespace fs = std::filesystem;

using varnel::testing::ScopedEnvironment;

// Gives a test its own HOME: a unique directory from mkdtemp, with XDG_CONFIG_HOME unset so the
// folder lookup uses HOME/.config. The destructor deletes the whole tree.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so it needs the writable buffer of a
        // std::string rather than a literal.
        std::string pattern = (fs::temp_directory_path() / "varnel-home-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        environment.set("HOME", path.string());
        // std::nullopt stands for an unset variable, as it does in the locale cases.
        environment.set("XDG_CONFIG_HOME", std::nullopt);
    }
    ~TemporaryHome() { fs::remove_all(path); }

    void writeUserDirs(const std::string& contents, const fs::path& configFolder = {})
    {
        // An empty configFolder means HOME/.config, which is where the lookup lands while
        // XDG_CONFIG_HOME stays unset.
        const auto folder = configFolder.empty() ? path / ".config" : configFolder;
        fs::create_directories(folder);
        std::ofstream(folder / "user-dirs.dirs") << contents;
    }

    fs::path path;
    ScopedEnvironment environment;
};

TEST(LanguageOfLocaleName, TakesTheLanguagePartOfLocaleNames)
{
    // The language is the leading run of two or three letters, lowercased, before a `_`, `.`, `@`
    // or `-`. For example, "EN_us" gives "en" and "ast_ES.UTF-8" gives "ast". C, POSIX and
    // prefixes of other lengths or with digits give an empty result.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"de_DE.UTF-8", "de"},   {"zh_CN", "zh"}, {"fr", "fr"},  {"EN_us", "en"}, {"pt-BR", "pt"}, {"sr@latin", "sr"},
        {"ast_ES.UTF-8", "ast"}, {"C", ""},       {"POSIX", ""}, {"", ""},        {"e", ""},       {"english_US", ""},
        {"de1_DE", ""},          {"_DE", ""},     {"12", ""},
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(varnel::platform::languageOfLocaleName(locale), language) << locale;
}

TEST(UserInterfaceLanguage, FollowsTheLocaleVariablesInTheirOrderOfPrecedence)
{
    struct Case
    {
        std::optional<std::string> language, lcAll, lcMessages, lang;
        std::string expected;
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG, and the first entry of LANGUAGE beats all of
    // them. Unset, C, POSIX or unparsable locales fall back to "en".
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, std::nullopt, "de_DE.UTF-8", "de"},
        {std::nullopt, std::nullopt, "fr_FR.UTF-8", "de_DE.UTF-8", "fr"},
        {std::nullopt, "it_IT", "fr_FR.UTF-8", "de_DE.UTF-8", "it"},
        {"es:en", std::nullopt, std::nullopt, "de_DE.UTF-8", "es"},
        {"es:en", std::nullopt, std::nullopt, "C", "en"}, // LANGUAGE is ignored under the C locale
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "en"},
        {std::nullopt, std::nullopt, std::nullopt, "C.UTF-8", "en"},
        {std::nullopt, std::nullopt, std::nullopt, "POSIX", "en"},
        {std::nullopt, "", "", "zh_CN.UTF-8", "zh"}, // empty variables do not count
        {std::nullopt, std::nullopt, std::nullopt, "garbage!!", "en"},
    };
    for (const auto& c : cases)
    {
        // A new environment per case, so every case sets all four variables itself.
        ScopedEnvironment environment;
        environment.set("LANGUAGE", c.language);
        environment.set("LC_ALL", c.lcAll);
        environment.set("LC_MESSAGES", c.lcMessages);
        environment.set("LANG", c.lang);
        EXPECT_EQ(varnel::platform::userInterfaceLanguage(), c.expected)
            << "LANGUAGE=" << c.language.value_or("-") << " LC_ALL=" << c.lcAll.value_or("-")
            << " LC_MESSAGES=" << c.lcMessages.value_or("-") << " LANG=" << c.lang.value_or("-");
    }
}

TEST(UserDocumentsFolder, IsDocumentsBelowHomeWithoutXdgUserDirs)
{
    TemporaryHome home;
    EXPECT_EQ(varnel::platform::userDocumentsFolder(), home.path / "Documents");
    EXPECT_EQ(varnel::platform::publicDocumentsFolder(), home.path / "Public");
}

TEST(UserDocumentsFolder, ATestFolderStandsInUntilItIsCleared)
{
    TemporaryHome home;
    home.writeUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    // The override replaces only the user folder; the public folder still resolves normally.
    // Clearing it with an empty path makes the file's entry apply again.
    varnel::platform::setUserDocumentsFolderForTests(home.path / "elsewhere");
    EXPECT_EQ(varnel::platform::userDocumentsFolder(), home.path / "elsewhere");
    EXPECT_EQ(varnel::platform::publicDocumentsFolder(), home.path / "Public");
    varnel::platform::setUserDocumentsFolderForTests({});
    EXPECT_EQ(varnel::platform::userDocumentsFolder(), home.path / "Dokumente");
}

TEST(UserDocumentsFolder, ReadsTheXdgUserDirsFile)
{
    TemporaryHome home;
    home.writeUserDirs("# written by xdg-user-dirs-update\n"
                       "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                       "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                       "XDG_PUBLICSHARE_DIR=\"/srv/shared docs\"\n");
    EXPECT_EQ(varnel::platform::userDocumentsFolder(), home.path / "Dokumente");
    EXPECT_EQ(varnel::platform::publicDocumentsFolder(), fs::path("/srv/shared docs"));
}

TEST(UserDocumentsFolder, IgnoresEntriesItCannotUse)
{
    // The rejected entries are an unquoted value, a relative path, `$HOME` not followed by a
    // slash, a commented line, a longer key, and binary bytes. The length 10 keeps the embedded
    // NUL in the string.
    const std::vector<std::string> unusable{
        "XDG_DOCUMENTS_DIR=$HOME/Unquoted\n",        "XDG_DOCUMENTS_DIR=\"relative/path\"\n",
        "XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n",       "#XDG_DOCUMENTS_DIR=\"$HOME/Commented\"\n",
        "XDG_DOCUMENTS_DIR_OTHER=\"$HOME/Other\"\n", std::string("\0\xff\xfe binary", 10),
    };
    for (const auto& contents : unusable)
    {
        // A fresh home per case, so one case's file cannot leak into the next.
        TemporaryHome home;
        home.writeUserDirs(contents);
        EXPECT_EQ(varnel::platform::userDocumentsFolder(), home.path / "Documents") << contents;
    }
}

TEST(UserDocumentsFolder, HonoursXdgConfigHome)
{
    TemporaryHome home;
    const auto config = home.path / "elsewhere";
    home.writeUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", config);
    // The file sits outside HOME/.config, so finding Docs shows that XDG_CONFIG_HOME was read,
    // while `$HOME` still expands to the temporary home.
    home.environment.set("XDG_CONFIG_HOME", config.string());
    EXPECT_EQ(varnel::platform::userDocumentsFolder(), home.path / "Docs");
}
} // namespace
