#if !defined(_WIN32) && defined(VARNEL_WITH_USB_TOOL)
// The varnel-usb tool changes the emulated bus of a running process through its control socket.

#include "StandinDriver.h"
#include "support/BuildPaths.h"

#include <unistd.h>

#include <cstdio>

using namespace varnel::testing;

namespace
{

struct ToolResult
{
    int exitCode;
    std::string output;
};

ToolResult runTool(const std::string& arguments)
{
    const std::string command =
        std::string(paths::usbTool) + " --pid " + std::to_string(::getpid()) + " " + arguments + " 2>&1";
    ToolResult result{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        result.output += buffer;
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

using VarnelUsbTool = StandinTest;

TEST_F(VarnelUsbTool, PlugsChangesAndUnplugsDevicesOfARunningProcess)
{
    auto r = runTool("plug pello serial=TOOL0001 fw=1.11.0");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto id = bus.findBySerial("TOOL0001");
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(bus.device(*id)->firmware, (varnel::standin::FirmwareVersion{1, 11, 0}));

    r = runTool("set16 TOOL0001 0x0100 20 -2560");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(le16(bus.memory(*id, 0x0100), 20), -2560);
    r = runTool("peek TOOL0001 0x0100 20 2");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "ok\n00 f6\n") << "the value written, as the device holds it";
    r = runTool("peek TOOL0001 0x0100");
    EXPECT_EQ(r.output.size(), 3 + bus.memory(*id, 0x0100).size() * 3) << "every byte of the message: " << r.output;
    for (const char* refused : {"peek TOOL0001 0x0100 1000", "peek TOOL0001 0x0100 0 1000", "peek TOOL0001 0x01ff"})
        EXPECT_EQ(runTool(refused).output.rfind("error: ", 0), 0u) << refused;

    r = runTool("list");
    EXPECT_NE(r.output.find("pello pid=0x0004 serial=TOOL0001 fw=1.11.0 app"), std::string::npos) << r.output;

    r = runTool("fault AudioControlRequestGet 0xEE000006 address=0x0102 times=1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto h = openById(*id);
    EXPECT_EQ(get(h, 0x0102, 64, 0x85).status, tusb::kStatusTimeout);
    EXPECT_EQ(get(h, 0x0102, 64, 0x85).status, tusb::kStatusOk);

    r = runTool("unplug TOOL0001");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(bus.findBySerial("TOOL0001"));
}

TEST_F(VarnelUsbTool, ScriptsTheNextPelloMeasurement)
{
    auto r = runTool("plug pello serial=TOOL0002");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto id = bus.findBySerial("TOOL0002");
    ASSERT_TRUE(id.has_value());
    r = runTool("script TOOL0002 reads=2 flags=0 clip=50");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    bus.setMetersMoving(*id, false);
    const auto h = openById(*id);
    std::vector<std::uint8_t> trigger(64, 0);
    trigger[0] = 1; // auto-gain of the microphone
    ASSERT_EQ(set(h, 0x0104, trigger).status, tusb::kStatusOk);
    get(h, 0x0102, 64);
    const auto done = get(h, 0x0102, 64).bytes;
    EXPECT_EQ(done[36], 100);
    EXPECT_EQ(done[35], 0) << "the scripted failure";
    EXPECT_EQ(le16(done, 46), 1) << "one clip on the way";
    r = runTool("script TOOL0002 reads=2 delay=600000");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(set(h, 0x0104, trigger).status, tusb::kStatusOk);
    EXPECT_EQ(get(h, 0x0102, 64).bytes[36], 100) << "the start taken only after ten minutes";
    EXPECT_EQ(runTool("script TOOL0002 colour=3").exitCode, 1);
}

TEST_F(VarnelUsbTool, RefusesWhatItDoesNotUnderstand)
{
    for (const char* arguments :
         {"plug toaster", "unplug NOSUCHSERIAL", "poke 1", "fault NoSuchFunction 1", "plug pello fw=1.x.0"})
    {
        const auto r = runTool(arguments);
        EXPECT_EQ(r.exitCode, 1) << arguments;
        EXPECT_EQ(r.output.rfind("error: ", 0), 0u) << r.output;
    }
    EXPECT_TRUE(bus.devices().empty());
}

} // namespace
#endif
