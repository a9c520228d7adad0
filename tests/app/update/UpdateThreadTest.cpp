// The flashing thread against the stand-in driver's emulated devices.
#if !defined(_WIN32)

#include "UpdateTestSupport.h"
#include "app/update/Md5.h"
#include "app/update/UpdateThread.h"
#include "device/UsbIds.h"

#include <gtest/gtest.h>

namespace varnel::component
{
namespace
{
using standin::DownloadBehaviour;
using standin::Function;
using standin::Model;

class UpdateThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(standin::findBus(), nullptr) << "stand-in driver library not registered";
        // The bus is reset before each test so that devices and behaviours set by an earlier test
        // do not reach this one.
        standin::bus().reset();
        folder = juce::File::createTempFile("flash");
        folder.createDirectory();
    }
    void TearDown() override
    {
        // The opened devices are dropped before the bus is reset, so no open device is left
        // talking to an emulated device that has gone.
        devices.clear();
        standin::bus().reset();
        folder.deleteRecursively();
    }

    juce::File write(const juce::String& name, const juce::MemoryBlock& content)
    {
        auto file = folder.getChildFile(name);
        file.replaceWithData(content.getData(), content.getSize());
        return file;
    }

    // Runs the thread to its end and returns the status.
    juce::String flash(VRN::VarnelDevice* device, const juce::File& file, std::optional<juce::String> md5 = {})
    {
        // The thread reports its result through this pointer; if it writes nothing, the result
        // stays ok.
        juce::String status = UpdateThread::ok;
        {
            // The inner block destroys the thread object before status is read, so the value
            // returned is the thread's last word.
            UpdateThread thread(device, file.getFullPathName(), &progress, &status, std::move(md5));
            thread.startThread();
            // The wait is bounded by the reaction deadline: a thread that hangs fails this
            // expectation instead of blocking the test run.
            EXPECT_TRUE(thread.waitForThreadToExit(testing::reactionDeadlineMs));
        }
        return status;
    }

    static int downloadsStarted()
    {
        // Counts StartDfuDownload calls in the bus's call log. The tests use this count to tell
        // whether anything reached the device.
        int count = 0;
        for (const auto& call : standin::bus().callLog())
            count += call.function == Function::StartDfuDownload ? 1 : 0;
        return count;
    }

    VRN::DeviceList devices;
    // Atomic because the flashing thread writes it while the test thread reads it.
    std::atomic<int> progress{0};
    juce::File folder;
};

TEST_F(UpdateThreadTest, FlashesAMatchingFileAndCountsUpToTheEnd)
{
    const int id = standin::bus().plug({.model = Model::pello, .serial = "PL000001"});
    auto device = testing::openOnBus(devices, VRN::PelloDeviceIds);
    ASSERT_NE(device, nullptr);
    // Product 0x0004 with version 1.0.7; afterwards the emulated device must report firmware
    // 1.0.7, which shows the image's version marker reached it.
    const auto file = write("pello.dfu", testing::dfuFileContent(0x0004, {1, 0, 7}));

    EXPECT_EQ(flash(device.get(), file), UpdateThread::ok);
    EXPECT_EQ(progress.load(), 100);
    EXPECT_EQ(downloadsStarted(), 1);
    const auto state = standin::bus().device(id);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->firmware, (standin::FirmwareVersion{1, 0, 7}));
}

TEST_F(UpdateThreadTest, ADownloadedFileIsFlashedOnlyWhenItsDigestMatches)
{
    standin::bus().plug({.model = Model::marsk, .serial = "MK0000AA0001"});
    auto device = testing::openOnBus(devices, VRN::MarskDeviceIds);
    ASSERT_NE(device, nullptr);
    const auto content = testing::dfuFileContent(0x0005, {2, 3, 0});
    const auto file = write("marsk.dfu", content);
    const auto digest = update::md5OfFile(file);

    // Three wrong digests: a well-formed but wrong one, an empty one and text that is not hex.
    // Each must be refused before any download starts, and the device must stay open.
    for (const juce::String& wrong :
         {juce::String("0123456789abcdef0123456789abcdef"), juce::String(), juce::String("xyz")})
    {
        EXPECT_EQ(flash(device.get(), file, wrong), UpdateThread::checksumMismatch) << wrong;
        EXPECT_EQ(downloadsStarted(), 0) << "nothing reaches the device";
        EXPECT_TRUE(device->isOpen());
    }
    // The right digest in upper case is accepted, so letter case does not matter in the
    // comparison.
    EXPECT_EQ(flash(device.get(), file, digest.toUpperCase()), UpdateThread::ok);
    EXPECT_EQ(downloadsStarted(), 1);
}

struct RefusalCase
{
    const char* name;
    std::uint16_t product;
    bool damageCrc;
    bool missing;
    const char* status;
};

TEST_F(UpdateThreadTest, RefusesFilesThatAreNotForThisDevice)
{
    standin::bus().plug({.model = Model::pello, .serial = "PL000001"});
    auto device = testing::openOnBus(devices, VRN::PelloDeviceIds);
    ASSERT_NE(device, nullptr);
    const RefusalCase cases[] = {
        {"a MARSK file", 0x0005, false, false, UpdateThread::wrongDevice},
        {"a damaged CRC", 0x0004, true, false, UpdateThread::invalidFile},
        {"a missing file", 0x0004, false, true, UpdateThread::invalidFile},
    };
    // Each case writes its file under its own name in the folder, so a case never reads the file
    // of an earlier case.
    for (const auto& c : cases)
    {
        auto file = write(c.name, testing::dfuFileContent(c.product, {1, 0, 7}, c.damageCrc));
        if (c.missing)
            file.deleteFile();
        EXPECT_EQ(flash(device.get(), file), juce::String(c.status)) << c.name;
        EXPECT_EQ(downloadsStarted(), 0) << c.name;
    }
    // Too short to be a DFU file, and a folder.
    EXPECT_EQ(flash(device.get(), write("short.dfu", juce::MemoryBlock(10, true))), UpdateThread::invalidFile);
    // The temporary folder itself is passed as the file: a directory is refused as invalid.
    EXPECT_EQ(flash(device.get(), folder), UpdateThread::invalidFile);
    // A null device is refused as wrongDevice, even with a valid file for the product.
    EXPECT_EQ(flash(nullptr, write("pello.dfu", testing::dfuFileContent(0x0004, {1, 0, 7}))),
              UpdateThread::wrongDevice);
}

TEST_F(UpdateThreadTest, AFailedDownloadIsReported)
{
    standin::bus().plug({.model = Model::pello, .serial = "PL000001"});
    auto device = testing::openOnBus(devices, VRN::PelloDeviceIds);
    ASSERT_NE(device, nullptr);
    // The emulated download fails at 40 percent, so the reported progress must stay in the range
    // [0, 100).
    standin::bus().setDownloadBehaviour({.outcome = DownloadBehaviour::Outcome::fail, .failAtPercent = 40});
    const auto file = write("pello.dfu", testing::dfuFileContent(0x0004, {1, 0, 7}));
    EXPECT_EQ(flash(device.get(), file), UpdateThread::downloadFailed);
    EXPECT_GE(progress.load(), 0);
    EXPECT_LT(progress.load(), 100);
}

TEST_F(UpdateThreadTest, DeletingTheThreadWaitsForTheFlashingToEnd)
{
    standin::bus().plug({.model = Model::pello, .serial = "PL000001"});
    auto device = testing::openOnBus(devices, VRN::PelloDeviceIds);
    ASSERT_NE(device, nullptr);
    // With 50 polls the download lasts long enough for the thread object to go out of scope while
    // it is still flashing.
    standin::bus().setDownloadBehaviour({.pollsToComplete = 50});
    const auto file = write("pello.dfu", testing::dfuFileContent(0x0004, {1, 0, 7}));
    juce::String status = UpdateThread::ok;
    {
        UpdateThread thread(device.get(), file.getFullPathName(), &progress, &status);
        thread.startThread();
        // The test pumps only until the download has started; leaving the block then destroys the
        // thread in the middle of the flash.
        testing::pumpUntil([&] { return downloadsStarted() > 0; });
    }
    // Status and progress are read after the thread object has gone. Ok and 100 show that its
    // destruction waited for the whole flash.
    EXPECT_EQ(status, UpdateThread::ok);
    EXPECT_EQ(progress.load(), 100) << "the flashing ran to its end before the thread object went";
}
} // namespace
} // namespace varnel::component
#endif
