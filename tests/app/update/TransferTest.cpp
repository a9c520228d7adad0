// A download to a file: what lies in its folder while it runs, when it is stopped and when a
// later download of the same file follows a stopped one. The file check, which runs on the
// transfer's own thread, holds that thread here for as long as a case needs, as a read that
// blocks on a server would.

#include "UpdateTestServer.h"
#include "app/update/Transfer.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace varnel::update
{
namespace
{
class TransferToFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        folder.createDirectory();
    }
    void TearDown() override
    {
        letGo = true; // before the transfers wait for their threads
        transfers.clear();
        folder.deleteRecursively();
    }

    // Serves `content` and downloads it to the folder's "fw.dfu"; the check holds the transfer's
    // thread until letGo, then answers `verdict`.
    Transfer& download(const juce::String& content, TransferError verdict = TransferError::none)
    {
        server.setFile("fw.dfu", juce::MemoryBlock(content.toRawUTF8(), content.getNumBytesAsUTF8()));
        auto transfer = std::make_unique<Transfer>(server.fileUrl("fw.dfu"), juce::String(), server.siteRoot(),
                                                   TransferLimits{}, target(), [this, verdict](const juce::File&) {
                                                       checking = true;
                                                       while (!letGo.load())
                                                           std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                                       return verdict;
                                                   });
        transfer->start();
        transfers.push_back(std::move(transfer));
        return *transfers.back();
    }

    juce::File target() const { return folder.getChildFile("fw.dfu"); }
    int filesInFolder() const { return folder.findChildFiles(juce::File::findFiles, true).size(); }

    testing::UpdateTestServer server;
    juce::File folder = juce::File::createTempFile("transfer-test");
    std::atomic<bool> checking{false};
    std::atomic<bool> letGo{false};
    std::vector<std::unique_ptr<Transfer>> transfers;
};

TEST_F(TransferToFile, ACompleteFileTakesItsNameOnlyOnceChecked)
{
    auto& transfer = download("the whole firmware");
    ASSERT_TRUE(testing::pumpUntil([&] { return checking.load(); }));
    EXPECT_FALSE(target().exists()) << "nothing under the file's name while it is checked";
    EXPECT_EQ(filesInFolder(), 1);

    letGo = true;
    ASSERT_TRUE(testing::pumpUntil([&] { return transfer.hasEnded(); }));
    EXPECT_EQ(transfer.getResult().error, TransferError::none);
    EXPECT_EQ(target().loadFileAsString(), "the whole firmware");
    EXPECT_EQ(filesInFolder(), 1) << "nothing beside it";
}

// Whatever still holds the transfer's thread, a stop leaves nothing half-written behind.
TEST_F(TransferToFile, AStopRemovesThePartialFileWhileTheThreadIsStillHeld)
{
    auto& transfer = download("the whole firmware");
    ASSERT_TRUE(testing::pumpUntil([&] { return checking.load(); }));
    ASSERT_EQ(filesInFolder(), 1);

    transfer.cancel();
    EXPECT_TRUE(testing::pumpUntil([&] { return filesInFolder() == 0; }));
    EXPECT_FALSE(transfer.hasEnded()) << "the check still holds the thread";

    letGo = true;
    ASSERT_TRUE(testing::pumpUntil([&] { return transfer.hasEnded(); }));
    EXPECT_EQ(transfer.getResult().error, TransferError::cancelled);
    EXPECT_EQ(filesInFolder(), 0);
}

// A stopped download that winds down late does not take away the file a later download of the
// same name completed meanwhile.
TEST_F(TransferToFile, AStoppedDownloadLeavesALaterOnesFileAlone)
{
    auto& stopped = download("the first try", TransferError::rejected);
    ASSERT_TRUE(testing::pumpUntil([&] { return checking.load(); }));
    stopped.cancel();

    Transfer later(server.fileUrl("fw.dfu"), juce::String(), server.siteRoot(), TransferLimits{}, target());
    server.setFile("fw.dfu", juce::MemoryBlock("the second try", 14));
    later.start();
    ASSERT_TRUE(testing::pumpUntil([&] { return later.hasEnded(); }));
    ASSERT_EQ(later.getResult().error, TransferError::none);

    letGo = true;
    ASSERT_TRUE(testing::pumpUntil([&] { return stopped.hasEnded(); }));
    EXPECT_EQ(target().loadFileAsString(), "the second try");
    EXPECT_EQ(filesInFolder(), 1);
}
} // namespace
} // namespace varnel::update
