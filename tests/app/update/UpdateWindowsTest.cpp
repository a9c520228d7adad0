// The remote and local update windows end to end: the local stand-in of the
// update server, downloads into the download folder, flashing of the
// stand-in driver's emulated devices, and the program actions recorded.
#if !defined(_WIN32)

#include "UpdateTestServer.h"
#include "UpdateTestSupport.h"
#include "app/Instance.h"
#include "app/toolkit/KVLookAndFeel.h"
#include "app/toolkit/Palette.h"
#include "app/update/LocalUpdateWindow.h"
#include "app/update/Md5.h"
#include "app/update/RemoteUpdateWindow.h"
#include "app/update/UpdatablePage.h"
#include "app/update/UpdateChecker.h"
#include "app/update/UpdateComponentNoUpdates.h"
#include "app/update/UpdateComponentUpdateAvailable.h"
#include "app/update/UpdateLayout.h"
#include "app/update/FirmwareFileChooser.h"
#include "app/toolkit/WidgetTestSupport.h"
#include "device/UsbIds.h"
#include "support/TopLevelWindowWatch.h"

#include <functional>

#include <gtest/gtest.h>

namespace varnel::update
{
namespace
{
using component::UpdateComponentUpdateAvailable;
using State = UpdateComponentUpdateAvailable::State;
using standin::Model;

// Stands in for the page that opened an update window. flag is what the windows clear when they
// go, and suspends counts the calls that come once an install or a flash begins.
struct WindowsTestPage final : UpdatablePage
{
    std::atomic<bool>& getUpdateFlag() override { return flag; }
    void suspendForFirmwareUpdate() override { ++suspends; }
    std::atomic<bool> flag{true}; // set by whoever opened the window
    int suspends = 0;
};

juce::MemoryBlock offeredInstaller()
{
    // Any short bytes will do here: the tests compare only their MD5 with the file that is
    // started.
    const juce::String text = "installer bytes";
    return juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::String md5Of(const juce::MemoryBlock& block)
{
    // The block's raw data is viewed as bytes over its full size and passed to update::md5Of.
    return update::md5Of({static_cast<const std::uint8_t*>(block.getData()), block.getSize()});
}

class UpdateWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The windows draw with this look-and-feel for the whole test. TearDown sets the default
        // back to none before the fixture's lookAndFeel member is destroyed.
        juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
        // Time limits far beyond any pause of a loaded machine: a download that ended by a
        // time-out would fail these tests of the window (the time-outs have tests of their own).
        // The connection's time-out counts too: the framework also ends a connection that
        // brings almost nothing for that long (a stalled server's). The small byte cap stays.
        auto& current = update::updateLimits();
        // All four kinds of transfer get 60 s limits. The limits member restores the values it
        // saved on construction, so these changes end with the fixture too.
        for (auto* transferLimits : {&current.query, &current.downloadAnswer, &current.firmware, &current.installer})
        {
            transferLimits->connectTimeoutMs = 60000;
            transferLimits->stallTimeoutMs = 60000;
            transferLimits->deadlineMs = 60000;
        }
        // The server is a fixture member. If the Python server did not start or wrote no port,
        // every test stops here.
        ASSERT_TRUE(server.isRunning());
        ASSERT_NE(standin::findBus(), nullptr);
        standin::bus().reset();
        // The download folder and the private installer copy are removed, so a file left by an
        // earlier test cannot pass a digest check here.
        downloadFolder().deleteRecursively();
        privateInstallerFile().deleteFile();
    }
    void TearDown() override
    {
        // The SafePointer is null if the window has already deleted itself, and deleting null does
        // nothing.
        delete window.getComponent();
        devices.clear();
        standin::bus().reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    // Serves a file under /files/ with its download answer, and returns the answer record.
    UpdateInfo offer(const juce::String& uid, const juce::String& fileName, const juce::MemoryBlock& content,
                     const juce::String& version)
    {
        // The answer holds the file's link first and a second site link after it. The request log
        // in the combined test shows that only the first link is fetched.
        server.setFile(fileName, content);
        server.setDownload(uid,
                           "<a href='" + server.fileUrl(fileName) + "'>download</a> '" + server.fileUrl("other") + "'");
        // The fields are digest, version and uid, in the same order as the brace lists such as
        // {"", "5.3.0", "22"} elsewhere, where the digest is left empty.
        return {md5Of(content), version, uid};
    }

    UpdateComponentUpdateAvailable* open(Offer mask, UpdateInfo firmware, UpdateInfo application, DeviceModel kind)
    {
        // The header line given here reaches the server as the User-Agent "test/1.0", and the
        // combined test checks this in the request log.
        auto* opened = new RemoteUpdateWindow(device.get(), std::move(firmware), std::move(application), mask,
                                              "User-Agent: test/1.0", &page, kind, server.siteRoot());
        // Stored in a SafePointer, so later checks see null once the window has deleted itself.
        window = opened;
        // Null when the content is of another type, as with Offer::nothing, which shows the
        // no-updates page.
        return dynamic_cast<UpdateComponentUpdateAvailable*>(opened->getContentComponent());
    }

    // False when the window went instead (and its content with it): a caller reads the content next.
    bool pumpToState(UpdateComponentUpdateAvailable* content, State state)
    {
        // Once the window has gone, content points to freed memory. The lambda tests window first,
        // and the result is false in that case, so that a caller never reads the content.
        return testing::pumpUntil([&] { return window == nullptr || content->getState() == state; })
               && window != nullptr;
    }

    void plugMarsk()
    {
        standin::bus().plug({.model = Model::marsk, .serial = "MK0000AA0001"});
        // openOnBus empties the list first and fails unless exactly one MARSK device is on the
        // bus.
        device = testing::openOnBus(devices, VRN::MarskDeviceIds);
        ASSERT_NE(device, nullptr);
    }

    KVLookAndFeel lookAndFeel;
    testing::ShortUpdateLimits limits;
    testing::UpdateTestServer server;
    // This file is the program's own executable for the relaunch tests, which expect it as the
    // started program.
    testing::RecordedProgramActions actions{juce::File("/usr/bin/true")};
    VRN::DeviceList devices;
    std::shared_ptr<VRN::VarnelDevice> device;
    WindowsTestPage page;
    juce::Component::SafePointer<juce::Component> window;
};

TEST_F(UpdateWindows, NothingNewerSaysSoAndOkClearsThePageFlag)
{
    // A null device with empty offers and Offer::nothing gives the no-updates page, not the offer
    // page.
    auto* opened = new RemoteUpdateWindow(nullptr, {}, {}, Offer::nothing, "User-Agent: x", &page, DeviceModel::marsk,
                                          server.siteRoot());
    window = opened;
    auto* content = dynamic_cast<component::UpdateComponentNoUpdates*>(opened->getContentComponent());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(window->getName(), "Software update");
    EXPECT_EQ(window->getWidth() > 0, true);
    EXPECT_TRUE(window->isCurrentlyModal());
    EXPECT_EQ(content->getTitleLabel().getText(), "No update available:");
    EXPECT_TRUE(content->getTextLabel().getText().startsWith("You are already using the latest version of Kor\nvane."));
    EXPECT_EQ(content->getActionButton().getButtonText(), "OK");

    // triggerClick goes through the message loop, so the test pumps messages until the window has
    // gone.
    content->getActionButton().triggerClick();
    ASSERT_TRUE(testing::pumpUntil([&] { return window == nullptr; }));
    // OK clears the page's flag, so the page may check again, and nothing quits.
    EXPECT_FALSE(page.flag.load());
    EXPECT_EQ(actions.quits, 0);
}

// Each update window goes on the desktop once, configured (see TopLevelWindowWatch).
TEST_F(UpdateWindows, EachWindowGoesOnTheDesktopOnceConfigured)
{
    plugMarsk();
    // Any file will do: this test looks only at how each window first reaches the desktop, not at
    // what the flash does.
    const auto invalidFile = juce::File::createTempFile(".dfu");
    ASSERT_TRUE(invalidFile.replaceWithText("not a firmware file"));
    const std::pair<const char*, std::function<juce::DocumentWindow*()>> cases[] = {
        {"nothing newer",
         [&] {
             return new RemoteUpdateWindow(nullptr, {}, {}, Offer::nothing, "User-Agent: x", &page, DeviceModel::marsk,
                                           server.siteRoot());
         }},
        {"an offer",
         [&] {
             return new RemoteUpdateWindow(nullptr, {}, {"", "5.3.0", "22"}, Offer::application, "User-Agent: x", &page,
                                           DeviceModel::marsk, server.siteRoot());
         }},
        {"a local update", [&] { return new LocalUpdateWindow(device.get(), invalidFile.getFullPathName()); }},
    };
    for (const auto& [name, make] : cases)
    {
        SCOPED_TRACE(name);
        // The watch is created before the window, so it sees the window's first appearance on the
        // desktop.
        testing::TopLevelWindowWatch watch;
        auto* opened = make();
        window = opened;
        ASSERT_NE(opened->getPeer(), nullptr);
        // Masking with windowIsResizable gives zero only when the peer was made without that
        // style.
        EXPECT_EQ(opened->getPeer()->getStyleFlags() & juce::ComponentPeer::windowIsResizable, 0);
        EXPECT_EQ(opened->getWidth(), component::updateLayout::pageWidth);
        EXPECT_TRUE(watch.shownOnceAsConfigured(*opened));
        // Each case deletes its window before the next one, so each watch sees exactly one window.
        delete window.getComponent();
    }
    invalidFile.deleteFile();
}

TEST_F(UpdateWindows, OfferListsWhatIsNewer)
{
    struct Case
    {
        Offer mask;
        DeviceModel kind;
        const char* title;
        bool firmwareLines;
        bool applicationLine;
        const char* name;
    };
    const Case cases[] = {
        {Offer::firmware, DeviceModel::marsk, "The following update is available :", true, false, "- MARSK"},
        {Offer::firmware, DeviceModel::pello, "The following update is available :", true, false, "- PELLO"},
        {Offer::application, DeviceModel::marsk, "The following update is available :", false, true, ""},
        {Offer::firmwareAndApplication, DeviceModel::marsk, "The following updates are available :", true, true,
         "- MARSK"},
    };
    for (const auto& c : cases)
    {
        // Every case is given firmware 2.3.0 (uid 1) and application 5.3.0 (uid 2); the mask alone
        // decides which lines show.
        auto* content = open(c.mask, {"", "2.3.0", "1"}, {"", "5.3.0", "2"}, c.kind);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->getState(), State::offer);
        EXPECT_EQ(content->getTitleLabel().getText(), c.title);
        EXPECT_EQ(content->getActionButton().getButtonText(), "Download");
        ASSERT_NE(content->getCancelButton(), nullptr);
        EXPECT_TRUE(content->getCancelButton()->isVisible());
        // The firmware labels exist only when the mask includes firmware, and the application
        // label only when it includes the application.
        EXPECT_EQ(content->getFirmwareNameLabel() != nullptr, c.firmwareLines);
        EXPECT_EQ(content->getApplicationVersionLabel() != nullptr, c.applicationLine);
        if (c.firmwareLines)
        {
            EXPECT_EQ(content->getFirmwareNameLabel()->getText(), c.name);
            EXPECT_EQ(content->getFirmwareVersionLabel()->getText(), "firmware version 2.3.0");
        }
        if (c.applicationLine)
        {
            EXPECT_EQ(content->getApplicationVersionLabel()->getText(), "- KORVANE version 5.3.0");
        }
        // Deleting here lets the next case open a fresh window; open then stores the new one in
        // window.
        delete window.getComponent();
    }
}

TEST_F(UpdateWindows, CancelOfTheOfferClearsTheFlagAndInstallsNothing)
{
    // Empty records are enough here, because a cancelled offer never downloads anything.
    auto* content = open(Offer::firmwareAndApplication, {}, {}, DeviceModel::marsk);
    content->getCancelButton()->triggerClick();
    ASSERT_TRUE(testing::pumpUntil([&] { return window == nullptr; }));
    EXPECT_FALSE(page.flag.load());
    // Cancelling never suspends the page, since nothing is installed or flashed.
    EXPECT_EQ(page.suspends, 0);
}

TEST_F(UpdateWindows, CombinedUpdateDownloadsBothFlashesThenStartsTheInstaller)
{
    plugMarsk();
    // The server answers uid 11 and uid 22 with the links of their files.
    const auto firmware = offer("11", "fw.dfu", testing::dfuFileContent(0x0005, {2, 3, 0}), "2.3.0");
    const auto application = offer("22", "setup.exe", offeredInstaller(), "5.3.0");
    auto* content = open(Offer::firmwareAndApplication, firmware, application, DeviceModel::marsk);
    ASSERT_NE(content, nullptr);

    content->getActionButton().triggerClick();
    // The Download click fetches both files; readyToInstall comes only after the second one.
    ASSERT_TRUE(pumpToState(content, State::readyToInstall));
    EXPECT_EQ(content->getTitleLabel().getText(), "Update has been downloaded");
    EXPECT_EQ(content->getActionButton().getButtonText(), "Install update");
    EXPECT_EQ(content->getPercentText(), "100%");
    // Fixed names in the fixed folder, whatever the links were called.
    EXPECT_EQ(md5OfFile(downloadFolder().getChildFile("kvmqFirmwareUpdate.dfu")), firmware.md5);
    EXPECT_EQ(md5OfFile(downloadFolder().getChildFile("kvmqApplicationUpdate.exe")), application.md5);
    EXPECT_FALSE(downloadFolder().getChildFile("fw.dfu").exists());
    juce::StringArray asked;
    // Each request is shown as path, '?' and query. File requests have an empty query, hence the
    // trailing '?'. The order shows the firmware's answer, its file, then the installer's answer
    // and its file.
    for (const auto& request : server.requests())
        asked.add(request.path + "?" + request.query);
    EXPECT_EQ(asked.joinIntoString(" "),
              "/driver/download/?uid=11 /files/fw.dfu? /driver/download/?uid=22 /files/setup.exe?");
    EXPECT_EQ(server.requests()[0].userAgent, "test/1.0");
    // Downloading alone does not suspend the page; only installing does.
    EXPECT_EQ(page.suspends, 0);

    // Install flashes the device, starts the installer and quits, all after the page is suspended
    // once.
    content->getActionButton().triggerClick();
    ASSERT_TRUE(testing::pumpUntil([&] { return window == nullptr; }));
    EXPECT_EQ(page.suspends, 1);
    ASSERT_EQ(actions.starts.size(), 1u);
    // The verified private copy is started, not the file in the shared folder.
    EXPECT_EQ(actions.starts[0].program, privateInstallerFile());
    EXPECT_EQ(md5OfFile(actions.starts[0].program), application.md5);
    // The installer gets the same instanceText argument as a relaunch does.
    EXPECT_EQ(actions.starts[0].argument, instanceText);
    EXPECT_EQ(actions.quits, 1);
    // The only device now reports 2.3.0, so the flash took place as part of the install.
    const auto state = standin::bus().devices();
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0].firmware, (standin::FirmwareVersion{2, 3, 0}));
}

TEST_F(UpdateWindows, FirmwareUpdateOffersRelaunchAfterFlashing)
{
    plugMarsk();
    const auto firmware = offer("11", "fw.dfu", testing::dfuFileContent(0x0005, {2, 3, 0}), "2.3.0");
    auto* content = open(Offer::firmware, firmware, {}, DeviceModel::marsk);
    content->getActionButton().triggerClick();
    // For a firmware-only offer, the first click downloads and the second one flashes.
    ASSERT_TRUE(pumpToState(content, State::readyToInstall));
    content->getActionButton().triggerClick();
    ASSERT_TRUE(pumpToState(content, State::flashing));
    EXPECT_EQ(content->getTitleLabel().getText(), "Updating");
    // The state stays flashing when the flash ends; only the action button appears, now labelled
    // Relaunch app.
    ASSERT_TRUE(testing::pumpUntil([&] { return content->getActionButton().isVisible(); }));
    EXPECT_EQ(content->getState(), State::flashing);
    EXPECT_EQ(content->getActionButton().getButtonText(), "Relaunch app");
    EXPECT_EQ(content->getPercentText(), "100%") << "the flashing's last progress shows with its end";
    // Nothing is started until Relaunch app is clicked.
    EXPECT_EQ(actions.starts.size(), 0u);

    content->getActionButton().triggerClick();
    ASSERT_TRUE(testing::pumpUntil([&] { return window == nullptr; }));
    ASSERT_EQ(actions.starts.size(), 1u);
    // The relaunch starts the program's own executable, which here is the file given to
    // RecordedProgramActions.
    EXPECT_EQ(actions.starts[0].program, juce::File("/usr/bin/true"));
    EXPECT_EQ(actions.starts[0].argument, instanceText);
    EXPECT_EQ(actions.quits, 1);
}

TEST_F(UpdateWindows, ClosingTheUpdateWindowsWaitsForAFlashingToEnd)
{
    // What the program does on quitting before its devices go. The flashing lasts long enough
    // (a few seconds of shortened polls) to be surely still running when the windows close.
    plugMarsk();
    // With 2000 polls the flash is still running when closeUpdateWindows is called.
    standin::bus().setDownloadBehaviour({.pollsToComplete = 2000});
    const auto firmware = offer("11", "fw.dfu", testing::dfuFileContent(0x0005, {2, 3, 0}), "2.3.0");
    auto* content = open(Offer::firmware, firmware, {}, DeviceModel::marsk);
    content->getActionButton().triggerClick();
    ASSERT_TRUE(pumpToState(content, State::readyToInstall));
    content->getActionButton().triggerClick();
    ASSERT_TRUE(pumpToState(content, State::flashing));
    ASSERT_TRUE(content->hasFlashingThread());

    // closeUpdateWindows returns only after the flashing thread has ended, so the firmware already
    // reads 2.3.0 right after it.
    closeUpdateWindows();
    EXPECT_EQ(window, nullptr);
    // The flashing thread has ended: the device may go now.
    EXPECT_EQ(standin::bus().devices()[0].firmware, (standin::FirmwareVersion{2, 3, 0}));
    // The devices are released only after that check, the same order the program keeps when
    // quitting.
    devices.clear();
    device.reset();
}

TEST_F(UpdateWindows, AFailedFlashingShowsWhyAndCloseRestarts)
{
    plugMarsk();
    // A PELLO file offered for a MARSK.
    const auto firmware = offer("11", "fw.dfu", testing::dfuFileContent(0x0004, {1, 0, 7}), "2.3.0");
    auto* content = open(Offer::firmware, firmware, {}, DeviceModel::marsk);
    content->getActionButton().triggerClick();
    ASSERT_TRUE(pumpToState(content, State::readyToInstall));
    content->getActionButton().triggerClick();
    ASSERT_TRUE(pumpToState(content, State::flashing));
    EXPECT_EQ(content->getTitleLabel().getText(), "Updating");
    ASSERT_TRUE(testing::pumpUntil([&] { return content->getActionButton().isVisible(); }));
    EXPECT_EQ(content->getTitleLabel().getText(), "Firmware is not meant for this device.");
    EXPECT_EQ(content->getActionButton().getButtonText(), "Close");
    content->getActionButton().triggerClick();
    ASSERT_TRUE(testing::pumpUntil([&] { return window == nullptr; }));
    // Close after a failed flash restarts the program just as a relaunch does: one start and one
    // quit.
    EXPECT_EQ(actions.starts.size(), 1u);
    EXPECT_EQ(actions.quits, 1);
}

TEST_F(UpdateWindows, ADownloadThatDoesNotMatchItsDigestIsRefused)
{
    auto application = offer("22", "setup.exe", offeredInstaller(), "5.3.0");
    // The served bytes no longer match this digest, so the downloaded installer must be refused
    // and not kept.
    application.md5 = "0123456789abcdef0123456789abcdef";
    auto* content = open(Offer::application, {}, application, DeviceModel::marsk);
    content->getActionButton().triggerClick();
    ASSERT_TRUE(pumpToState(content, State::ended));
    EXPECT_EQ(content->getTitleLabel().getText(), "Error occurred!");
    EXPECT_EQ(content->getMessageText(), UpdateComponentUpdateAvailable::damagedDownloadText);
    EXPECT_EQ(content->getActionButton().getButtonText(), "Close");
    EXPECT_FALSE(downloadFolder().getChildFile("kvmqApplicationUpdate.exe").exists());

    content->getActionButton().triggerClick();
    ASSERT_TRUE(testing::pumpUntil([&] { return window == nullptr; }));
    // The failed download clears the flag, and nothing is suspended, started or quit.
    EXPECT_FALSE(page.flag.load());
    EXPECT_EQ(page.suspends, 0);
    EXPECT_EQ(actions.starts.size(), 0u);
    EXPECT_EQ(actions.quits, 0);
}

TEST_F(UpdateWindows, AnInstallerReplacedInTheSharedFolderIsNotWhatStarts)
{
    const auto application = offer("22", "setup.exe", offeredInstaller(), "5.3.0");
    auto* content = open(Offer::application, {}, application, DeviceModel::marsk);
    content->getActionButton().triggerClick();
    ASSERT_TRUE(pumpToState(content, State::readyToInstall));
    // Another user of the machine swaps the file in the shared download folder.
    downloadFolder().getChildFile("kvmqApplicationUpdate.exe").replaceWithText("something else");
    content->getActionButton().triggerClick();
    ASSERT_TRUE(testing::pumpUntil([&] { return window == nullptr; }));
    ASSERT_EQ(actions.starts.size(), 1u);
    // What starts is the private copy, in a folder other than the shared one. Its digest matches
    // the offered bytes, not the replacement text.
    EXPECT_EQ(actions.starts[0].program, privateInstallerFile());
    EXPECT_NE(actions.starts[0].program.getParentDirectory(), downloadFolder());
    EXPECT_EQ(md5OfFile(actions.starts[0].program), application.md5) << "exactly the verified bytes";
}

TEST_F(UpdateWindows, ApplicationOnlyInstallStartsTheInstallerAndQuits)
{
    const auto application = offer("22", "setup.exe", offeredInstaller(), "5.3.0");
    // No device is plugged: an application-only update needs none, whatever kind is passed.
    auto* content = open(Offer::application, {}, application, DeviceModel::pello);
    content->getActionButton().triggerClick();
    ASSERT_TRUE(pumpToState(content, State::readyToInstall));
    content->getActionButton().triggerClick();
    ASSERT_TRUE(testing::pumpUntil([&] { return window == nullptr; }));
    EXPECT_EQ(page.suspends, 1);
    ASSERT_EQ(actions.starts.size(), 1u);
    EXPECT_EQ(actions.starts[0].program, privateInstallerFile());
    // The private copy keeps the fixed file name.
    EXPECT_EQ(actions.starts[0].program.getFileName(), "kvmqApplicationUpdate.exe");
    EXPECT_EQ(actions.quits, 1);
}

TEST_F(UpdateWindows, DownloadErrorsEndWithClose)
{
    // The link's file answers 404.
    server.setDownload("22", "'" + server.fileUrl("missing.exe") + "'");
    auto* content = open(Offer::application, {}, {"", "5.3.0", "22"}, DeviceModel::marsk);
    content->getActionButton().triggerClick();
    ASSERT_TRUE(pumpToState(content, State::ended));
    // The 404 of the linked file shows in the title.
    EXPECT_EQ(content->getTitleLabel().getText(), "Error occurred : 404");
    EXPECT_EQ(content->getActionButton().getButtonText(), "Close");
}

TEST_F(UpdateWindows, WithoutAnAnswerOrALinkToTheSiteTheDownloadEndsInError)
{
    // The three answers are a link to another host, an empty answer, and no answer at all (404).
    // None of them gives a link under the site root to follow.
    const juce::String answers[] = {"'http://elsewhere.example/file.exe'", "", "no answer"};
    for (const auto& answer : answers)
    {
        if (answer == "no answer")
            server.remove("download-22"); // 404
        else
            server.setDownload("22", answer);
        auto* content = open(Offer::application, {}, {"", "5.3.0", "22"}, DeviceModel::marsk);
        content->getActionButton().triggerClick();
        ASSERT_TRUE(pumpToState(content, State::ended)) << answer;
        EXPECT_EQ(content->getActionButton().getButtonText(), "Close") << answer;
        EXPECT_TRUE(content->getTitleLabel().getText().startsWith("Error occurred")) << answer;
        // Each round deletes its window before the next one opens.
        delete window.getComponent();
    }
}

TEST_F(UpdateWindows, CancelDuringTheFirstDownloadOfACombinedUpdate)
{
    const auto firmware = offer("11", "fw.dfu", testing::dfuFileContent(0x0005, {2, 3, 0}), "2.3.0");
    // The server accepts the request for the firmware file and answers nothing until the entry is
    // released.
    server.setBehaviour("file-fw.dfu", testing::UpdateTestServer::Behaviour::stall);
    // The stalled file is still downloading when Cancel arrives, however slowly this run gets
    // there (the fixture's long limits): a download ended by a time-out would turn the click
    // into the failed window's Close.
    auto* content = open(Offer::firmwareAndApplication, firmware, {}, DeviceModel::marsk);
    content->getActionButton().triggerClick();
    // Waits until the combined update is in its firmware phase with the download running.
    ASSERT_TRUE(testing::pumpUntil(
        [&] { return content->getState() == State::downloadingCombinedFirmware && content->isDownloadRunning(); }));
    // Cancel while the server holds the request it received.
    ASSERT_TRUE(testing::pumpUntil([&] {
        for (const auto& request : server.requests())
            if (request.path.endsWith("fw.dfu"))
                return true;
        return false;
    }));
    // The server holds the request until it is released, longer than any wait here: a Cancel
    // that waited for the server would never end the download.
    content->getActionButton().triggerClick();
    // The Cancel click must end the download while the server still holds the request.
    ASSERT_TRUE(pumpToState(content, State::ended)) << "Cancel does not wait for the server";
    // Releasing the entry lets the server finish with the held request once the test no longer
    // needs it.
    server.release("file-fw.dfu");
    EXPECT_EQ(content->getActionButton().getButtonText(), "Close");
    content->getActionButton().triggerClick();
    ASSERT_TRUE(testing::pumpUntil([&] { return window == nullptr; }));
    EXPECT_FALSE(page.flag.load());
    // No partial firmware file is left behind after the cancel.
    EXPECT_FALSE(downloadFolder().getChildFile("kvmqFirmwareUpdate.dfu").exists());
}

TEST_F(UpdateWindows, ARedirectWithinTheSiteIsFollowed)
{
    plugMarsk();
    const auto firmware = offer("11", "fw.dfu", testing::dfuFileContent(0x0005, {2, 3, 0}), "2.3.0");
    // The answer for uid 11 now links moved.dfu. The server answers that file with a 302 to
    // /files/fw.dfu instead of its one-byte content.
    server.setDownload("11", "'" + server.fileUrl("moved.dfu") + "'");
    server.setFile("moved.dfu", juce::MemoryBlock(1, true)); // answered by the redirect instead
    server.setRedirect("file-moved.dfu", "/files/fw.dfu");
    auto* content = open(Offer::firmware, firmware, {}, DeviceModel::marsk);
    content->getActionButton().triggerClick();
    ASSERT_TRUE(pumpToState(content, State::readyToInstall));
    // The saved file has fw.dfu's digest, so the redirect target's bytes were kept.
    EXPECT_EQ(md5OfFile(downloadFolder().getChildFile("kvmqFirmwareUpdate.dfu")), firmware.md5);
}

TEST_F(UpdateWindows, HowEverTheWindowGoesThePageMayCheckAgain)
{
    // Deleted from outside (the hot-plug handler dismisses modal windows), in
    // the offer, while downloading and after a failure.
    server.setBehaviour("download-22", testing::UpdateTestServer::Behaviour::stall);
    // The stalled download is still running when the window goes, however slowly this run
    // reaches that point: the short stall limit would otherwise end it first.
    update::updateLimits().downloadAnswer = {60000, 60000, 60000, 4096, 5};
    // Two rounds: the window is deleted while still in the offer, and while the application's
    // answer is stalled.
    for (const auto state : {State::offer, State::downloadingApplication})
    {
        // The flag is set again each round, so each round checks its own clearing.
        page.flag = true;
        auto* content = open(Offer::application, {}, {"", "5.3.0", "22"}, DeviceModel::marsk);
        // Only the downloading round clicks Download.
        if (state != State::offer)
            content->getActionButton().triggerClick();
        ASSERT_TRUE(pumpToState(content, state));
        // Deleting the window from outside clears the flag in either state.
        delete window.getComponent();
        EXPECT_FALSE(page.flag.load());
    }

    // The page goes first: the window must not reach it afterwards.
    auto gone = std::make_unique<WindowsTestPage>();
    // The page is destroyed before the window, and the window is then deleted. The test has no
    // expectation here; it runs only the deletion itself.
    auto* opened = new RemoteUpdateWindow(nullptr, {}, {"", "5.3.0", "22"}, Offer::application, "User-Agent: x",
                                          gone.get(), DeviceModel::marsk, server.siteRoot());
    window = opened;
    gone.reset();
    delete window.getComponent();
}

// Watches a window for its deletion while the test runs the window's handlers itself (a
// button's click, a tick of a timer): tells whether it went inside one of them, and what the
// program actions had recorded by then.
class HandlerWatch final : private juce::ComponentListener
{
public:
    // Listens on the window so it can learn of the window's deletion through
    // componentBeingDeleted.
    HandlerWatch(juce::Component& window, const testing::RecordedProgramActions& recorded)
        : watched(&window), actions(recorded)
    {
        window.addComponentListener(this);
    }
    ~HandlerWatch() override
    {
        // The listener is removed only if the window still exists; after its deletion the
        // SafePointer is null.
        if (auto* window = watched.getComponent())
            window->removeComponentListener(this);
    }

    // Runs a copy of the handler, so that nothing of the window's is used after it returns.
    void handle(std::function<void()> handler)
    {
        // depth is above zero while a handler runs, so a deletion during the handler is recorded
        // as inside it.
        ++depth;
        handler();
        --depth;
    }

    bool deleted = false;
    bool deletedInsideHandler = false;
    // Stays -1 until the window is deleted.
    int quitsWhenDeleted = -1;
    std::size_t startsWhenDeleted = 0;

private:
    // Takes a snapshot of the recorded quits and starts at the moment of deletion, so a test can
    // tell whether they came before the window went.
    void componentBeingDeleted(juce::Component&) override
    {
        deleted = true;
        deletedInsideHandler = depth > 0;
        quitsWhenDeleted = actions.quits;
        startsWhenDeleted = actions.starts.size();
    }

    juce::Component::SafePointer<juce::Component> watched;
    const testing::RecordedProgramActions& actions;
    int depth = 0;
};

TEST_F(UpdateWindows, AWindowGoesOnlyAfterTheHandlerThatClosedItHasReturned)
{
    plugMarsk();
    const auto dfu = testing::dfuFileContent(0x0005, {2, 3, 0});
    const auto firmware = offer("11", "fw.dfu", dfu, "2.3.0");
    const auto application = offer("22", "setup.exe", installerContent(), "5.3.0");
    // The answer for uid 33 links a missing file, so that download ends with a 404.
    server.setDownload("33", "'" + server.fileUrl("missing.exe") + "'");
    const auto dfuFile = juce::File::createTempFile(".dfu");
    dfuFile.replaceWithData(dfu.getData(), dfu.getSize());

    struct Case
    {
        const char* name;
        // Opens the window and brings it to where it is dismissed; false when it could not.
        std::function<bool()> open;
        // Runs the handlers that dismiss it.
        std::function<void(HandlerWatch&)> dismiss;
        // The expected number of quits, which is also the expected number of program starts.
        int quits; // and as many program starts
    };
    UpdateComponentUpdateAvailable* content = nullptr;
    LocalUpdateWindow* local = nullptr;
    juce::Button* okButton = nullptr;
    // Calls the button's onClick directly inside the watch, rather than triggerClick, which would
    // run it later from the message loop.
    const auto clickAction = [&](HandlerWatch& watch) { watch.handle(content->getActionButton().onClick); };
    const auto openAt = [&](Offer mask, UpdateInfo fw, UpdateInfo app, State state) {
        content = open(mask, std::move(fw), std::move(app), DeviceModel::marsk);
        if (content == nullptr)
            return false;
        content->getActionButton().triggerClick();
        if (!pumpToState(content, state))
            return false;
        // For a firmware offer, opening goes on to flash and waits for the relaunch button, so the
        // case dismisses the window there.
        if (state == State::readyToInstall && hasFirmware(mask))
        {
            content->getActionButton().triggerClick();
            return pumpToState(content, State::flashing)
                   && testing::pumpUntil([&] { return content->getActionButton().isVisible(); });
        }
        return true;
    };
    const Case cases[] = {
        {"nothing newer, OK",
         [&] {
             auto* opened = new RemoteUpdateWindow(nullptr, {}, {}, Offer::nothing, "User-Agent: x", &page,
                                                   DeviceModel::marsk, server.siteRoot());
             window = opened;
             auto& none = dynamic_cast<component::UpdateComponentNoUpdates&>(*opened->getContentComponent());
             okButton = &none.getActionButton();
             return true;
         },
         [&](HandlerWatch& watch) { watch.handle(okButton->onClick); }, 0},
        {"offer, Cancel",
         [&] {
             content = open(Offer::firmwareAndApplication, firmware, application, DeviceModel::marsk);
             return content != nullptr;
         },
         [&](HandlerWatch& watch) { watch.handle(content->getCancelButton()->onClick); }, 0},
        {"failed download, Close",
         [&] {
             return openAt(Offer::application, {}, {"", "5.3.0", "33"}, State::ended);
         },
         clickAction, 0},
        {"downloaded installer, Install update",
         [&] { return openAt(Offer::application, {}, application, State::readyToInstall); }, clickAction, 1},
        {"flashed firmware, Relaunch app", [&] { return openAt(Offer::firmware, firmware, {}, State::readyToInstall); },
         [&](HandlerWatch& watch) {
             clickAction(watch); // asks for the relaunch; the timer's next tick closes
             // The timer's tick is the handler that closes the window, so the test calls
             // timerCallback itself, inside the watch.
             watch.handle([&] { content->timerCallback(); });
         },
         1},
        {"flashed chosen file, Relaunch app",
         [&] {
             local = new LocalUpdateWindow(device.get(), dfuFile.getFullPathName());
             window = local;
             // The local window starts flashing at once; it is ready for dismissal when its button
             // shows.
             return testing::pumpUntil([&] { return local->getPage().getButton().isVisible(); });
         },
         [&](HandlerWatch& watch) {
             watch.handle(local->getPage().getButton().onClick);
             watch.handle([&] { local->timerCallback(); });
         },
         1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The recorded actions are reset for each case, so the counts checked are the case's own.
        actions.starts.clear();
        actions.quits = 0;
        ASSERT_TRUE(c.open());
        ASSERT_NE(window, nullptr);
        // The watch is attached after the window is open and before any dismissing handler runs.
        HandlerWatch watch(*window, actions);
        c.dismiss(watch);
        EXPECT_NE(window, nullptr) << "the window went inside its own handler";
        if (window != nullptr)
        {
            // Dismissing hides the window at once, even though its deletion comes later.
            EXPECT_FALSE(window->isVisible()) << "a dismissed window hides at once";
        }
        // The deletion comes afterwards, from the message loop.
        ASSERT_TRUE(testing::pumpUntil([&] { return window == nullptr; }));
        EXPECT_TRUE(watch.deleted);
        EXPECT_FALSE(watch.deletedInsideHandler);
        // What the window starts, it starts once it has gone.
        EXPECT_EQ(watch.quitsWhenDeleted, 0);
        EXPECT_EQ(watch.startsWhenDeleted, 0u);
        // After the window has gone, the case's quits and starts have both happened, as many of
        // each as the case expects.
        EXPECT_EQ(actions.quits, c.quits);
        EXPECT_EQ(static_cast<int>(actions.starts.size()), c.quits);
    }
    dfuFile.deleteFile();
}

// ---- local update ----

class LocalUpdate : public UpdateWindows
{
};

TEST_F(LocalUpdate, FlashesTheChosenFileThenOffersRelaunch)
{
    standin::bus().plug({.model = Model::pello, .serial = "PL000001"});
    device = testing::openOnBus(devices, VRN::PelloDeviceIds);
    ASSERT_NE(device, nullptr);
    const auto file = juce::File::createTempFile(".dfu");
    const auto content = testing::dfuFileContent(0x0004, {1, 0, 7});
    file.replaceWithData(content.getData(), content.getSize());

    auto* local = new LocalUpdateWindow(device.get(), file.getFullPathName());
    window = local;
    EXPECT_EQ(local->getName(), "Software update");
    // The button stays hidden while flashing and appears only at the end.
    EXPECT_FALSE(local->getPage().getButton().isVisible());
    EXPECT_EQ(local->getPage().getTitleLabel().getText(), "Updating");
    ASSERT_TRUE(testing::pumpUntil([&] { return local->getPage().getButton().isVisible(); }));
    EXPECT_EQ(local->getPage().getButton().getButtonText(), "Relaunch app");
    // By the time the button shows, the flashing thread object has already gone.
    EXPECT_FALSE(local->hasFlashingThread());
    EXPECT_EQ(local->getPage().getPercentLabel().getText(), "100%")
        << "the flashing's last progress shows with its end";

    // Relaunch starts the program with instanceText and quits.
    local->getPage().getButton().triggerClick();
    ASSERT_TRUE(testing::pumpUntil([&] { return window == nullptr; }));
    ASSERT_EQ(actions.starts.size(), 1u);
    EXPECT_EQ(actions.starts[0].argument, instanceText);
    EXPECT_EQ(actions.quits, 1);
    file.deleteFile();
}

TEST_F(LocalUpdate, AFailureShowsItsTextAndCloseRestarts)
{
    standin::bus().plug({.model = Model::pello, .serial = "PL000001"});
    device = testing::openOnBus(devices, VRN::PelloDeviceIds);
    ASSERT_NE(device, nullptr);
    const auto file = juce::File::createTempFile(".dfu");
    // The damaged CRC makes the file invalid; the window reports it and offers Close, which
    // restarts.
    const auto content = testing::dfuFileContent(0x0004, {1, 0, 7}, true);
    file.replaceWithData(content.getData(), content.getSize());

    auto* local = new LocalUpdateWindow(device.get(), file.getFullPathName());
    window = local;
    ASSERT_TRUE(testing::pumpUntil([&] { return local->getPage().getButton().isVisible(); }));
    EXPECT_EQ(local->getPage().getWarningLabel().getText(), "Firmware file is invalid");
    EXPECT_EQ(local->getPage().getButton().getButtonText(), "Close");
    local->getPage().getButton().triggerClick();
    ASSERT_TRUE(testing::pumpUntil([&] { return window == nullptr; }));
    EXPECT_EQ(actions.starts.size(), 1u);
    EXPECT_EQ(actions.quits, 1);
    file.deleteFile();
}

TEST_F(LocalUpdate, ChosenFileStartsOnlyWithADeviceAFreeFlagAndContent)
{
    const auto empty = juce::File::createTempFile(".dfu");
    empty.create();
    const auto full = juce::File::createTempFile(".dfu");
    full.replaceWithText("x");
    struct Case
    {
        juce::File file;
        bool hasDevice;
        bool flagSet;
        bool starts;
    };
    // Only the first case starts: a file with content, a device and a clear flag. An empty file,
    // no file, no device or a flag already set each stops it.
    const Case cases[] = {
        {full, true, false, true},   {empty, true, false, false}, {juce::File(), true, false, false},
        {full, false, false, false}, {full, true, true, false},
    };
    for (const auto& c : cases)
    {
        WindowsTestPage target;
        target.flag = c.flagSet;
        juce::String opened;
        // The callback is given the file's full path, and only when the update starts.
        EXPECT_EQ(startLocalUpdate(c.file, c.hasDevice, target, [&](const juce::String& path) { opened = path; }),
                  c.starts);
        EXPECT_EQ(opened, c.starts ? c.file.getFullPathName() : juce::String());
        EXPECT_EQ(target.suspends, c.starts ? 1 : 0);
        // Starting sets the flag; otherwise the flag keeps its earlier value.
        EXPECT_EQ(target.flag.load(), c.starts || c.flagSet);
    }
    empty.deleteFile();
    full.deleteFile();
}

// ---- pictures ----

// The window's page drawn at display scales 1 and 2 (kept when VARNEL_SNAPSHOT_DIR names a
// folder): every pixel is the page's own, and its title and button say what the state is.
void expectDrawn(juce::Component& content, const juce::String& name, const juce::String& title,
                 const juce::Label& titleLabel, const juce::Button& button, const juce::String& buttonText)
{
    // Queued messages are delivered first, so pending text and visibility changes have reached the
    // labels.
    testing::deliverQueuedMessages();
    EXPECT_EQ(titleLabel.getText(), title) << name;
    EXPECT_TRUE(button.isVisible()) << name;
    EXPECT_EQ(button.getButtonText(), buttonText) << name;
    for (const float scale : {1.0f, 2.0f})
    {
        // The picture is taken over this background colour; if any pixel still shows it, the page
        // left that pixel undrawn.
        const auto picture = testing::snapshot(content, juce::Colour(0xFFFF00FF), scale);
        // The scale-2 picture is kept under the same name with "@2x" added.
        testing::keepSnapshot(picture, name + (scale > 1.0f ? "@2x" : ""));
        EXPECT_EQ(testing::countColour(picture, picture.getBounds(), juce::Colour(0xFFFF00FF)), 0)
            << name << " at scale " << scale;
    }
}

TEST_F(UpdateWindows, EveryStateOfTheRemoteWindowDrawn)
{
    plugMarsk();
    const auto firmware = offer("11", "fw.dfu", testing::dfuFileContent(0x0005, {2, 3, 0}), "2.3.0");
    // An installer that the server holds halfway until the test has seen the half-done state.
    juce::MemoryBlock installer(256 * 1024, true);
    // The installer cap is raised to 1 MiB, so the 256 KiB installer is not cut off by the 4 KiB
    // cap of ShortUpdateLimits.
    update::updateLimits().installer.maximumBytes = 1 << 20;
    const auto application = offer("22", "setup.exe", installer, "5.3.0");
    // The server holds the body after 128 KiB, half of the installer, so the page shows 50% until
    // release.
    server.holdAfter("file-setup.exe", static_cast<juce::int64>(installer.getSize() / 2));

    auto* content = open(Offer::firmwareAndApplication, firmware, application, DeviceModel::marsk);
    ASSERT_NE(content, nullptr);
    expectDrawn(*content, "update-offer", "The following updates are available :", content->getTitleLabel(),
                content->getActionButton(), "Download");

    // Halfway through the held installer: the bar and the percentage in between.
    content->getActionButton().triggerClick();
    ASSERT_TRUE(testing::pumpUntil(
        [&] { return content->getState() == State::downloadingApplication && content->getPercentText() == "50%"; }));
    // The bar moves towards its value with a timer of its own: drawn once it is about half filled.
    const auto green = content->findColour(palette::greenAccent);
    const auto bar = component::updateLayout::progressBar;
    const auto greenAcrossTheBar = [&] {
        const auto picture = testing::snapshot(*content, juce::Colour(0xFFFF00FF), 1.0f);
        // Counts green pixels on a one-pixel row through the bar's centre.
        return testing::countColour(picture, bar.withY(bar.getCentreY()).withHeight(1), green);
    };
    // The bar must cover 45% to 55% of its width. For a bar 400 px wide, that means 180 to 220
    // green pixels.
    ASSERT_TRUE(testing::pumpUntil([&] { return greenAcrossTheBar() >= bar.getWidth() * 9 / 20; }));
    EXPECT_LE(greenAcrossTheBar(), bar.getWidth() * 11 / 20);
    expectDrawn(*content, "update-downloading", content->getTitleLabel().getText(), content->getTitleLabel(),
                content->getActionButton(), "Cancel");
    EXPECT_TRUE(content->getTitleLabel().getText().isNotEmpty());
    // Releasing lets the rest of the installer arrive, so the download can finish.
    server.release("file-setup.exe");

    ASSERT_TRUE(pumpToState(content, State::readyToInstall));
    expectDrawn(*content, "update-downloaded", "Update has been downloaded", content->getTitleLabel(),
                content->getActionButton(), "Install update");
    delete window.getComponent();

    // A firmware-only update flashed: the relaunch.
    auto* flashed = open(Offer::firmware, firmware, {}, DeviceModel::marsk);
    flashed->getActionButton().triggerClick();
    ASSERT_TRUE(pumpToState(flashed, State::readyToInstall));
    flashed->getActionButton().triggerClick();
    ASSERT_TRUE(pumpToState(flashed, State::flashing));
    ASSERT_TRUE(testing::pumpUntil([&] { return flashed->getActionButton().isVisible(); }));
    expectDrawn(*flashed, "update-flashed", flashed->getTitleLabel().getText(), flashed->getTitleLabel(),
                flashed->getActionButton(), "Relaunch app");
    delete window.getComponent();

    // The download that fails.
    server.setDownload("33", "'" + server.fileUrl("missing.exe") + "'");
    // The window is opened with kind pello and no device; the application-only download fails with
    // 404 regardless.
    auto* failed = open(Offer::application, {}, {"", "5.3.0", "33"}, DeviceModel::pello);
    failed->getActionButton().triggerClick();
    ASSERT_TRUE(pumpToState(failed, State::ended));
    expectDrawn(*failed, "update-error", "Error occurred : 404", failed->getTitleLabel(), failed->getActionButton(),
                "Close");
    delete window.getComponent();

    auto* nothing = new RemoteUpdateWindow(nullptr, {}, {}, Offer::nothing, "User-Agent: x", &page, DeviceModel::pello,
                                           server.siteRoot());
    window = nothing;
    auto& none = dynamic_cast<component::UpdateComponentNoUpdates&>(*nothing->getContentComponent());
    expectDrawn(none, "update-nothing-newer", none.getTitleLabel().getText(), none.getTitleLabel(),
                none.getActionButton(), "OK");
}

TEST_F(LocalUpdate, TheWindowDrawnWhenDoneAndAfterAFailure)
{
    standin::bus().plug({.model = Model::pello, .serial = "PL000001"});
    device = testing::openOnBus(devices, VRN::PelloDeviceIds);
    ASSERT_NE(device, nullptr);
    struct Case
    {
        bool damaged;
        const char* name;
        const char* button;
    };
    // A sound file ends with Relaunch app, and a damaged one with Close and the invalid-file
    // warning.
    for (const auto& c : {Case{false, "update-local-done", "Relaunch app"}, Case{true, "update-local-error", "Close"}})
    {
        const auto file = juce::File::createTempFile(".dfu");
        const auto content = testing::dfuFileContent(0x0004, {1, 0, 7}, c.damaged);
        file.replaceWithData(content.getData(), content.getSize());
        auto* local = new LocalUpdateWindow(device.get(), file.getFullPathName());
        window = local;
        ASSERT_TRUE(testing::pumpUntil([&] { return local->getPage().getButton().isVisible(); }));
        auto& shown = local->getPage();
        expectDrawn(shown, c.name, shown.getTitleLabel().getText(), shown.getTitleLabel(), shown.getButton(), c.button);
        if (c.damaged)
        {
            EXPECT_EQ(shown.getWarningLabel().getText(), "Firmware file is invalid");
        }
        delete window.getComponent();
        file.deleteFile();
    }
}
// Mended: the firmware file chooser's title went through the translation table; a chooser's
// title is used as it stands. The framework's own dialog carries the title as its window name.
TEST(FirmwareFileChooser, ItsTitleIsNotTranslated)
{
    // The test can read the title only from the framework's own dialog, so it is skipped when the
    // system's dialog is used.
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the system's dialog shows the title where this test cannot read it";
    // A mapping that would change the title if it were passed through the translation table.
    juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(
        "language: Deutsch\n\"Select firmware file...\" = \"Firmware-Datei waehlen...\"\n", false));
    // Checks that the mapping is in effect before the chooser launches.
    ASSERT_EQ(TRANS("Select firmware file..."), "Firmware-Datei waehlen...");
    auto chooser = launchFirmwareFileChooser([](const juce::FileChooser&) {});
    // The mapping is cleared right after the launch, so later tests do not see it.
    juce::LocalisedStrings::setCurrentMappings(nullptr);
    juce::StringArray titles;
    // The names of the top-level windows are collected while the chooser is still open.
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        titles.add(juce::TopLevelWindow::getTopLevelWindow(i)->getName());
    // Resetting the chooser closes it before the check.
    chooser.reset();
    EXPECT_TRUE(titles.contains("Select firmware file...")) << titles.joinIntoString(" | ");
}
} // namespace
} // namespace varnel::update
#endif
