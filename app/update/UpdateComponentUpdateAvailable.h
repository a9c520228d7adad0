#pragma once
// The remote update page when something on the server is newer: offers it,
// downloads the firmware and/or the installer into the download folder (on a
// transfer thread, within size and time limits, never off the site), checks
// each file against the server's MD5 digest off the message thread, flashes
// the firmware on the flashing thread, starts the verified private copy of the
// installer or restarts the program.

#include "app/update/BaseUpdateComponent.h"
#include "app/update/Transfer.h"
#include "app/update/UpdatablePage.h"
#include "app/update/UpdateInfo.h"
#include "app/update/UpdateServer.h"
#include "app/update/UpdateThread.h"

#include <atomic>
#include <memory>

namespace VRN
{
class VarnelDevice;
}

namespace varnel::component
{
class UpdateComponentUpdateAvailable final : public BaseUpdateComponent, private juce::Timer
{
public:
    enum class State : int
    {
        offer = 0,
        downloadingFirmware = 1,         // a firmware-only update
        downloadingApplication = 2,      // the installer
        downloadingCombinedFirmware = 3, // the firmware of a firmware and application update
        combinedFirmwareDownloaded = 4,  // the installer's download starts at once
        ended = 6,                       // without installing: cancelled or failed
        readyToInstall = 7,
        flashing = 8,
        flashingThenInstalling = 9
    };

    UpdateComponentUpdateAvailable(update::Offer mask, update::UpdateInfo firmwareAnswer,
                                   update::UpdateInfo applicationAnswer, VRN::VarnelDevice* device,
                                   juce::String userAgent, update::UpdatablePage* page, update::DeviceModel deviceKind,
                                   juce::String siteRoot = update::baseUrl);
    // Lets a running download end on its own thread, and frees the page's
    // update flag unless an installation has begun.
    ~UpdateComponentUpdateAvailable() override;

    void resized() override;
    void onButtonClicked() override;
    void setState(State newState);
    // Asks the server for the download answer; its file link is then
    // downloaded into the download folder under the given (fixed) name.
    void startDownload(const juce::URL& link, const juce::String& fileName);
    // Closes the window, then starts the private copy of the installer (verified when it was
    // made) and quits.
    void installApplication();
    // The cancel button of the offer: clears the page's update flag, closes the window.
    void closeWindow();
    void timerCallback() override;

    State getState() const { return state; }
    double getProgress() const { return progress; }
    bool isDownloadRunning() const { return downloadRunning; }
    bool isRelaunchRequested() const { return relaunchRequested; }
    bool hasFlashingThread() const { return flashingThread != nullptr; }
    juce::String getPercentText() const { return percentLabel != nullptr ? percentLabel->getText() : juce::String(); }
    juce::String getMessageText() const { return textLabel != nullptr ? textLabel->getText() : juce::String(); }
    VarnelTextButton* getCancelButton() const { return cancelButton.get(); }
    juce::Label* getFirmwareNameLabel() const { return firmwareNameLabel.get(); }
    juce::Label* getFirmwareVersionLabel() const { return firmwareVersionLabel.get(); }
    juce::Label* getApplicationVersionLabel() const { return applicationVersionLabel.get(); }

    static constexpr const char* damagedDownloadText =
        "The downloaded file is damaged (its checksum does not match). Please try again later...";
    static constexpr const char* failedDownloadText = "Download of updates failed! Please try again later...";

private:
    void downloadTick();
    void flashingTick();
    void answerArrived(const update::TransferResult& reply);
    void fileArrived(const update::TransferResult& reply);
    void downloadFailed(const update::TransferResult& reply);
    void showMessage(const juce::String& text);
    void showFailure(const juce::String& title, const juce::String& message);
    void clearPageFlag();
    void retireTransfer();
    juce::File firmwareFile() const;

    enum class Step
    {
        answer, // the download answer with the file link
        file    // the file itself
    };

    std::unique_ptr<update::Transfer> transfer;
    Step step = Step::answer;
    juce::WeakReference<update::UpdatablePage> page;
    std::unique_ptr<juce::Label> textLabel;
    std::shared_ptr<juce::Label> firmwareNameLabel;
    std::shared_ptr<juce::Label> firmwareVersionLabel;
    std::shared_ptr<juce::Label> applicationVersionLabel;
    std::unique_ptr<juce::ProgressBar> progressBar;
    std::unique_ptr<juce::Label> percentLabel;
    std::unique_ptr<VarnelTextButton> cancelButton;
    update::UpdateInfo firmwareAnswer;
    update::UpdateInfo applicationAnswer;
    update::Offer mask;
    State state = State::offer;
    double progress = 0.0;
    std::atomic<int> flashingProgress{0};
    juce::String statusText{UpdateThread::ok};
    VRN::VarnelDevice* device;
    bool relaunchRequested = false;
    bool downloadRunning = false;
    juce::String userAgent;
    update::DeviceModel deviceKind;
    juce::String siteRoot;
    juce::String downloadingFileName;
    bool installing = false; // the page is suspended: the program restarts or quits
    // Declared last: destroyed first, so the thread has ended before the
    // progress and status it writes go.
    std::unique_ptr<UpdateThread> flashingThread;
};
} // namespace varnel::component
