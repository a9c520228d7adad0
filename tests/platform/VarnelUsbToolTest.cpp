#if !defined(_WIN32) && defined(VARNEL_WITH_USB_TOOL)
// The varnel-usb tool changes the emulated bus of a running process through its control socket.

#include "StandinDriver.h"
#include "platform/standin/ControlSocketFolder.h"
#include "support/BuildPaths.h"
#include "support/ReactionDeadline.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace varnel::testing;

namespace
{

struct ToolResult
{
    // -1 when the tool could not be started or did not end with a normal exit.
    int exitCode;
    std::string output;
};

ToolResult runTool(const std::string& arguments)
{
    // --pid picks this process's socket; 2>&1 folds error messages into output, where the tests
    // look for "error: ".
    const std::string command =
        std::string(paths::usbTool) + " --pid " + std::to_string(::getpid()) + " " + arguments + " 2>&1";
    ToolResult result{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    // A failed popen leaves exitCode at -1 and output empty.
    if (pipe == nullptr)
        return result;
    char buffer[256];
    // Each fgets reads at most 255 characters; a longer line arrives in pieces that are appended
    // unchanged.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        result.output += buffer;
    const int status = ::pclose(pipe);
    // A tool ended by a signal has no exit status and reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

using VarnelUsbTool = StandinTest;

TEST_F(VarnelUsbTool, PlugsChangesAndUnplugsDevicesOfARunningProcess)
{
    // "fw=1.11.0" is expected to become FirmwareVersion{1, 11, 0}.
    auto r = runTool("plug pello serial=TOOL0001 fw=1.11.0");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto id = bus.findBySerial("TOOL0001");
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(bus.device(*id)->firmware, (varnel::standin::FirmwareVersion{1, 11, 0}));

    // Writes a signed 16-bit little-endian value at byte 20 of the message at 0x0100. For example,
    // -2560 is 0xF600, stored as 00 f6, which the peek below reads back.
    r = runTool("set16 TOOL0001 0x0100 20 -2560");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(le16(bus.memory(*id, 0x0100), 20), -2560);
    r = runTool("peek TOOL0001 0x0100 20 2");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "ok\n00 f6\n") << "the value written, as the device holds it";
    r = runTool("peek TOOL0001 0x0100");
    // The output is "ok\n" (3 characters) plus three characters per byte, so a 64-byte message
    // gives 195.
    EXPECT_EQ(r.output.size(), 3 + bus.memory(*id, 0x0100).size() * 3) << "every byte of the message: " << r.output;
    // Each request reaches beyond the message or names another address. rfind(x, 0) == 0 means the
    // output starts with "error: ".
    for (const char* refused : {"peek TOOL0001 0x0100 1000", "peek TOOL0001 0x0100 0 1000", "peek TOOL0001 0x01ff"})
        EXPECT_EQ(runTool(refused).output.rfind("error: ", 0), 0u) << refused;

    r = runTool("list");
    EXPECT_NE(r.output.find("pello pid=0x0004 serial=TOOL0001 fw=1.11.0 app"), std::string::npos) << r.output;

    // With times=1, only the next AudioControlRequestGet at 0x0102 fails, so the first get times
    // out and the second succeeds.
    r = runTool("fault AudioControlRequestGet 0xEE000006 address=0x0102 times=1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto h = openById(*id);
    EXPECT_EQ(get(h, 0x0102, 64, 0x85).status, tusb::kStatusTimeout);
    EXPECT_EQ(get(h, 0x0102, 64, 0x85).status, tusb::kStatusOk);

    r = runTool("unplug TOOL0001");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // findBySerial gives an empty optional once the device is gone.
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
    // Keeps the meters from moving during the scripted read.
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
    // A delay of 600000 ms is ten minutes.
    r = runTool("script TOOL0002 reads=2 delay=600000");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(set(h, 0x0104, trigger).status, tusb::kStatusOk);
    EXPECT_EQ(get(h, 0x0102, 64).bytes[36], 100) << "the start taken only after ten minutes";
    // An unknown key makes the tool exit with 1.
    EXPECT_EQ(runTool("script TOOL0002 colour=3").exitCode, 1);
}

// A raw client of this process's control socket that sends `request` and goes at once,
// without waiting for an answer.
bool sendAndGo(const std::string& request)
{
    const auto folder = varnel::standin::controlSocketFolder();
    if (!folder)
        return false;
    // The socket is named after this process's id, as the tool's --pid option uses.
    const auto path = (*folder / (std::to_string(::getpid()) + ".sock")).native();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating zero, hence >= rather than >.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::strcpy(address.sun_path, path.c_str());
    // SOCK_CLOEXEC keeps the descriptor out of the tool processes that popen starts.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool sent =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
    ::close(fd);
    return sent;
}

// Clients that go early (a tool stopped by the user, or one that looks for the running programs
// and leaves the ones it does not choose): the process that holds the bus goes on running.
TEST_F(VarnelUsbTool, AClientThatGoesEarlyLeavesTheProcessRunning)
{
    // Gone before its answer: the command runs, its answer has nobody to go to.
    ASSERT_TRUE(sendAndGo("plug pello serial=EARLY001\n"));
    // There is no answer to wait for, so the test polls the bus until the device appears or the
    // deadline passes.
    const auto end = std::chrono::steady_clock::now() + reactionDeadline;
    while (!bus.findBySerial("EARLY001") && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(bus.findBySerial("EARLY001").has_value());
    // Gone before it sent a whole line: nothing runs.
    ASSERT_TRUE(sendAndGo("unplug EARLY001"));
    // Connects and closes without sending; a zero-byte send counts as fully sent, so this returns
    // true.
    ASSERT_TRUE(sendAndGo(""));

    // Still here, and still answering.
    const auto r = runTool("list");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // EARLY001 is still listed, so the unplug sent without a newline never ran.
    EXPECT_NE(r.output.find("serial=EARLY001"), std::string::npos) << r.output;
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
    // None of the refused commands left a device on the bus.
    EXPECT_TRUE(bus.devices().empty());
}

} // namespace
#endif
