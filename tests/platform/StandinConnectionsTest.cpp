#if !defined(_WIN32)
// The MARSK's aux input and mobile port as the emulated device reports them in its status: a
// cable in the aux input and a phone on the mobile port until a test pulls them.

#include "StandinDriver.h"

using namespace varnel::testing;
using varnel::standin::Model;

namespace
{
constexpr std::uint16_t marskStatus = 0x0101;
constexpr std::size_t auxByte = 0;
constexpr std::size_t mobileByte = 6;

class StandinConnections : public StandinTest
{
};

TEST_F(StandinConnections, AMarskArrivesWithItsAuxCableAndPhoneConnected)
{
    const auto h = plugAndOpen({.model = Model::marsk});
    const auto status = get(h, marskStatus, 64).bytes;
    EXPECT_EQ(status[auxByte], 1);
    EXPECT_EQ(status[mobileByte], 1);
}

TEST_F(StandinConnections, PullingAndPluggingShowsInTheNextStatusRead)
{
    int id = 0;
    const auto h = plugAndOpen({.model = Model::marsk}, &id);
    const struct
    {
        const char* step;
        bool aux;
        std::uint8_t mobile;
    } steps[] = {
        {"both pulled", false, 0}, {"aux back", true, 0}, {"another port state", true, 2}, {"phone back", true, 1}};
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.step);
        ASSERT_TRUE(bus.setAuxConnected(id, s.aux));
        ASSERT_TRUE(bus.setMobileStatus(id, s.mobile));
        const auto status = get(h, marskStatus, 64).bytes;
        EXPECT_EQ(status[auxByte], s.aux ? 1 : 0);
        EXPECT_EQ(status[mobileByte], s.mobile);
    }
}

TEST_F(StandinConnections, OnlyAMarskHasTheseConnections)
{
    const int pello = bus.plug({.model = Model::pello});
    EXPECT_FALSE(bus.setAuxConnected(pello, true));
    EXPECT_FALSE(bus.setMobileStatus(pello, 1));
    EXPECT_FALSE(bus.setAuxConnected(pello + 100, true)) << "no such device";
}
} // namespace
#endif
