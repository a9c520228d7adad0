/*
 * Tests, outside Windows, the helpers the driver back end uses to find and load a library.
 * readClassesRootDefaultValue reads a text file named by VARNEL_REGISTRY_FILE in place of the
 * registry. DynamicLibrary loads by path and looks up symbols, and fileExists accepts regular
 * files only. The registry fixture points the variable at a per-process temporary file in SetUp
 * and removes both in TearDown, so each test writes just the content it needs.
 */
#if !defined(_WIN32)
// The stand-in registry file and run-time library loading.

#include "platform/DynamicLibrary.h"
#include "platform/FileExists.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

class StandinRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = std::filesystem::temp_directory_path() / ("varnel-registry-test-" + std::to_string(::getpid()) + ".txt");
        ::setenv("VARNEL_REGISTRY_FILE", file.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("VARNEL_REGISTRY_FILE");
        std::filesystem::remove(file);
    }
    void write(const std::string& content) { std::ofstream(file) << content; }

    std::filesystem::path file;
};

// Sections and the key match regardless of case. Lines starting with ; or # and blank lines are
// skipped, and spaces around the value line are trimmed. Only the @ line of the matching section
// is taken, not the first @ in the file.
TEST_F(StandinRegistry, ReadsTheDefaultValueOfTheNamedKey)
{
    write("; comment\n"
          "[HKEY_CLASSES_ROOT\\CLSID\\{other}\\InprocServer32]\n"
          "@=/wrong/library.so\n"
          "\n"
          "[hkey_classes_root\\clsid\\{6E14A9C3-3B07-4D52-9F81-D27A6C0B4E38}\\inprocserver32]\n"
          "# the library\n"
          "  @=/opt/driver/libtusb.so  \n");
    EXPECT_EQ(
        varnel::platform::readClassesRootDefaultValue(L"CLSID\\{6e14a9c3-3b07-4d52-9f81-d27a6c0b4e38}\\InprocServer32"),
        std::wstring(L"/opt/driver/libtusb.so"));
}

// Three ways of finding nothing each give an empty optional: a section without an @ line, a key
// with no section, and a file that no longer exists.
TEST_F(StandinRegistry, MissingKeyValueOrFileGivesNothing)
{
    write("[HKEY_CLASSES_ROOT\\CLSID\\{a}\\InprocServer32]\n"
          "Other=value\n");
    EXPECT_FALSE(varnel::platform::readClassesRootDefaultValue(L"CLSID\\{a}\\InprocServer32"));
    EXPECT_FALSE(varnel::platform::readClassesRootDefaultValue(L"CLSID\\{b}\\InprocServer32"));
    std::filesystem::remove(file);
    EXPECT_FALSE(varnel::platform::readClassesRootDefaultValue(L"CLSID\\{a}\\InprocServer32"));
}

// A failed load returns null and fills the error text. A loaded library gives null for a name it
// does not export and a pointer for one it does.
TEST(DynamicLibrary, LoadFailureAndMissingSymbols)
{
    std::string error;
    EXPECT_EQ(varnel::platform::DynamicLibrary::load("/nonexistent/libnothing.so", &error), nullptr);
    EXPECT_FALSE(error.empty());

    const auto libc = varnel::platform::DynamicLibrary::load("libc.so.6");
    ASSERT_NE(libc, nullptr);
    EXPECT_NE(libc->symbol("strlen"), nullptr);
    EXPECT_EQ(libc->symbol("TUSBAUDIO_NoSuchFunction"), nullptr);
}

// A folder and a missing path are both refused, while an existing file under /proc is accepted.
TEST(FileExists, OnlyRegularFiles)
{
    EXPECT_TRUE(varnel::platform::fileExists("/proc/self/status"));
    EXPECT_FALSE(varnel::platform::fileExists(std::filesystem::temp_directory_path()));
    EXPECT_FALSE(varnel::platform::fileExists("/nonexistent/file"));
}

} // namespace
#endif
