#include "app/update/UpdateComponentUpdateAvailable.h"

#include "app/toolkit/Palette.h"
#include "app/update/Md5.h"
#include "app/update/ProgramActions.h"
#include "app/update/UpdatablePage.h"
#include "app/update/UpdateChecker.h"

namespace varnel::component
{
namespace
{
constexpr int flashingTimerMs = 200;
constexpr int downloadTimerMs = 100;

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
    setState(State::offer);
    if (hasFirmware(mask))
    {
        firmwareNameLabel =
            makeLineLabel(*this, deviceKind == update::DeviceModel::pello ? "- PELLO" : "- MARSK", {94, 78, 85, 25});
        firmwareNameLabel->setColour(juce::Label::textColourId, findColour(palette::greenAccent));
        firmwareVersionLabel =
            makeLineLabel(*this, TRANS("firmware version") + " " + firmwareAnswer.version, {175, 78, 180, 25});
    }
    if (hasApplication(mask))
        applicationVersionLabel =
            makeLineLabel(*this, "- " + TRANS("KORVANE version") + " " + applicationAnswer.version, {94, 60, 220, 25});
    titleLabel->setText(mask == update::Offer::firmwareAndApplication ? TRANS("The following updates are available :")
                                                                      : TRANS("The following update is available :"),
                        juce::dontSendNotification);
}

UpdateComponentUpdateAvailable::~UpdateComponentUpdateAvailable()
{
    stopTimer();
    downloadTask.reset();
}

void UpdateComponentUpdateAvailable::resized()
{
    BaseUpdateComponent::resized();
}

void UpdateComponentUpdateAvailable::setState(State newState)
{
    state = newState;
    switch (state)
    {
        case State::offer:
            actionButton->setButtonText(TRANS("Download"));
            cancelButton = makeUpdateButton(VarnelTextButton::Style::secondary, TRANS("Cancel"));
            cancelButton->setBounds(110, 134, 134, 30);
            cancelButton->onClick = [this] { closeWindow(); };
            addAndMakeVisible(*cancelButton);
            break;
        case State::downloadingFirmware:
        case State::downloadingApplication:
        case State::downloadingCombinedFirmware:
            progressBar = std::make_unique<juce::ProgressBar>(progress);
            styleUpdateProgressBar(*progressBar);
            progressBar->setBounds(99, 48, 295, 8);
            addAndMakeVisible(*progressBar);
            percentLabel = std::make_unique<juce::Label>();
            styleUpdateLabel(*percentLabel, 14.0f);
            percentLabel->setText("0%", juce::dontSendNotification);
            percentLabel->setBounds(94, 58, 60, 25);
            addAndMakeVisible(*percentLabel);
            for (auto* hidden : {static_cast<juce::Component*>(cancelButton.get()),
                                 static_cast<juce::Component*>(firmwareNameLabel.get()),
                                 static_cast<juce::Component*>(firmwareVersionLabel.get()),
                                 static_cast<juce::Component*>(applicationVersionLabel.get())})
                if (hidden != nullptr)
                    hidden->setVisible(false);
            actionButton->setButtonText(TRANS("Cancel"));
            titleLabel->setText(TRANS("Downloading updates") + "...", juce::dontSendNotification);
            break;
        default: break;
    }
}

void UpdateComponentUpdateAvailable::onButtonClicked()
{
    switch (state)
    {
        case State::offer:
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
        case State::combinedFirmwareDownloaded:
            downloadRunning = true;
            setState(State::downloadingApplication);
            startDownload(update::downloadUrl(siteRoot, applicationAnswer.id), update::applicationFileName);
            break;
        case State::downloadingFirmware:
        case State::downloadingApplication:
        case State::downloadingCombinedFirmware:
            if (downloadRunning)
            {
                stopTimer();
                downloadTask.reset(); // stops the download
                downloadRunning = false;
                actionButton->setButtonText(TRANS("Close"));
                setState(State::ended);
            }
            break;
        case State::ended:
            downloadTask.reset();
            clearPageFlag();
            deleteTopLevelWindow();
            return;
        case State::readyToInstall:
            // Nothing is installed, and the page keeps running, unless every file
            // is what the server announced.
            if (!downloadsAreIntact())
            {
                showFailure("Error occurred!", damagedDownloadText);
                setState(State::ended);
                return;
            }
            if (page != nullptr)
                page->suspendForFirmwareUpdate();
            if (hasFirmware(mask))
            {
                actionButton->setVisible(false);
                titleLabel->setText("Updating", juce::dontSendNotification);
                showMessage(
                    TRANS("Please do not unplug your device or close the\napplication until the update is complete."));
                textLabel->setBounds(95, 74, 485, 50);
                setState(mask == update::Offer::firmwareAndApplication ? State::flashingThenInstalling
                                                                       : State::flashing);
                flashingProgress = 0;
                progress = 0.0;
                if (percentLabel != nullptr)
                    percentLabel->setText("0%", juce::dontSendNotification);
                startTimer(flashingTimerMs);
                flashingThread = std::make_unique<UpdateThread>(device, firmwareFile().getFullPathName(),
                                                                &flashingProgress, &statusText, firmwareAnswer.md5);
                flashingThread->startThread();
            }
            else if (mask == update::Offer::application)
            {
                installApplication();
            }
            break;
        case State::flashing:
        case State::
            flashingThenInstalling: // after a failed flashing the page is suspended: only a restart brings it back
            relaunchRequested = true;
            break;
        default: break;
    }
}

void UpdateComponentUpdateAvailable::startDownload(const juce::URL& link, const juce::String& fileName)
{
    progress = 0.0;
    const auto options = juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                             .withExtraHeaders(userAgent)
                             .withConnectionTimeoutMs(update::UpdateChecker::connectionTimeoutMs)
                             .withNumRedirectsToFollow(update::UpdateChecker::maximumRedirects);
    const auto stream = link.createInputStream(options);
    if (stream == nullptr)
        return;
    const auto fileLink = update::findFileLink(stream->readEntireStreamAsString(), siteRoot);
    if (fileLink.isEmpty())
        return;

    // The file always lands under its fixed name in the fixed folder, whatever the link says.
    const auto folder = update::downloadFolder();
    if (folder != juce::File())
    {
        folder.createDirectory();
        const auto target = folder.getChildFile(fileName);
        target.deleteFile();
        downloadTask = juce::URL(fileLink).downloadToFile(target, juce::URL::DownloadTaskOptions());
    }
    if (downloadTask != nullptr)
    {
        downloadingFileName = fileName;
        startTimer(downloadTimerMs);
        return;
    }
    showFailure("Error occurred!", "Download of updates failed! Please try again later...");
    setState(State::ended);
}

void UpdateComponentUpdateAvailable::timerCallback()
{
    if (state == State::flashing || state == State::flashingThenInstalling)
        flashingTick();
    else
        downloadTick();
}

void UpdateComponentUpdateAvailable::downloadTick()
{
    if (downloadTask == nullptr)
        return;
    if (!downloadTask->isFinished())
    {
        const auto total = downloadTask->getTotalLength();
        if (total > 0)
        {
            progress = static_cast<double>(downloadTask->getLengthDownloaded()) / static_cast<double>(total);
            percentLabel->setText(juce::String(static_cast<int>(progress * 100.0)) + "%", juce::dontSendNotification);
        }
        return;
    }
    downloadRunning = false;
    stopTimer();
    downloadFinished();
}

void UpdateComponentUpdateAvailable::downloadFinished()
{
    const int status = downloadTask->statusCode();
    // The framework writes an error page into the file like any other answer:
    // a status outside 2xx is a failed download too.
    if (downloadTask->hadError() || (status != 0 && (status < 200 || status >= 300)))
    {
        update::downloadFolder().getChildFile(downloadingFileName).deleteFile();
        setState(State::ended);
        titleLabel->setText("Error occurred : " + juce::String(status), juce::dontSendNotification);
        actionButton->setButtonText(TRANS("Close"));
        return;
    }

    const auto& answer = downloadingFileName == update::applicationFileName ? applicationAnswer : firmwareAnswer;
    const auto file = update::downloadFolder().getChildFile(downloadingFileName);
    if (!update::fileMatchesMd5(file, answer.md5))
    {
        file.deleteFile();
        showFailure("Error occurred!", damagedDownloadText);
        setState(State::ended);
        return;
    }

    progress = 1.0;
    percentLabel->setText("100%", juce::dontSendNotification);
    titleLabel->setText("Update has been downloaded", juce::dontSendNotification);
    if (state == State::downloadingCombinedFirmware)
    {
        setState(State::combinedFirmwareDownloaded);
        onButtonClicked(); // the installer next
        return;
    }
    setState(State::readyToInstall);
    actionButton->setButtonText("Install update");
}

void UpdateComponentUpdateAvailable::flashingTick()
{
    if (flashingThread != nullptr && flashingThread->isThreadRunning())
    {
        const int percent = flashingProgress.load();
        progress = percent / 100.0;
        if (percentLabel != nullptr)
            percentLabel->setText(juce::String(percent) + "%", juce::dontSendNotification);
        return;
    }
    if (flashingThread != nullptr)
    {
        flashingThread.reset();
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
            stopTimer();
            installApplication();
        }
        return;
    }
    if (relaunchRequested)
    {
        stopTimer();
        deleteTopLevelWindow();
        update::relaunchAndQuit();
    }
}

void UpdateComponentUpdateAvailable::installApplication()
{
    downloadTask.reset();
    const auto installer = applicationFile();
    // Checked again right before the start: the folder is shared by all users.
    if (!update::fileMatchesMd5(installer, applicationAnswer.md5))
    {
        // The page is suspended by now: "Close" restarts the program.
        showFailure("Error occurred!", damagedDownloadText);
        actionButton->setVisible(true);
        setState(State::flashing);
        startTimer(flashingTimerMs);
        return;
    }
    deleteTopLevelWindow();
    update::startAndQuit(installer);
}

void UpdateComponentUpdateAvailable::closeWindow()
{
    clearPageFlag();
    deleteTopLevelWindow();
}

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

void UpdateComponentUpdateAvailable::showFailure(const juce::String& title, const juce::String& message)
{
    titleLabel->setText(title, juce::dontSendNotification);
    showMessage(message);
    textLabel->setBounds(94, 40, 485, 100);
    if (progressBar != nullptr)
        progressBar->setVisible(false);
    if (percentLabel != nullptr)
        percentLabel->setVisible(false);
    actionButton->setButtonText(TRANS("Close"));
}

void UpdateComponentUpdateAvailable::clearPageFlag()
{
    if (page != nullptr)
        page->getUpdateFlag().exchange(false);
}

juce::File UpdateComponentUpdateAvailable::firmwareFile() const
{
    return update::downloadFolder().getChildFile(update::firmwareFileName(deviceKind));
}

juce::File UpdateComponentUpdateAvailable::applicationFile() const
{
    return update::downloadFolder().getChildFile(update::applicationFileName);
}

bool UpdateComponentUpdateAvailable::downloadsAreIntact() const
{
    if (hasFirmware(mask) && !update::fileMatchesMd5(firmwareFile(), firmwareAnswer.md5))
        return false;
    if (hasApplication(mask) && !update::fileMatchesMd5(applicationFile(), applicationAnswer.md5))
        return false;
    return true;
}
} // namespace varnel::component
