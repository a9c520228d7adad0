#pragma once
// The device pages as the main component holds them: a component to show,
// with a poll timer that must stop before the page and its device go.

#include "app/shell/DeviceDirectory.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace varnel
{
class DevicePage
{
public:
    virtual ~DevicePage() = default;
    virtual juce::Component& component() = 0;
    // Stops the page's poll timer and lets a running tick end.
    virtual void stopPolling() = 0;
};

// Holds a page class that has a stopPolling operation.
template <typename Page>
class HeldDevicePage final : public DevicePage
{
public:
    explicit HeldDevicePage(std::unique_ptr<Page> held) : page(std::move(held)) {}
    juce::Component& component() override { return *page; }
    void stopPolling() override { page->stopPolling(); }

private:
    std::unique_ptr<Page> page;
};

class DevicePageFactory
{
public:
    virtual ~DevicePageFactory() = default;
    // The page of the kind for the device, sized to the page's native size;
    // null while the program has no page of that kind.
    virtual std::unique_ptr<DevicePage> build(DeviceKind kind, const DeviceForPage& device) = 0;
};
} // namespace varnel
