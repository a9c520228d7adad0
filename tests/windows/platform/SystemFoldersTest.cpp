// The shell's Documents folders and the user-interface language on Windows.
#include "platform/SystemFolders.h"
#include "windows/WineTestSupport.h"

#include <gtest/gtest.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
using namespace varnel::platform;

// The same folder asked for through the newer known-folder interface.
std::filesystem::path knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    std::filesystem::path result;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path)))
        result = path;
    ::CoTaskMemFree(path);
    return result;
}

TEST(WindowsSystemFolders, DocumentsFoldersOfTheUserAndOfAllUsers)
{
    const auto user = userDocumentsFolder();
    const auto shared = publicDocumentsFolder();
    ASSERT_FALSE(user.empty());
    ASSERT_FALSE(shared.empty());
    EXPECT_TRUE(user.is_absolute());
    EXPECT_NE(user, shared);
    EXPECT_TRUE(std::filesystem::equivalent(user, knownFolder(FOLDERID_Documents)));
    EXPECT_TRUE(std::filesystem::equivalent(shared, knownFolder(FOLDERID_PublicDocuments)));
}

TEST(WindowsSystemFolders, ATestFolderStandsInForTheDocumentsUntilItIsCleared)
{
    const auto standIn = std::filesystem::temp_directory_path() / "varnel-documents";
    setUserDocumentsFolderForTests(standIn);
    EXPECT_EQ(userDocumentsFolder(), standIn);
    EXPECT_TRUE(std::filesystem::equivalent(publicDocumentsFolder(), knownFolder(FOLDERID_PublicDocuments)));
    setUserDocumentsFolderForTests({});
    EXPECT_TRUE(std::filesystem::equivalent(userDocumentsFolder(), knownFolder(FOLDERID_Documents)));
}

// Wine takes the user's locale from LC_ALL when a process starts, so this test runs once
// per locale: scripts/windows-wine-checks.sh starts it with LC_ALL and the language expected
// in VARNEL_TEST_EXPECTED_LANGUAGE.
TEST(WindowsSystemFolders, LanguageIsTheIsoNameOfTheUserLocale)
{
    const char* expected = std::getenv("VARNEL_TEST_EXPECTED_LANGUAGE");
    if (expected == nullptr)
        GTEST_SKIP() << "needs VARNEL_TEST_EXPECTED_LANGUAGE (run per locale by the Wine checks)";
    EXPECT_EQ(userInterfaceLanguage(), expected);
}

} // namespace
