// Identity helpers of the device layer: serial and id-list matching, device texts, USB device
// paths and the search for the DFU interface in a configuration descriptor.

#include "device/DeviceId.h"
#include "device/DeviceTexts.h"
#include "device/UsbDevicePath.h"
#include "device/UsbIds.h"
#include "device/backend/ConfigDescriptor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{

// Each pair is run in both orders, so serialsMatch must be symmetric. The rows show a comparison
// over the length of the shorter serial that ignores letter case, so an empty serial matches
// anything, while a differing character such as '-' against '_' still fails.
TEST(SerialComparisonTest, ComparesCaseInsensitivelyOverTheShorterSerial)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool matches;
    };
    // "AB12" matches "ab12cd34" because only four characters are compared; "XB12" fails on its
    // first character.
    const Case cases[] = {
        {"AB12CD34", "AB12CD34", true},
        {"AB12CD34", "ab12cd34", true},
        {"AB12", "ab12cd34", true},
        {"", "AB12CD34", true},
        {"", "", true},
        {"AB12CD34EF56", "ab12cd34", true},
        {"AB12CD34", "AB12CD35", false},
        {"XB12", "AB12CD34", false},
        {"ab-1", "AB_1", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(VRN::serialsMatch(c.a, c.b), c.matches) << c.a << " / " << c.b;
        EXPECT_EQ(VRN::serialsMatch(c.b, c.a), c.matches) << c.b << " / " << c.a;
    }
}

TEST(SerialComparisonTest, IdsMatchNeedsVendorProductAndSerial)
{
    // idsMatch applies the shortened, case-blind serial rule but needs vendor and product to be
    // equal exactly: the second check changes only the product, the third only the vendor.
    const VRN::VarnelDeviceID id{0xE4B9, 0x0005, "AB12CD34"};
    EXPECT_TRUE(VRN::idsMatch(id, {0xE4B9, 0x0005, "ab12"}));
    EXPECT_FALSE(VRN::idsMatch(id, {0xE4B9, 0x000B, "ab12"}));
    EXPECT_FALSE(VRN::idsMatch(id, {0xE4BA, 0x0005, "ab12"}));
}

TEST(UsbIdListTest, AcceptsItsProductsOrAnyProductOfTheVendor)
{
    // The combined id puts the product in the upper 16 bits and the vendor in the lower ones:
    // 0x0005 << 16 | 0xE4B9 gives 0x0005E4B9.
    EXPECT_EQ(VRN::makeUsbId(0xE4B9, 0x0005), 0x0005E4B9u);
    // AnyVarnelDeviceIds accepts an arbitrary product such as 0x1234 of vendor 0xE4B9 but rejects
    // a known product number under another vendor; an empty list accepts nothing.
    EXPECT_TRUE(VRN::matchesDeviceType(VRN::AnyVarnelDeviceIds, 0xE4B9, 0x1234));
    EXPECT_FALSE(VRN::matchesDeviceType(VRN::AnyVarnelDeviceIds, 0x1234, 0x0005));
    EXPECT_TRUE(VRN::matchesDeviceType(VRN::PelloDeviceIds, 0xE4B9, 0x0002));
    EXPECT_FALSE(VRN::matchesDeviceType(VRN::PelloDeviceIds, 0xE4B9, 0x0006));
    EXPECT_TRUE(VRN::matchesDeviceType(VRN::MarskMobileDeviceIds, 0xE4B9, 0x0006));
    EXPECT_FALSE(VRN::matchesDeviceType({}, 0xE4B9, 0x0006));
}

TEST(DeviceTextTest, StopsAtNulOrLimitAndReplacesWhatIsNotAscii)
{
    // The view has length 10, so it holds the text after the NUL, yet the conversion still stops
    // at the NUL.
    EXPECT_EQ(VRN::descriptorToAscii(std::u16string_view(u"PELLO\0rest", 10), 128), "PELLO");
    // Each non-ASCII character, one UTF-16 unit each here, becomes a single '?', so six input
    // characters give six output characters.
    EXPECT_EQ(VRN::descriptorToAscii(std::u16string_view(u"Gr\u00FC\u00DF \u20AC"), 128), "Gr?? ?");
    EXPECT_EQ(VRN::descriptorToAscii(std::u16string_view(u"ABCDEFGH"), 4), "ABCD");
    // 0x7F is still ASCII and passes through, while 0x80 is the first value replaced; the
    // wide-string overload behaves like the UTF-16 one.
    EXPECT_EQ(VRN::descriptorToAscii(std::wstring_view(L"\x7F\x80"), 8), "\x7F?");
}

struct InterfacePathCase
{
    const wchar_t* path;
    std::optional<VRN::VarnelDeviceID> id;
};

TEST(UsbDevicePathTest, ParsesVendorProductAndSerial)
{
    // The serial is upper-cased and may itself contain '#', kept up to the final braced segment;
    // lowercase "usb", "vid" and "pid" are accepted. An HID prefix, a path without the trailing
    // segment, a non-hex vendor or a missing vendor give nullopt.
    const InterfacePathCase cases[] = {
        {L"\\\\?\\USB#VID_E4B9&PID_0005#ab12cd#{A5DCBF10-6530-11D2-901F-00C04FB951ED}",
         VRN::VarnelDeviceID{0xE4B9, 0x0005, "AB12CD"}},
        {L"\\\\?\\usb#vid_e4b9&pid_000a#serial#with#hashes#{A5DCBF10-6530-11D2-901F-00C04FB951ED}",
         VRN::VarnelDeviceID{0xE4B9, 0x000A, "SERIAL#WITH#HASHES"}},
        {L"\\\\?\\HID#VID_E4B9&PID_0005#ab12cd#{A5DCBF10-6530-11D2-901F-00C04FB951ED}", std::nullopt},
        {L"\\\\?\\USB#VID_E4B9&PID_0005", std::nullopt},
        {L"\\\\?\\USB#VID_E4B9&PID_0005#only-one-hash", std::nullopt},
        {L"\\\\?\\USB#VID_E4XZ&PID_0005#ab#{x}", std::nullopt},
        {L"\\\\?\\USB#PID_0005#ab#{x}", std::nullopt},
    };
    for (const InterfacePathCase& c : cases)
        EXPECT_EQ(VRN::parseUsbDevicePath(c.path), c.id) << std::string(c.path, c.path + std::wcslen(c.path));
}

struct DescriptorCase
{
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::optional<std::uint8_t> dfuInterface;
};

TEST(ConfigDescriptorTest, FindsTheDfuInterfaceAndStopsOnMalformedDescriptors)
{
    // The configuration header carries a total length of zero, yet the DFU interface behind it is
    // still found, so the walk is bounded by the buffer alone.
    const std::vector<std::uint8_t> config{9, 2, 0, 0, 2, 1, 0, 0x80, 250};
    const std::vector<std::uint8_t> audio{9, 4, 0, 0, 0, 1, 1, 0, 0};
    // An interface descriptor (type 4) counts as DFU when class 0xFE and subclass 1 sit at offsets
    // 5 and 6; its interface number, 3 at offset 2, is what the search returns.
    const std::vector<std::uint8_t> dfu{9, 4, 3, 0, 0, 0xFE, 1, 1, 0};
    const auto join = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // A length byte of 0 or 1 is too short for a descriptor header, and a length of 200 runs past
    // the end, so in all three cases the walk stops and the DFU descriptor behind never counts. A
    // DFU interface needs no configuration header in front, and an interface cut to six bytes is
    // not read.
    const DescriptorCase cases[] = {
        {"found after others", join({config, audio, dfu}), 3},
        {"no DFU interface", join({config, audio}), std::nullopt},
        {"other class with subclass 1", join({config, {9, 4, 2, 0, 0, 0xFF, 1, 0, 0}}), std::nullopt},
        {"truncated interface", join({config, {9, 4, 3, 0, 0, 0xFE}}), std::nullopt},
        {"length byte 0 ends the walk", join({config, {0, 0x24, 0, 0}, dfu}), std::nullopt},
        {"length byte 1 ends the walk", join({config, {1, 0x24}, dfu}), std::nullopt},
        {"length past the end", join({config, {200, 0x24, 0, 0}, dfu}), std::nullopt},
        {"DFU interface first", dfu, 3},
        {"single byte", {9}, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const DescriptorCase& c : cases)
        EXPECT_EQ(VRN::findDfuInterfaceNumber(c.bytes), c.dfuInterface) << c.name;
}

} // namespace
