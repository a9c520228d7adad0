/*
 * Checks how a USB product id and an arrival flag become a hot-plug event code, and how arrival
 * and device kind are read back from that code. Per the table, marsk-kind ids give 0 on departure
 * and 1 on arrival, and pello-kind ids give 2 and 3. An id outside the pello ones, such as 0xFFFF,
 * comes out as marsk. otherKind swaps the two kinds and leaves none as none.
 */
#include "app/shell/DeviceKind.h"

#include <gtest/gtest.h>

namespace varnel
{
namespace
{
// One table row: the product id, the arrival flag, the expected code as a plain int, and the
// expected kind.
struct ReportCase
{
    std::uint16_t productId;
    bool arrived;
    int code;
    DeviceKind kind;
};

class HotPlugCodes : public ::testing::TestWithParam<ReportCase>
{
};

TEST_P(HotPlugCodes, TwoChannelProductsAreTheirOwnKindEverythingElseSixChannel)
{
    const auto& c = GetParam();
    const auto event = hotPlugEventCode(c.productId, c.arrived);
    // On failure the product id is printed in hex. The name generator below names the rows by
    // index, 0 to 10.
    EXPECT_EQ(static_cast<int>(event), c.code) << std::hex << c.productId;
    EXPECT_EQ(isArrival(event), c.arrived);
    EXPECT_EQ(kindOfEvent(event), c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Products, HotPlugCodes,
    ::testing::Values(ReportCase{0x0005, false, 0, DeviceKind::marsk}, ReportCase{0x0005, true, 1, DeviceKind::marsk},
                      ReportCase{0x000B, true, 1, DeviceKind::marsk}, ReportCase{0x0006, true, 1, DeviceKind::marsk},
                      ReportCase{0x0006, false, 0, DeviceKind::marsk}, ReportCase{0x0007, true, 1, DeviceKind::marsk},
                      ReportCase{0x0004, false, 2, DeviceKind::pello}, ReportCase{0x0004, true, 3, DeviceKind::pello},
                      ReportCase{0x0002, true, 3, DeviceKind::pello}, ReportCase{0x000A, false, 2, DeviceKind::pello},
                      ReportCase{0xFFFF, true, 1, DeviceKind::marsk}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(DeviceKinds, OtherKind)
{
    EXPECT_EQ(otherKind(DeviceKind::marsk), DeviceKind::pello);
    EXPECT_EQ(otherKind(DeviceKind::pello), DeviceKind::marsk);
    EXPECT_EQ(otherKind(DeviceKind::none), DeviceKind::none);
}
} // namespace
} // namespace varnel
