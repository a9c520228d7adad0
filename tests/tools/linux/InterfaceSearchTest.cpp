/*
 * Checks plugscout's interface search against a fake device source built from the shared cases.
 * Each case's devices are grouped by setup class, their hardware ids are packed as a NUL-separated
 * list, and findInterface's result is compared with the expected exit code. Further tests fix the
 * order of the class requests, the search text for a product id, and the rule that only the first
 * hardware id string is matched.
 */
#include "InterfaceSearch.h"
#include "tools/ToolCases.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <vector>

namespace varnel::testing
{
// Test names in reports: the case's title.
inline void PrintTo(const PlugscoutCase& c, std::ostream* os)
{
    *os << c.title;
}
} // namespace varnel::testing

namespace
{

using plugscout::ClassGuid;

// The class GUID of one of the shared cases' class indices, read from its text.
ClassGuid classGuidOf(int setupClass)
{
    // at throws for an index past the table, so a case with an unknown class fails loudly.
    const std::wstring& text = varnel::testing::ClassGuidTexts.at(static_cast<std::size_t>(setupClass));
    unsigned d1 = 0, d2 = 0, d3 = 0, b[8] = {};
    // Splits the braced text into a 32-bit part, two 16-bit parts and eight bytes; the final group
    // of twelve digits fills bytes 2 to 7.
    std::swscanf(text.c_str(), L"{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &d1, &d2, &d3, &b[0], &b[1], &b[2], &b[3],
                 &b[4], &b[5], &b[6], &b[7]);
    ClassGuid guid{d1, static_cast<std::uint16_t>(d2), static_cast<std::uint16_t>(d3), {}};
    for (int i = 0; i < 8; ++i)
        guid.data4[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(b[i]);
    return guid;
}

std::wstring multiString(const std::vector<std::wstring>& strings)
{
    // Each string ends with its own NUL and the list ends with one more, so {"A","B"} becomes
    // A\0B\0\0 and an empty list is a lone NUL.
    std::wstring joined;
    for (const std::wstring& s : strings)
    {
        joined += s;
        joined.push_back(L'\0');
    }
    joined.push_back(L'\0');
    return joined;
}

// Devices per class, plus a record of the classes the search asked for.
class FakeDeviceSource : public plugscout::DeviceSource
{
public:
    explicit FakeDeviceSource(const std::vector<varnel::testing::PresentDevice>& devices)
    {
        for (const auto& device : devices)
            byClass[device.setupClass].push_back(multiString(device.hardwareIds));
    }

    // Records every request, even for classes with no devices, then offers that class's device
    // lists in case order. The first list the visitor accepts ends the search with true.
    bool findPresentDevice(const ClassGuid& setupClass, const HardwareIdVisitor& visit) override
    {
        requested.push_back(setupClass);
        for (const auto& [index, devices] : byClass)
            if (classGuidOf(index) == setupClass)
                for (const std::wstring& ids : devices)
                    if (visit(ids))
                        return true;
        return false;
    }

    // Keyed by the shared class index; within a class the vector keeps the devices in the order
    // the case lists them.
    std::map<int, std::vector<std::wstring>> byClass;
    std::vector<ClassGuid> requested;
};

class PlugscoutCaseTest : public testing::TestWithParam<varnel::testing::PlugscoutCase>
{
};

TEST_P(PlugscoutCaseTest, ExitCodeForDeviceSet)
{
    FakeDeviceSource source(GetParam().devices);
    EXPECT_EQ(plugscout::findInterface(source), GetParam().expectedExitCode);
}

// Names each instance by its position in PlugscoutCases, so case3 is the six-channel MEDIA case.
INSTANTIATE_TEST_SUITE_P(DeviceSets, PlugscoutCaseTest, testing::ValuesIn(varnel::testing::PlugscoutCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(InterfaceSearch, SearchesTheThreeClassesInPassOrder)
{
    FakeDeviceSource source({});
    plugscout::findInterface(source);
    // Six product ids per class, the classes one after the other.
    ASSERT_EQ(source.requested.size(), 18u);
    for (std::size_t i = 0; i < source.requested.size(); ++i)
        EXPECT_EQ(source.requested[i], classGuidOf(static_cast<int>(i / 6))) << "request " << i;
}

TEST(InterfaceSearch, SearchTextIsVendorAndFourUpperCaseHexDigits)
{
    const std::vector<std::pair<std::uint16_t, std::wstring>> cases = {
        {5, L"VID_E4B9&PID_0005"}, {11, L"VID_E4B9&PID_000B"},     {10, L"VID_E4B9&PID_000A"},
        {2, L"VID_E4B9&PID_0002"}, {0xABCD, L"VID_E4B9&PID_ABCD"},
    };
    for (const auto& [id, text] : cases)
    {
        EXPECT_EQ(plugscout::searchText(id), text) << id;
        // "VID_E4B9&PID_" is 13 characters, plus four digits makes 17.
        EXPECT_EQ(plugscout::searchText(id).size(), 17u);
    }
}

TEST(InterfaceSearch, MatchesOnlyInTheFirstString)
{
    using namespace std::literals;
    const std::wstring text = L"VID_E4B9&PID_0005";
    EXPECT_TRUE(plugscout::firstHardwareIdContains(L"USB\\VID_E4B9&PID_0005&REV_0100\0USB\\X\0\0"sv, text));
    EXPECT_FALSE(plugscout::firstHardwareIdContains(L"USB\\X\0USB\\VID_E4B9&PID_0005\0\0"sv, text));
    // A leading NUL makes the first string empty, so the id in the second string does not count.
    EXPECT_FALSE(plugscout::firstHardwareIdContains(L"\0USB\\VID_E4B9&PID_0005\0\0"sv, text));
    EXPECT_FALSE(plugscout::firstHardwareIdContains(L""sv, text));
    // A value without closing NULs ends with the buffer.
    EXPECT_TRUE(plugscout::firstHardwareIdContains(L"USB\\VID_E4B9&PID_0005"sv, text));
    // The buffer lacks the last digit of the search text, so there is no match even without
    // closing NULs.
    EXPECT_FALSE(plugscout::firstHardwareIdContains(L"USB\\VID_E4B9&PID_000"sv, text));
}

} // namespace
