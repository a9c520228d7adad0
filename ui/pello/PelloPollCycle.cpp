// The PELLO page's 20 ms poll cycle is the shared one (PagePolling): the automatic update check
// when it falls due, queued preset writes, then this model's reactions to what the previous
// synchronisation read (a custom-button press that shows the application, a measurement started
// on the hardware, a change to or from 96 kHz), the synchronisation, the pull into the tree and
// the tick listeners. A device error ends the tick: the tree keeps its values and the listeners
// wait for the next tick. The first synchronisation that succeeds (the tree is then built)
// enables the strips' measurement buttons and locks the inputs of a device at 96 kHz.

#include "app/toolkit/WindowToFront.h"
#include "device/pello/PelloDevice.h"
#include "model/PelloTree.h"
#include "ui/pello/PelloComponent.h"

namespace varnel::component::pello
{
namespace
{
namespace api = VRN::Pello::APIv1;

constexpr std::uint32_t pollCycleHighSampleRate = 96000;
} // namespace

void PelloComponent::timerCallback()
{
    polling.tick();
}

PollSteps PelloComponent::pollSteps()
{
    return {.buildTree = [this] { return tree::buildPelloTree(device); },
            .treeBound =
                [this] {
                    // The first successful read: the measurements can run from now on.
                    microphoneStrip.enableMeasurements();
                    instrumentStrip.enableMeasurements();
                    followSampleRateOfNewTree();
                },
            .followDevice =
                [this] {
                    // Each change acts once, since the next synchronisation makes the previous
                    // copies equal to the current ones again.
                    bringWindowForwardOnButtonPress();
                    followDeviceMeasurement();
                    followHighSampleRate();
                },
            .afterError = AfterDeviceError::endTick};
}

void PelloComponent::followSampleRateOfNewTree()
{
    sampleRate = static_cast<int>(device->sampleRate().current());
    if (sampleRate == static_cast<int>(pollCycleHighSampleRate))
        lockInputsForHighRate(true);
}

void PelloComponent::bringWindowForwardOnButtonPress()
{
    const auto& status = device->status();
    const bool pressed = status.current().get().touch_event != status.previous().get().touch_event;
    const auto action = static_cast<api::CustomButtonShortPress>(device->settings().current().get().touch.custom_short);
    if (pressed && action == api::CustomButtonShortPress::ShowApplication)
        bringWindowToFront();
}

void PelloComponent::bringWindowToFront()
{
    auto* window = getTopLevelComponent();
    if (window == nullptr || window == this || !window->isOnDesktop())
        return;
    component::bringWindowToFront(*window);
}

void PelloComponent::followDeviceMeasurement()
{
    const auto active = device->status().current().get().autosetup_active;
    if (!deviceMeasurementShown && active == 1)
    {
        showMeasurementBanner(true, MeasurementKind::autoSetup);
        deviceMeasurementShown = true;
    }
    else if (deviceMeasurementShown && active == 0)
    {
        showMeasurementBanner(false, MeasurementKind::autoSetup);
        deviceMeasurementShown = false;
    }
}

void PelloComponent::followHighSampleRate()
{
    const auto& rate = device->sampleRate();
    if (rate.current() == rate.previous())
        return;
    if (rate.current() == pollCycleHighSampleRate)
    {
        sampleRate = static_cast<int>(pollCycleHighSampleRate);
        lockInputsForHighRate(true);
    }
    else if (sampleRate == static_cast<int>(pollCycleHighSampleRate))
    {
        sampleRate = static_cast<int>(rate.current());
        lockInputsForHighRate(false);
    }
}

void PelloComponent::lockInputsForHighRate(bool locked)
{
    microphoneStrip.setDspLockedForHighRate(locked);
    instrumentStrip.setDspLockedForHighRate(locked);
}
} // namespace varnel::component::pello
