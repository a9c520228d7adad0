/*
 * Runs the update-available page as a state machine in which button clicks, timer ticks and
 * transfer results move it from the offer through downloading to installing. Each download takes
 * two transfers: first the server's answer page, to find the file link, then the file itself. A
 * 100 ms timer on the message thread polls both. A combined offer downloads the firmware first and
 * then moves on to the installer. The firmware is flashed on an UpdateThread, which writes an
 * atomic percentage and a status string; a 200 ms timer reads both. Starting the installer or
 * relaunching waits until the window has closed.
 */
#include "app/update/UpdateComponentUpdateAvailable.h"

#include "app/UserTextFile.h"
#include "app/toolkit/Palette.h"
#include "app/update/Md5.h"
#include "app/update/UpdateLayout.h"
#include "app/update/ProgramActions.h"
#include "app/update/UpdateLimits.h"

namespace varnel::component
{
namespace
{
// Timer periods: flashing progress is read five times a second, download progress ten times a
// second.
constexpr int flashingTimerMs = 200;
constexpr int downloadTimerMs = 100;

// Runs on the transfer's thread once a downloaded file is complete: the file
// must match the server's digest. The installer is then copied into the
// user's private folder, and the copy, which is what will be started, is
// checked again.
update::Transfer::FileCheck checkDownload(juce::String expectedMd5, juce::File privateCopy)
{
    // The lambda captures copies of the digest and the path, so the check holds its own data while
    // it runs on the transfer's thread.
    return [expectedMd5, privateCopy](const juce::File& file) {
        // A digest mismatch returns rejected, which downloadFailed reports with the
        // damaged-download text.
        if (!update::fileMatchesMd5(file, expectedMd5))
            return update::TransferError::rejected;
        // A default File is passed for firmware downloads, so no private copy is made and the
        // checked download is enough.
        if (privateCopy == juce::File())
            return update::TransferError::none;
        // The folder is created first and any earlier copy is deleted, so a copy that fails cannot
        // leave an older installer where installApplication looks for it.
        privateCopy.getParentDirectory().createDirectory();
        privateCopy.deleteFile();
        // The copy is hashed again because the copy, not the downloaded file, is what
        // installApplication starts.
        if (!file.copyFileTo(privateCopy) || !update::fileMatchesMd5(privateCopy, expectedMd5))
        {
            // A mismatched or partly written copy is removed so it can never be started.
            privateCopy.deleteFile();
            return update::TransferError::rejected;
        }
        return update::TransferError::none;
    };
}

// Creates, styles and places a label on the parent. The returned shared pointer is what keeps the
// label alive, because addAndMakeVisible does not take ownership.
std::shared_ptr<juce::Label> makeLineLabel(juce::Component& parent, const juce::String& text,
                                           juce::Rectangle<int> bounds)
{
    auto label = std::make_shared<juce::Label>();
    styleUpdateLabel(*label, 14.0f);
    label->setText(text, juce::dontSendNotification);
    label->setBounds(bounds);
    parent.addAndMakeVisible(*label);
    return label;
}
} // namespace

UpdateComponentUpdateAvailable::UpdateComponentUpdateAvailable(update::Offer maskToUse, update::UpdateInfo firmware,
                                                               update::UpdateInfo application,
                                                               VRN::VarnelDevice* deviceToFlash,
                                                               juce::String userAgentLine,
                                                               update::UpdatablePage* pageToUse,
                                                               update::DeviceModel kind, juce::String siteRootToUse)
    : page(pageToUse), firmwareAnswer(std::move(firmware)), applicationAnswer(std::move(application)), mask(maskToUse),
      device(deviceToFlash), userAgent(std::move(userAgentLine)), deviceKind(kind), siteRoot(std::move(siteRootToUse))
{
    // Entering the offer state creates the Cancel button and labels the action button "Download".
    setState(State::offer);
    // The firmware lines exist only when the offer includes firmware. Otherwise these members stay
    // null, which the hiding loop in setState and the getters allow for.
    if (hasFirmware(mask))
    {
        firmwareNameLabel = makeLineLabel(*this, deviceKind == update::DeviceModel::pello ? "- PELLO" : "- MARSK",
                                          updateLayout::firmwareModelLine);
        firmwareNameLabel->setColour(juce::Label::textColourId, findColour(palette::greenAccent));
        firmwareVersionLabel = makeLineLabel(*this, TRANS("firmware version") + " " + firmwareAnswer.version,
                                             updateLayout::firmwareVersionLine);
    }
    if (hasApplication(mask))
        applicationVersionLabel =
            makeLineLabel(*this, "- " + TRANS("KORVANE version") + " " + applicationAnswer.version,
                          updateLayout::applicationVersionLine);
    // The plural title is used only when both firmware and the application are offered.
    titleLabel->setText(mask == update::Offer::firmwareAndApplication ? TRANS("The following updates are available :")
                                                                      : TRANS("The following update is available :"),
                        juce::dontSendNotification);
}

UpdateComponentUpdateAvailable::~UpdateComponentUpdateAvailable()
{
    // Stopping the timer first keeps a late tick from reaching members that are being destroyed.
    stopTimer();
    retireTransfer();
    // Closed without installing, also by the hot-plug handler's dismissal of
    // modal windows: the page may check again. The flashing thread member
    // goes last and waits for a running flashing.
    if (!installing)
        clearPageFlag();
}

void UpdateComponentUpdateAvailable::retireTransfer()
{
    update::Transfer::retire(std::move(transfer));
}

void UpdateComponentUpdateAvailable::resized()
{
    BaseUpdateComponent::resized();
}

// Only the offer state and the three downloading states create or change widgets. Every other
// state is only recorded here, and its callers set its texts.
void UpdateComponentUpdateAvailable::setState(State newState)
{
    state = newState;
    switch (state)
    {
        case State::offer:
            actionButton->setButtonText(TRANS("Download"));
            cancelButton = makeUpdateButton(VarnelTextButton::Style::secondary, TRANS("Cancel"));
            cancelButton->setBounds(updateLayout::cancelButton);
            cancelButton->onClick = [this] { closeWindow(); };
            addAndMakeVisible(*cancelButton);
            break;
        case State::downloadingFirmware:
        case State::downloadingApplication:
        case State::downloadingCombinedFirmware:
            // juce::ProgressBar reads the referenced progress member, so the tick code moves the
            // bar just by writing progress. Moving from the combined firmware download to the
            // installer download builds a new bar and label, so the percentage starts again at 0%.
            progressBar = std::make_unique<juce::ProgressBar>(progress);
            styleUpdateProgressBar(*progressBar);
            progressBar->setBounds(updateLayout::progressBar);
            addAndMakeVisible(*progressBar);
            percentLabel = std::make_unique<juce::Label>();
            styleUpdateLabel(*percentLabel, 14.0f);
            percentLabel->setText("0%", juce::dontSendNotification);
            percentLabel->setBounds(updateLayout::percent);
            addAndMakeVisible(*percentLabel);
            // Hides the offer's widgets. Null entries are skipped because the version labels exist
            // only for their part of the offer.
            for (auto* hidden : {static_cast<juce::Component*>(cancelButton.get()),
                                 static_cast<juce::Component*>(firmwareNameLabel.get()),
                                 static_cast<juce::Component*>(firmwareVersionLabel.get()),
                                 static_cast<juce::Component*>(applicationVersionLabel.get())})
                if (hidden != nullptr)
                    hidden->setVisible(false);
            // During a download the action button acts as Cancel, which the downloading cases of
            // onButtonClicked handle.
            actionButton->setButtonText(TRANS("Cancel"));
            titleLabel->setText(TRANS("Downloading updates") + "...", juce::dontSendNotification);
            break;
        default: break;
    }
}

// Dispatches on the current state. fileArrived also calls this directly to chain the installer
// download after the combined firmware download.
void UpdateComponentUpdateAvailable::onButtonClicked()
{
    switch (state)
    {
        case State::offer:
            // Firmware is always fetched first. A combined offer uses downloadingCombinedFirmware
            // so that fileArrived knows the installer download follows.
            if (hasFirmware(mask))
            {
                setState(mask == update::Offer::firmware ? State::downloadingFirmware
                                                         : State::downloadingCombinedFirmware);
                downloadRunning = true;
                startDownload(update::downloadUrl(siteRoot, firmwareAnswer.id), update::firmwareFileName(deviceKind));
            }
            else if (mask == update::Offer::application)
            {
                downloadRunning = true;
                setState(State::downloadingApplication);
                startDownload(update::downloadUrl(siteRoot, applicationAnswer.id), update::applicationFileName);
            }
            break;
        // Reached only through fileArrived's chained call, once the combined offer's firmware has
        // arrived.
        case State::combinedFirmwareDownloaded:
            downloadRunning = true;
            setState(State::downloadingApplication);
            startDownload(update::downloadUrl(siteRoot, applicationAnswer.id), update::applicationFileName);
            break;
        case State::downloadingFirmware:
        case State::downloadingApplication:
        case State::downloadingCombinedFirmware:
            // The guard makes a click count only while a download is actually running.
            if (downloadRunning)
            {
                stopTimer();
                retireTransfer(); // stops the download at once, its thread winds down alone
                downloadRunning = false;
                actionButton->setButtonText(TRANS("Close"));
                // The ended state changes no widgets in setState; it only makes the next click
                // close the window.
                setState(State::ended);
            }
            break;
        case State::ended:
            // Retires any transfer still held, clears the flag and closes the window.
            retireTransfer();
            clearPageFlag();
            closeTopLevelWindowSoon();
            return;
        case State::readyToInstall:
            // Every file was checked against its digest on arrival; the
            // flashing thread checks the firmware's bytes again as it reads them.
            installing = true;
            if (auto* owner = page.get())
                owner->suspendForFirmwareUpdate();
            if (hasFirmware(mask))
            {
                // The button is hidden while flashing so no click can arrive until flashingTick
                // shows it again.
                actionButton->setVisible(false);
                titleLabel->setText("Updating", juce::dontSendNotification);
                showMessage(
                    TRANS("Please do not unplug your device or close the\napplication until the update is complete."));
                // The warning is moved below the percentage, into the place that the offer's lines
                // used.
                textLabel->setBounds(updateLayout::flashingWarning);
                setState(mask == update::Offer::firmwareAndApplication ? State::flashingThenInstalling
                                                                       : State::flashing);
                // The thread's shared progress is reset before it starts, so the first tick cannot
                // show an old value.
                flashingProgress = 0;
                progress = 0.0;
                if (percentLabel != nullptr)
                    percentLabel->setText("0%", juce::dontSendNotification);
                startTimer(flashingTimerMs);
                // The thread writes flashingProgress and statusText through these pointers, and
                // flashingTick reads them on the message thread.
                flashingThread = std::make_unique<UpdateThread>(device, firmwareFile().getFullPathName(),
                                                                &flashingProgress, &statusText, firmwareAnswer.md5);
                flashingThread->startThread();
            }
            else if (mask == update::Offer::application)
            {
                // With an application-only offer there is nothing to flash, so the installer
                // starts at once.
                installApplication();
            }
            break;
        case State::flashing:
        case State::
            flashingThenInstalling: // after a failed flashing the page is suspended: only a restart brings it back
            // Only records the click; flashingTick acts on it once no flashing thread is left.
            relaunchRequested = true;
            break;
        default: break;
    }
}

// The first transfer fetches the answer page with the user agent and the download-answer limits.
// answerArrived then replaces it with the file's transfer while the same timer keeps running.
void UpdateComponentUpdateAvailable::startDownload(const juce::URL& link, const juce::String& fileName)
{
    progress = 0.0;
    downloadingFileName = fileName;
    step = Step::answer;
    transfer = std::make_unique<update::Transfer>(link.toString(true), userAgent, siteRoot,
                                                  update::updateLimits().downloadAnswer);
    transfer->start();
    startTimer(downloadTimerMs);
}

// The timer is shared: the flashing states read the flashing thread, and every other state polls
// the transfer.
void UpdateComponentUpdateAvailable::timerCallback()
{
    if (state == State::flashing || state == State::flashingThenInstalling)
        flashingTick();
    else
        downloadTick();
}

// While poll returns false, progress is shown only for the file step and only when a length was
// announced. For example, 300000 of 1200000 bytes gives 0.25 and "25%". jlimit caps any excess
// bytes at 100%.
void UpdateComponentUpdateAvailable::downloadTick()
{
    if (transfer == nullptr)
        return;
    if (!transfer->poll())
    {
        const auto total = transfer->getAnnouncedLength();
        if (step == Step::file && total > 0 && percentLabel != nullptr)
        {
            progress =
                juce::jlimit(0.0, 1.0, static_cast<double>(transfer->getBytesReceived()) / static_cast<double>(total));
            percentLabel->setText(juce::String(static_cast<int>(progress * 100.0)) + "%", juce::dontSendNotification);
        }
        return;
    }

    // The result is copied before the transfer is retired, and the step decides which handler gets
    // it.
    const auto reply = transfer->getResult();
    retireTransfer(); // a stopped one may still be winding down
    if (step == Step::answer)
        answerArrived(reply);
    else
        fileArrived(reply);
}

// Text is extracted only from a reply without error; a body that textFromBytes cannot turn into
// text also leaves no link. A reply without error but without a usable link ends in
// downloadFailed's default branch, which shows the generic failure text.
void UpdateComponentUpdateAvailable::answerArrived(const update::TransferResult& reply)
{
    // No answer, or no link to the site in it: the download cannot start.
    const auto text = reply.error == update::TransferError::none
                          ? textFromBytes(reply.body.getData(), reply.body.getSize())
                          : std::nullopt;
    const auto fileLink = text ? update::findFileLink(*text, siteRoot) : juce::String();
    const auto folder = update::downloadFolder();
    if (fileLink.isEmpty() || folder == juce::File())
    {
        downloadFailed(reply);
        return;
    }

    // The file always lands under its fixed name in the fixed folder, whatever the link says.
    const bool installer = downloadingFileName == update::applicationFileName;
    const auto& answer = installer ? applicationAnswer : firmwareAnswer;
    const auto& limits = installer ? update::updateLimits().installer : update::updateLimits().firmware;
    // The installer needs its private location, so the download fails before it starts if that
    // location cannot be found.
    if (installer && update::privateInstallerFile() == juce::File())
    {
        downloadFailed(reply);
        return;
    }
    // Switching to the file step lets downloadTick show the percentage and send the result to
    // fileArrived.
    step = Step::file;
    // The file's transfer sends an empty user agent, writes to the fixed name in the download
    // folder, and runs checkDownload when the file is complete.
    transfer = std::make_unique<update::Transfer>(
        fileLink, juce::String(), siteRoot, limits, folder.getChildFile(downloadingFileName),
        checkDownload(answer.md5, installer ? update::privateInstallerFile() : juce::File()));
    transfer->start();
}

void UpdateComponentUpdateAvailable::fileArrived(const update::TransferResult& reply)
{
    if (reply.error != update::TransferError::none)
    {
        downloadFailed(reply);
        return;
    }
    downloadRunning = false;
    stopTimer();
    progress = 1.0;
    // A downloading state created percentLabel, so it exists by the time a file arrives.
    percentLabel->setText("100%", juce::dontSendNotification);
    titleLabel->setText("Update has been downloaded", juce::dontSendNotification);
    // In a combined offer the installer download starts here without a click, and its fileArrived
    // later reaches readyToInstall.
    if (state == State::downloadingCombinedFirmware)
    {
        setState(State::combinedFirmwareDownloaded);
        onButtonClicked(); // the installer next
        return;
    }
    setState(State::readyToInstall);
    actionButton->setButtonText("Install update");
}

// The ended state turns the next click into closing the window.
void UpdateComponentUpdateAvailable::downloadFailed(const update::TransferResult& reply)
{
    downloadRunning = false;
    stopTimer();
    setState(State::ended);
    switch (reply.error)
    {
        // An HTTP status error shows only the code in the title; the progress bar and percentage
        // stay visible.
        case update::TransferError::httpStatus:
            titleLabel->setText("Error occurred : " + juce::String(reply.statusCode), juce::dontSendNotification);
            actionButton->setButtonText(TRANS("Close"));
            break;
        // checkDownload returns rejected on a digest mismatch or a failed private copy.
        case update::TransferError::rejected: showFailure("Error occurred!", damagedDownloadText); break;
        default: showFailure("Error occurred!", failedDownloadText); break;
    }
}

// Each tick handles one of three cases: the thread is still running, the thread has just finished
// and its outcome is shown, or no thread is left and the tick waits for a relaunch request.
void UpdateComponentUpdateAvailable::flashingTick()
{
    const auto showFlashingProgress = [this] {
        const int percent = flashingProgress.load();
        progress = percent / 100.0;
        if (percentLabel != nullptr)
            percentLabel->setText(juce::String(percent) + "%", juce::dontSendNotification);
    };
    if (flashingThread != nullptr && flashingThread->isThreadRunning())
    {
        showFlashingProgress();
        return;
    }
    if (flashingThread != nullptr)
    {
        // The thread may have ended between two ticks: its last progress goes with the outcome.
        showFlashingProgress();
        flashingThread.reset();
        // On failure the status text becomes the title. The timer keeps running, so the next
        // click, which sets relaunchRequested, is acted on by the branch below.
        if (statusText != UpdateThread::ok)
        {
            titleLabel->setText(statusText, juce::dontSendNotification);
            actionButton->setButtonText(TRANS("Close"));
            actionButton->setVisible(true);
        }
        else if (state == State::flashing)
        {
            actionButton->setButtonText("Relaunch app");
            actionButton->setVisible(true);
        }
        else
        {
            // After a successful combined flashing, the installer follows at once.
            stopTimer();
            installApplication();
        }
        return;
    }
    if (relaunchRequested)
    {
        // The timer stops so the relaunch is requested only once.
        stopTimer();
        // The program starts again once the window has gone.
        closeTopLevelWindowSoon(update::relaunchAndQuit);
    }
}

void UpdateComponentUpdateAvailable::installApplication()
{
    // Set here too because an application-only offer reaches this without passing through
    // readyToInstall.
    installing = true;
    retireTransfer();
    // The private copy, checked when it was made, not the file in the folder
    // every user can write to.
    // The installer starts once the window has gone.
    closeTopLevelWindowSoon([installer = update::privateInstallerFile()] { update::startAndQuit(installer); });
}

void UpdateComponentUpdateAvailable::closeWindow()
{
    clearPageFlag();
    closeTopLevelWindowSoon();
}

// The message label is created the first time it is needed, and later calls reuse it.
void UpdateComponentUpdateAvailable::showMessage(const juce::String& text)
{
    if (textLabel == nullptr)
    {
        textLabel = std::make_unique<juce::Label>();
        styleUpdateLabel(*textLabel, 14.0f);
        textLabel->setJustificationType(juce::Justification::topLeft);
        addAndMakeVisible(*textLabel);
    }
    textLabel->setText(text, juce::dontSendNotification);
    textLabel->setVisible(true);
}

// A failure message takes the large message area and hides the bar and percentage.
void UpdateComponentUpdateAvailable::showFailure(const juce::String& title, const juce::String& message)
{
    titleLabel->setText(title, juce::dontSendNotification);
    showMessage(message);
    textLabel->setBounds(updateLayout::message);
    if (progressBar != nullptr)
        progressBar->setVisible(false);
    if (percentLabel != nullptr)
        percentLabel->setVisible(false);
    actionButton->setButtonText(TRANS("Close"));
}

void UpdateComponentUpdateAvailable::clearPageFlag()
{
    if (auto* owner = page.get())
        owner->getUpdateFlag().exchange(false);
}

// Builds the same folder and fixed name that the firmware download was written to.
juce::File UpdateComponentUpdateAvailable::firmwareFile() const
{
    return update::downloadFolder().getChildFile(update::firmwareFileName(deviceKind));
}

} // namespace varnel::component
