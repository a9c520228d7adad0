#include "app/shell/MainComponent.h"

#include "app/shell/MainWindow.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"
#include "app/toolkit/WindowToFront.h"
#include "app/update/RemoteUpdateWindow.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

namespace varnel
{
namespace
{
// Closes every modal window, the most recent first; windows that were made
// to be deleted when dismissed are deleted by the framework.
void dismissModalComponents()
{
    auto* manager = juce::ModalComponentManager::getInstanceWithoutCreating();
    if (manager == nullptr)
        return;
    juce::Array<juce::Component::SafePointer<juce::Component>> modal;
    for (int i = 0; i < manager->getNumModalComponents(); ++i)
        modal.add(manager->getModalComponent(i));
    for (auto& component : modal)
        if (component != nullptr)
            component->exitModalState(0);
}
} // namespace

MainComponent::Services MainComponent::programServices(std::unique_ptr<DevicePageFactory> pages)
{
    return {makeDeviceDirectory(), std::move(pages), arrivalSettleMs};
}

MainComponent::MainComponent(MainWindow* window, Services servicesToUse)
    : mainWindow(window), services(std::move(servicesToUse))
{
    jassert(services.devices != nullptr);

    label.setText(juce::translate("No VARNEL device connected!"), juce::dontSendNotification);
    label.setColour(juce::Label::textColourId, getLookAndFeel().findColour(palette::standardText));
    label.setFont(component::boldFont(25.0f));
    label.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(label);

    // Each page's first window position centres that page on the display.
    const auto area = displayUserArea();
    marskPlacement.windowPosition = {area.getX() + area.getWidth() / 2 - marskPageSize.width / 2,
                                     area.getY() + area.getHeight() / 2 - marskPageSize.height / 2};
    pelloPlacement.windowPosition = {area.getX() + area.getWidth() / 2 - pelloPageSize.width / 2,
                                     area.getY() + area.getHeight() / 2 - pelloPageSize.height / 2};

    scan(DeviceKind::pello);
    scan(DeviceKind::marsk);
    if (!(marskCount != 0 && buildPage(DeviceKind::marsk)))
        if (pelloCount != 0)
            buildPage(DeviceKind::pello);

    setBounds(getX(), getY(), static_cast<int>(static_cast<float>(pageSize.width) * scale),
              static_cast<int>(static_cast<float>(pageSize.height) * scale));
    layoutShown();
    startUsbDetection();
}

MainComponent::~MainComponent()
{
    // An update window may still drive a device (a flashing thread): it goes,
    // and waits for that thread, before the page and the devices do.
    update::closeUpdateWindows();
    stopUsbDetection();
    stopTimer();
    if (page != nullptr)
        removeChildComponent(&page->component());
    page.reset();
    services.pages.reset();
    services.devices.reset(); // releases every device
}

void MainComponent::paint(juce::Graphics& g)
{
    g.fillAll(getLookAndFeel().findColour(palette::windowBackground));
}

void MainComponent::paintOverChildren(juce::Graphics&)
{
    // The moment the program can be seen working, with its time stamp: what start-up measurements
    // (scripts/idle-cpu.sh) take as shown.
    if (firstFrameLogged)
        return;
    firstFrameLogged = true;
    spdlog::info("first frame shown: {}", shownKind == DeviceKind::marsk   ? "MARSK page"
                                          : shownKind == DeviceKind::pello ? "PELLO page"
                                                                           : "no device");
}

void MainComponent::resized()
{
    const PixelSize current{getWidth(), getHeight()};
    if (!previousSize)
        previousSize = current;
    scale = pageScaleFor(current, *previousSize, pageSize);
    previousSize = current;
    layoutShown();
}

void MainComponent::layoutShown()
{
    if (page != nullptr)
    {
        if (label.isVisible())
            label.setVisible(false);
        page->component().setTransform(juce::AffineTransform::scale(scale, scale));
    }
    else
    {
        label.setBounds(getLocalBounds());
        label.setVisible(true);
    }
}

int MainComponent::getConnectedDevices() const
{
    return (marskCount != 0 ? kindBit(DeviceKind::marsk) : 0) | (pelloCount != 0 ? kindBit(DeviceKind::pello) : 0);
}

int MainComponent::countOf(DeviceKind kind) const
{
    return kind == DeviceKind::marsk ? marskCount : kind == DeviceKind::pello ? pelloCount : 0;
}

int& MainComponent::countRef(DeviceKind kind)
{
    jassert(kind != DeviceKind::none);
    return kind == DeviceKind::marsk ? marskCount : pelloCount;
}

MainComponent::Placement& MainComponent::placementOf(DeviceKind kind)
{
    return kind == DeviceKind::marsk ? marskPlacement : pelloPlacement;
}

juce::Component* MainComponent::getShownPage() const
{
    return page != nullptr ? &page->component() : nullptr;
}

juce::Rectangle<int> MainComponent::displayUserArea() const
{
    if (mainWindow != nullptr)
        return mainWindow->getParentMonitorArea();
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea;
    return {};
}

int MainComponent::scan(DeviceKind kind)
{
    return countRef(kind) = services.devices->scan(kind);
}

bool MainComponent::buildPage(DeviceKind kind)
{
    jassert(page == nullptr);
    auto built = services.pages != nullptr ? services.pages->build(kind, services.devices->firstDevice(kind)) : nullptr;
    if (built == nullptr)
        return false;
    page = std::move(built);
    shownKind = kind;
    pageSize = kind == DeviceKind::marsk ? marskPageSize : pelloPageSize;
    auto& view = page->component();
    view.setTransform(juce::AffineTransform::scale(scale, scale));
    addAndMakeVisible(view);
    label.setVisible(false);
    return true;
}

void MainComponent::deleteShownPage()
{
    if (page == nullptr)
        return;
    page->stopPolling();
    removeChildComponent(&page->component());
    page.reset();
    shownKind = DeviceKind::none;
}

void MainComponent::showLabel()
{
    pageSize = labelSize;
    layoutShown();
}

void MainComponent::fitToPage()
{
    if (mainWindow != nullptr)
        mainWindow->setContentSize(pageSize.width, pageSize.height);
    setBounds(getX(), getY(), static_cast<int>(static_cast<float>(pageSize.width) * scale),
              static_cast<int>(static_cast<float>(pageSize.height) * scale));
    layoutShown();
    // The window grew from its top-left corner: it may have left the display.
    if (mainWindow != nullptr)
        mainWindow->keepWithinDisplay();
}

void MainComponent::handleHotPlugEvent(HotPlugEvent event)
{
    dismissModalComponents();
    const DeviceKind kind = kindOfEvent(event);
    if (isArrival(event))
    {
        // The device needs time to come up. Devices often come in a row (a
        // hub, a restart): the lists are rebuilt once, after the last of them.
        pendingArrivals.push_back(kind);
        startTimer(juce::jmax(1, services.arrivalWaitMs));
        return;
    }
    handleRemoval(kind);
}

void MainComponent::handleRemoval(DeviceKind kind)
{
    const auto comingUp = [this](DeviceKind of) {
        return std::find(pendingArrivals.begin(), pendingArrivals.end(), of) != pendingArrivals.end();
    };
    if (kind != shownKind)
    {
        // A device of a kind that is not shown came and went within the wait:
        // it was not counted yet, and is not now.
        if (const auto pending = std::find(pendingArrivals.begin(), pendingArrivals.end(), kind);
            pending != pendingArrivals.end())
            pendingArrivals.erase(pending);
        else if (shownKind != DeviceKind::none && countRef(kind) > 0)
            --countRef(kind);
        return;
    }

    // A device of the shown kind left; it need not be the shown one. Every
    // device of that kind is looked for again before the other kind is, but a
    // kind whose device is still coming up is left alone: the wait's end
    // looks for its devices.
    deleteShownPage();
    bool built = false;
    if (comingUp(kind))
    {
        if (countRef(kind) > 0)
            --countRef(kind);
    }
    else
    {
        built = scan(kind) != 0 && buildPage(kind);
    }
    const auto other = otherKind(kind);
    if (!built && !comingUp(other))
        built = scan(other) != 0 && buildPage(other);
    if (built)
        scale = 1.0f;
    else
        showLabel();
    fitToPage();
}

void MainComponent::timerCallback()
{
    endArrivalWait();
}

void MainComponent::endArrivalWait()
{
    stopTimer();
    const auto arrivals = std::exchange(pendingArrivals, {});
    bool pageChanged = false;
    std::vector<DeviceKind> scanned;
    for (const auto kind : arrivals)
    {
        if (shownKind != DeviceKind::none)
        {
            // A list rebuilt for this wait has counted its kind's arrivals already.
            if (std::find(scanned.begin(), scanned.end(), kind) == scanned.end())
                ++countRef(kind);
            continue;
        }
        scanned.push_back(kind);
        if (scan(kind) != 0 && buildPage(kind))
            scale = 1.0f;
        pageChanged = true;
    }
    if (pageChanged)
        fitToPage();
}

void MainComponent::showDevice(DeviceKind kind)
{
    if (kind == DeviceKind::none || kind == shownKind)
        return;

    // The count can be stale (a MARSK in mobile mode is counted but never
    // shown): only a device found now replaces what is shown.
    const auto showLabelAtNormalSize = [this] {
        scale = 1.0f;
        showLabel();
        fitToPage();
    };
    if (scan(kind) == 0)
    {
        if (page == nullptr)
            showLabelAtNormalSize();
        return;
    }

    if (page != nullptr)
    {
        auto& placement = placementOf(shownKind);
        placement.size = {getWidth(), getHeight()};
        if (mainWindow != nullptr)
            placement.windowPosition = mainWindow->getPosition();
        deleteShownPage(); // stops its polling first
    }

    if (!buildPage(kind))
    {
        showLabelAtNormalSize();
        return;
    }

    const Placement taken = placementOf(kind);
    if (mainWindow != nullptr)
    {
        mainWindow->setTopLeftPosition(taken.windowPosition);
        mainWindow->setContentSize(taken.size.width, taken.size.height);
    }
    setBounds(getX(), getY(), taken.size.width, taken.size.height);
    layoutShown();
}

void MainComponent::bringWindowToFront()
{
    if (mainWindow != nullptr)
        component::bringWindowToFront(*mainWindow);
}

void MainComponent::stopUsbDetection()
{
    // Close first: a report waiting for this (the message) thread returns,
    // so the watcher's thread can end and be joined.
    if (handover != nullptr)
        handover->close();
    watcher.reset();
    handover.reset();
}

void MainComponent::startUsbDetection()
{
    stopUsbDetection();
    // The callback keeps the handover alive: a watcher may leave its thread to
    // finish a report after it was destroyed.
    handover = std::make_shared<MessageThreadHandover>();
    watcher = services.devices->startWatcher([this, reports = handover](std::uint16_t productId, bool arrived) {
        const auto event = hotPlugEventCode(productId, arrived);
        reports->runAndWait([this, event] { handleHotPlugEvent(event); });
    });
}
} // namespace varnel
