// The registry look-up of a key's default value below HKEY_CLASSES_ROOT, against the real
// (Wine) registry.
#include "platform/Registry.h"
#include "windows/WineTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using varnel::platform::readClassesRootDefaultValue;
using varnel::testing::ScopedClassesRootKey;

// Every test here uses this one key; each ScopedClassesRootKey removes it again at the end of its
// test, so no value leaks into the next test.
constexpr const wchar_t* kTestKey = L"CLSID\\{0b7c55a2-94e1-4f7d-9c52-1d3a6e0f7a11}\\InprocServer32";

TEST(WindowsRegistry, ReadsStringDefaultValue)
{
    ScopedClassesRootKey key(kTestKey);
    key.setDefault(REG_SZ, L"C:\\Drivers\\tusbaudioapi.dll");
    EXPECT_EQ(readClassesRootDefaultValue(kTestKey), std::wstring(L"C:\\Drivers\\tusbaudioapi.dll"));
}

// Each letter of the path is given in the other case, and the key is still found.
TEST(WindowsRegistry, KeyNamesCompareCaseInsensitively)
{
    ScopedClassesRootKey key(kTestKey);
    key.setDefault(REG_SZ, L"C:\\x.dll");
    EXPECT_EQ(readClassesRootDefaultValue(L"clsid\\{0B7C55A2-94E1-4F7D-9C52-1D3A6E0F7A11}\\INPROCSERVER32"),
              std::wstring(L"C:\\x.dll"));
}

// The variable is set in this process only, and cleared afterwards, even when the expectation
// fails, so later tests do not see it.
TEST(WindowsRegistry, ExpandsEnvironmentStringsOfExpandableValue)
{
    ScopedClassesRootKey key(kTestKey);
    ::SetEnvironmentVariableW(L"VARNEL_TEST_DRIVER_DIR", L"C:\\Vendor");
    key.setDefault(REG_EXPAND_SZ, L"%VARNEL_TEST_DRIVER_DIR%\\api.dll");
    EXPECT_EQ(readClassesRootDefaultValue(kTestKey), std::wstring(L"C:\\Vendor\\api.dll"));
    ::SetEnvironmentVariableW(L"VARNEL_TEST_DRIVER_DIR", nullptr);
}

// 3 characters of drive prefix, 252 of name and 4 of extension make 259; one more character, 260
// in all, must give nothing rather than a cut-off path.
TEST(WindowsRegistry, LongestAcceptedPathHas259Characters)
{
    ScopedClassesRootKey key(kTestKey);
    const std::wstring longest = L"C:\\" + std::wstring(252, L'a') + L".dll";
    ASSERT_EQ(longest.size(), 259u);
    key.setDefault(REG_SZ, longest);
    EXPECT_EQ(readClassesRootDefaultValue(kTestKey), longest);

    key.setDefault(REG_SZ, longest + L"x");
    EXPECT_FALSE(readClassesRootDefaultValue(kTestKey).has_value());
}

// name becomes the test's name; with createKey false no key exists at all, otherwise type chooses
// what the key holds.
struct AbsentCase
{
    const char* name;
    bool createKey;
    DWORD type;
};

class WindowsRegistryAbsent : public ::testing::TestWithParam<AbsentCase>
{
};

// With REG_NONE only a named value is set, so the default value stays unset; with REG_DWORD the
// default value is a number, not text.
TEST_P(WindowsRegistryAbsent, GivesNothing)
{
    const AbsentCase& c = GetParam();
    if (!c.createKey)
    {
        EXPECT_FALSE(readClassesRootDefaultValue(kTestKey).has_value());
        return;
    }
    ScopedClassesRootKey key(kTestKey);
    if (c.type == REG_DWORD)
        key.setDefaultDword(7);
    else if (c.type == REG_NONE)
        key.setNamed(L"Other", L"C:\\not-the-default.dll");
    EXPECT_FALSE(readClassesRootDefaultValue(kTestKey).has_value());
}

// The generator names each case after its name field, for example GivesNothing/MissingKey.
INSTANTIATE_TEST_SUITE_P(Cases, WindowsRegistryAbsent,
                         ::testing::Values(AbsentCase{"MissingKey", false, REG_NONE},
                                           AbsentCase{"OnlyANamedValue", true, REG_NONE},
                                           AbsentCase{"NumberInsteadOfText", true, REG_DWORD}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
