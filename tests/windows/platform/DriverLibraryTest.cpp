// The driver library's loading path on Windows: its location registered under the driver's
// class id, read back from the registry, checked for existence, loaded with LoadLibraryW and
// called through functions looked up by name. The library is the Windows build of the
// stand-in (tusbaudio_standin.dll beside this program), registered for the test's duration.
#include "platform/DynamicLibrary.h"
#include "platform/FileExists.h"
#include "platform/Registry.h"
#include "platform/driver/TusbAudioApi.h"
#include "windows/WineTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using namespace varnel::platform;
using varnel::testing::ScopedClassesRootKey;

using varnel::testing::programFolder;
// An alias of the function, so each call builds the path afresh from the program's folder.
const auto standinLibrary = varnel::testing::standinDriverLibrary;

TEST(WindowsDriverLibrary, FoundThroughTheClassIdAndLoaded)
{
    // Without the built DLL beside the program every later step would fail, so the test stops here
    // with a hint.
    ASSERT_TRUE(fileExists(standinLibrary())) << "build tusbaudio_standin first";
    // The key lives only for this test; UnregisteredLocationIsNotFound expects it to be gone
    // again.
    ScopedClassesRootKey key{std::wstring(tusb::kLibraryRegistryKey)};
    key.setDefault(REG_SZ, standinLibrary().wstring());

    // Each step of the chain (registry read, existence check, load) is asserted on its own, so a
    // failure shows which step broke.
    const auto location = readClassesRootDefaultValue(tusb::kLibraryRegistryKey);
    ASSERT_TRUE(location.has_value());
    ASSERT_TRUE(fileExists(*location));
    std::string error;
    // On failure load returns null and writes the reason into error, which the assertion prints.
    const auto library = DynamicLibrary::load(*location, &error);
    ASSERT_NE(library, nullptr) << error;

    // Every name of the contract must resolve, while a made-up name must give null, so symbol
    // cannot simply succeed for any name.
    for (const std::string_view name : tusb::kFunctionNames)
        EXPECT_NE(library->symbol(std::string(name).c_str()), nullptr) << name;
    EXPECT_EQ(library->symbol("TUSBAUDIO_NoSuchFunction"), nullptr);

    // Calls cross into the library with the contract's types: version check, then the
    // properties of the first emulated device.
    const auto checkVersion = library->function<tusb::CheckApiVersionFn>("TUSBAUDIO_CheckApiVersion");
    // A matching version gives kStatusOk; a major version one higher gives kStatusVersionMismatch.
    EXPECT_EQ(checkVersion(tusb::kApiVersionMajor, tusb::kApiVersionMinor), tusb::kStatusOk);
    EXPECT_EQ(checkVersion(tusb::kApiVersionMajor + 1, 0), tusb::kStatusVersionMismatch);

    // Enumeration comes first, since the count and the open by index rely on it; index 0 is the
    // first emulated device.
    ASSERT_EQ(library->function<tusb::EnumerateDevicesFn>("TUSBAUDIO_EnumerateDevices")(), tusb::kStatusOk);
    ASSERT_GE(library->function<tusb::GetDeviceCountFn>("TUSBAUDIO_GetDeviceCount")(), 1u);
    tusb::Handle handle = 0;
    ASSERT_EQ(library->function<tusb::OpenDeviceByIndexFn>("TUSBAUDIO_OpenDeviceByIndex")(0, &handle), tusb::kStatusOk);
    tusb::DeviceProperties properties{};
    EXPECT_EQ(library->function<tusb::GetDevicePropertiesFn>("TUSBAUDIO_GetDeviceProperties")(handle, &properties),
              tusb::kStatusOk);
    // Only the low 16 bits of vendorId are compared, so any higher bits the library sets do not
    // matter.
    EXPECT_EQ(properties.vendorId & 0xFFFF, 0xE4B9u);
    EXPECT_NE(properties.serialNumber[0], u'\0');
    EXPECT_EQ(library->function<tusb::CloseDeviceFn>("TUSBAUDIO_CloseDevice")(handle), tusb::kStatusOk);
}

// No key is registered here, so the look-up must give nothing rather than an empty path.
TEST(WindowsDriverLibrary, UnregisteredLocationIsNotFound)
{
    EXPECT_FALSE(readClassesRootDefaultValue(tusb::kLibraryRegistryKey).has_value());
}

// The load is tried with and without an error string; both give null, and the first also gives a
// reason.
TEST(WindowsDynamicLibrary, LoadFailureGivesTheReason)
{
    std::string error;
    EXPECT_EQ(DynamicLibrary::load(programFolder() / "no-such-library.dll", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(DynamicLibrary::load(programFolder() / "no-such-library.dll"), nullptr);
}

TEST(WindowsDynamicLibrary, SystemLibrarySymbols)
{
    // A bare system library name, loaded without a folder.
    const auto kernel = DynamicLibrary::load(L"kernel32.dll");
    ASSERT_NE(kernel, nullptr);
    EXPECT_NE(kernel->symbol("GetTickCount"), nullptr);
    // A name of the driver's contract does not exist in kernel32, so the look-up gives null.
    EXPECT_EQ(kernel->symbol("TUSBAUDIO_CheckApiVersion"), nullptr);
}

class WindowsFileExists : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps simultaneous test runs apart; TearDown removes
        // the folder with everything in it.
        folder =
            std::filesystem::temp_directory_path() / ("varnel-file-exists-" + std::to_string(::GetCurrentProcessId()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(WindowsFileExists, OnlyExistingRegularFiles)
{
    const auto plain = folder / "plain.dll";
    // A name with non-ASCII characters must be found just as the plain one is.
    const auto unicode = folder / L"d\u00e9j\u00e0 \u30c9\u30e9\u30a4\u30d0.dll";
    std::ofstream(plain) << "x";
    std::ofstream(unicode) << "x";

    EXPECT_TRUE(fileExists(plain));
    EXPECT_TRUE(fileExists(unicode));
    // A folder is not a regular file; a missing file, a drive that does not exist and an empty
    // path all give false as well.
    EXPECT_FALSE(fileExists(folder));
    EXPECT_FALSE(fileExists(folder / "missing.dll"));
    EXPECT_FALSE(fileExists(L"Q:\\no\\such\\drive\\file.dll"));
    EXPECT_FALSE(fileExists(L""));
}

} // namespace
