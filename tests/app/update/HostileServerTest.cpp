// The update path against a hostile update server: each behaviour once, in
// one table. Runs on Linux and, in the Windows build, under Wine (there the
// Wine checks' script starts the loopback server, and no device is flashed
// because none is plugged: the window must end before flashing anyway).

#include "UpdateCheckWait.h"
#include "UpdateTestServer.h"
#include "UpdateTestSupport.h"
#include "app/ApplicationSettings.h"
#include "app/UserFolders.h"
#include "app/toolkit/KVLookAndFeel.h"
#include "app/update/Md5.h"
#include "app/update/RemoteUpdateWindow.h"
#include "app/update/UpdatablePage.h"
#include "app/update/UpdateChecker.h"
#include "app/update/UpdateComponentNoUpdates.h"
#include "app/update/UpdateComponentUpdateAvailable.h"
#include "device/UsbIds.h"
#include "support/MessageThreadWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace varnel::update
{
namespace
{
using component::UpdateComponentUpdateAvailable;
using State = UpdateComponentUpdateAvailable::State;

struct FakePage final : UpdatablePage
{
    std::atomic<bool>& getUpdateFlag() override { return flag; }
    void suspendForFirmwareUpdate() override { ++suspends; }
    std::atomic<bool> flag{true};
    int suspends = 0;
};

class HostileUpdateServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
        ASSERT_TRUE(server.isRunning());
        downloadFolder().deleteRecursively();
        privateInstallerFile().deleteFile();
    }
    void TearDown() override
    {
        delete window.getComponent();
        devices.clear();
#if !defined(_WIN32)
        standin::bus().reset();
#endif
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    // The MARSK that a firmware would be flashed into; none on Windows.
    void plugMarsk()
    {
#if !defined(_WIN32)
        ASSERT_NE(standin::findBus(), nullptr);
        standin::bus().reset();
        standin::bus().plug(
            {.model = standin::Model::marsk, .serial = "MK0000AA0001", .firmware = standin::FirmwareVersion {
                 2,
                 2,
                 4
             }});
        device = testing::openOnBus(devices, VRN::MarskDeviceIds);
        ASSERT_NE(device, nullptr);
#endif
    }

    bool nothingFlashed() const
    {
#if !defined(_WIN32)
        return standin::bus().devices()[0].firmware == standin::FirmwareVersion{2, 2, 4};
#else
        return true;
#endif
    }

    UpdateInfo offer(const juce::String& uid, const juce::String& fileName, const juce::MemoryBlock& content,
                     const juce::String& version)
    {
        server.setFile(fileName, content);
        server.setDownload(uid, "<a href='" + server.fileUrl(fileName) + "'>download</a>");
        return {md5Of({static_cast<const std::uint8_t*>(content.getData()), content.getSize()}), version, uid};
    }

    UpdateComponentUpdateAvailable* open(Offer mask, UpdateInfo firmware, UpdateInfo application)
    {
        auto* opened = new RemoteUpdateWindow(device.get(), std::move(firmware), std::move(application), mask,
                                              "User-Agent: test/1.0", &page, DeviceModel::marsk, server.siteRoot());
        window = opened;
        return dynamic_cast<UpdateComponentUpdateAvailable*>(opened->getContentComponent());
    }

    KVLookAndFeel lookAndFeel;
    testing::ShortUpdateLimits limits;
    testing::UpdateTestServer server;
    testing::RecordedProgramActions actions{juce::File("/usr/bin/true")};
    VRN::DeviceList devices;
    std::shared_ptr<VRN::VarnelDevice> device;
    FakePage page;
    juce::Component::SafePointer<juce::Component> window;
};

// Windows open and close in these cases, each talking to the display: the message thread may
// wait that long on it, never for a transfer.
constexpr juce::uint32 allowedBlockedMs = 1000;

juce::MemoryBlock installerContent()
{
    const juce::String text = "installer bytes";
    return juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// The hostile update server: each behaviour once. Whatever it does, the
// check reports a failure or the window ends in its error state within the
// transfer's deadline, nothing is flashed or started, nothing is written
// outside the download folder, and the message thread keeps running.
TEST_F(HostileUpdateServer, EndsInTheErrorStateAndChangesNothing)
{
    using Behaviour = testing::UpdateTestServer::Behaviour;
    enum class Target
    {
        query,    // the application query of the check
        answer,   // the download answer
        firmware, // the firmware file
        installer // the installer file
    };
    struct Case
    {
        const char* name;
        Target target;
        std::function<void(testing::UpdateTestServer&, const juce::String& entry)> serve;
        const char* title; // of the error state
    };
    const auto behaviour = [](Behaviour b) {
        return [b](testing::UpdateTestServer& s, const juce::String& entry) { s.setBehaviour(entry, b); };
    };
    const auto status = [](int code) {
        return [code](testing::UpdateTestServer& s, const juce::String& entry) { s.setStatus(entry, code); };
    };
    const auto redirect = [](const juce::String& location) {
        return [location](testing::UpdateTestServer& s, const juce::String& entry) {
            s.setRedirect(entry, juce::String(location).replace("PORT", juce::String(s.getPort())));
        };
    };
    const juce::String nested = juce::String::repeatedString("[", 1500) + juce::String::repeatedString("]", 1500);
    const std::vector<Case> cases{
        {"truncated body", Target::firmware, behaviour(Behaviour::truncated), "Error occurred!"},
        {"accept and stall", Target::answer, behaviour(Behaviour::stall), "Error occurred!"},
        {"trickle", Target::firmware, behaviour(Behaviour::trickle), "Error occurred!"},
        {"endless body", Target::installer, behaviour(Behaviour::endless), "Error occurred!"},
        {"body over the cap", Target::firmware,
         [](testing::UpdateTestServer& s, const juce::String&) {
             s.setFile("fw.dfu", juce::MemoryBlock(testing::ShortUpdateLimits::capBytes + 1, true));
         },
         "Error occurred!"},
        {"404 with a body", Target::firmware,
         [](testing::UpdateTestServer& s, const juce::String& entry) {
             s.setStatus(entry, 404);
             s.setFile("fw.dfu", testing::dfuFileContent(0x0005, {2, 3, 0}));
         },
         "Error occurred : 404"},
        {"500 with a body", Target::installer, status(500), "Error occurred : 500"},
        {"redirect to another host", Target::firmware, redirect("http://localhost:PORT/files/fw.dfu"),
         "Error occurred!"},
        {"redirect to another scheme", Target::installer, redirect("https://127.0.0.1:PORT/files/setup.exe"),
         "Error occurred!"},
        {"redirect to another port", Target::answer, redirect("http://127.0.0.1:1/driver/download/?uid=11"),
         "Error occurred!"},
        {"chunked without a length", Target::firmware, behaviour(Behaviour::chunked), "Error occurred!"},
        {"wrong digest", Target::installer,
         [](testing::UpdateTestServer& s, const juce::String&) { s.setFile("setup.exe", juce::MemoryBlock(64, true)); },
         "Error occurred!"},
        {"huge announced length", Target::firmware, behaviour(Behaviour::hugeLength), "Error occurred!"},
        {"deeply nested answer", Target::query,
         [nested](testing::UpdateTestServer& s, const juce::String&) {
             s.setQuery("KV3-win", R"({"ID": "1", "MD5": "x", "version": )" + nested + "}");
         },
         component::UpdateComponentNoUpdates::checkFailedTitle},
        {"versions that are no numbers", Target::query,
         [](testing::UpdateTestServer& s, const juce::String&) {
             s.setQuery("KV3-win", R"({"ID": "1", "MD5": "ab", "version": "5.x.1"})");
             s.setQuery("Marsk", R"({"ID": "2", "MD5": "ab", "version": "9999999999.0.0"})");
         },
         component::UpdateComponentNoUpdates::checkFailedTitle},
        {"query accepted and stalled", Target::query, behaviour(Behaviour::stall),
         component::UpdateComponentNoUpdates::checkFailedTitle},
        {"trickled query answer", Target::query, behaviour(Behaviour::trickle),
         component::UpdateComponentNoUpdates::checkFailedTitle},
        {"huge announced length of an answer", Target::query,
         [](testing::UpdateTestServer& s, const juce::String&) {
             s.setBehaviour("query-KV3-win", Behaviour::hugeLength);
         },
         component::UpdateComponentNoUpdates::checkFailedTitle},
    };

    [[maybe_unused]] const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    // The files the program may write outside its download folder, with their times.
    const auto filesNow = [&home] {
        juce::Array<juce::File> files;
        for (const auto& folder :
             {userDocumentsFolder(), publicDocumentsFolder(),
              privateInstallerFile().getParentDirectory().getParentDirectory().getParentDirectory()})
            if (folder != juce::File())
                files.addArray(folder.getChildFile("VARNEL").findChildFiles(juce::File::findFiles, true));
#if !defined(_WIN32)
        const auto desktopCaches = home.getChildFile(".cache");
        for (const auto& file : home.findChildFiles(juce::File::findFiles, true))
            if (!file.isAChildOf(desktopCaches))
                files.add(file);
#endif
        std::map<juce::String, juce::Time> times;
        for (const auto& file : files)
            times[file.getFullPathName()] = file.getLastModificationTime();
        return times;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        plugMarsk();
        downloadFolder().deleteRecursively();
        page.flag = true;
        const auto firmware = offer("11", "fw.dfu", testing::dfuFileContent(0x0005, {2, 3, 0}), "2.3.0");
        const auto application = offer("22", "setup.exe", installerContent(), "5.3.0");
        server.setQuery("KV3-win", R"({"ID": "22", "MD5": ")" + application.md5 + R"(", "version": "5.3.0"})");
        server.setQuery("Marsk", R"({"ID": "11", "MD5": ")" + firmware.md5 + R"(", "version": "2.3.0"})");
        const juce::String entries[] = {"query-KV3-win", "download-11", "file-fw.dfu", "file-setup.exe"};
        c.serve(server, entries[static_cast<int>(c.target)]);
        // What earlier tests left to be written is written now, not during the case.
        if (auto* settings = ApplicationSettings::getInstance())
            settings->saveIfNeeded();
        const auto filesBefore = filesNow();

        // The message thread's own timer keeps ticking whatever the server does.
        testing::Heartbeat heartbeat(10);
        testing::SchedulingProbe probe;

        UpdateComponentUpdateAvailable* content = nullptr;
        if (c.target == Target::query)
        {
            UpdateChecker checker("5.2.1", "2.2.4", server.siteRoot());
            EXPECT_EQ(testing::checkAndWait(checker, DeviceModel::marsk), Offer::nothing);
            EXPECT_TRUE(checker.lastCheckFailed());
            checker.showUpdateWindow(device.get(), Offer::nothing, &page, DeviceModel::marsk);
            window = checker.getRemoteUpdateWindow();
            auto* failed = dynamic_cast<component::UpdateComponentNoUpdates*>(
                checker.getRemoteUpdateWindow()->getContentComponent());
            ASSERT_NE(failed, nullptr);
            EXPECT_EQ(failed->getTitleLabel().getText(), c.title);
        }
        else
        {
            const bool installer = c.target == Target::installer;
            content = open(installer ? Offer::application : Offer::firmware, firmware, application);
            content->getActionButton().triggerClick();
            // A server that stalls or trickles holds its answer until the case releases it, so
            // only the transfer's own limits end these in time, however slow the machine.
            ASSERT_TRUE(testing::pumpUntil([&] { return content->getState() == State::ended; }));
            EXPECT_EQ(content->getTitleLabel().getText(), c.title);
            EXPECT_EQ(content->getActionButton().getButtonText(), "Close");
            EXPECT_TRUE(content->getActionButton().isVisible());
        }
        ASSERT_TRUE(heartbeat.awaitNextBeat());
        EXPECT_TRUE(testing::messageThreadNotHeld(heartbeat, probe, allowedBlockedMs));

        if (content != nullptr)
        {
            content->getActionButton().triggerClick(); // "Close"
            ASSERT_TRUE(testing::pumpUntil([&] { return window == nullptr; }));
        }
        else
        {
            delete window.getComponent();
        }
        EXPECT_FALSE(page.flag.load()) << "the page may check again";
        EXPECT_EQ(page.suspends, 0);
        EXPECT_TRUE(actions.starts.empty());
        EXPECT_EQ(actions.quits, 0);
        EXPECT_TRUE(nothingFlashed());
        EXPECT_FALSE(privateInstallerFile().exists());
        // The program's own folders hold nothing new but in the download folder;
        // on Linux nothing new anywhere in the (temporary) home either, but for
        // the caches of the desktop libraries under the windows.
        for (const auto& [path, time] : filesNow())
        {
            const auto earlier = filesBefore.find(path);
            if (earlier == filesBefore.end() || earlier->second != time)
            {
                EXPECT_TRUE(juce::File(path).isAChildOf(downloadFolder())) << path;
            }
        }
        // A stopped transfer leaves nothing half-written or refused, even while the server still
        // holds its connection. (On Windows an open file cannot be removed: there the transfer's
        // thread removes it once the server lets go.)
#if defined(_WIN32)
        for (const auto& entry : entries)
            server.release(entry);
#endif
        EXPECT_TRUE(testing::pumpUntil([] {
            return downloadFolder().findChildFiles(juce::File::findFiles, true).isEmpty();
        })) << "nothing half-written or refused stays";

        for (const auto& entry : entries)
        {
            server.release(entry);
            for (const char* suffix : {".behaviour", ".status", ".location"})
                server.remove(entry + suffix);
        }
    }
}

} // namespace
} // namespace varnel::update
