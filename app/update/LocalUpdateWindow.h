#pragma once
// The modal "Software update" window that flashes a DFU file the user chose
// into the device, shows the progress and then restarts the program.

#include "app/update/UpdateComponent.h"
#include "app/update/UpdateThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace VRN
{
class VarnelDevice;
}

namespace varnel::update
{
class LocalUpdateWindow final : public juce::DocumentWindow, private juce::Timer
{
public:
    LocalUpdateWindow(VRN::VarnelDevice* device, const juce::String& firmwarePath);
    ~LocalUpdateWindow() override;

    void timerCallback() override;

    component::UpdateComponent& getPage() { return *page; }
    bool hasFlashingThread() const { return flashingThread != nullptr; }

    static constexpr int timerIntervalMs = 200;

private:
    std::unique_ptr<component::UpdateComponent> page;
    std::atomic<int> progress{0};
    juce::String status{component::UpdateThread::ok};
    // Destroyed first: waits until the flashing has ended.
    std::unique_ptr<component::UpdateThread> flashingThread;
};
} // namespace varnel::update
