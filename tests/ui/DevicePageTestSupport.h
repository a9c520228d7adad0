#pragma once
// What the page tests of both models share: a fixture that plugs and opens an emulated device of
// the stand-in driver through the driver back end and builds the page over it, clicks delivered
// through the framework's own click path at once, and the device traffic read from the driver's
// call log as short events (each model names its own).

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/WidgetTestSupport.h"
#include "device/DeviceFilter.h"
#include "device/UsbIds.h"
#include "device/backend/ThesyconBackend.h"
#include "model/ListeningPropertyBinder.h"
#include "platform/standin/StandinBus.h"
#include "ui/DevicePages.h"
#include "ui/FrameworkClick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace varnel::testing
{
// Nothing listens there: update queries fail at once.
inline constexpr const char* unreachableSite = "http://127.0.0.1:9/";

// A setting of the section "general", as the tour or the settings window stores it.
inline void setBoolSetting(const char* name, bool value)
{
    setSetting(keys::general, name, value);
}

// The address of a message in the stand-in's store and faults: (API version 1 << 8) | id.
constexpr std::uint16_t addressOf(std::uint16_t id)
{
    return static_cast<std::uint16_t>(0x100 | id);
}

// The page of a model over an emulated device of that model. The tests run the ticks themselves.
// The binders in a component tree (the component and everything below it) that are bound to at
// least one leaf: 0 for a window whose content was never bound.
inline int boundBinders(juce::Component& root)
{
    int bound = 0;
    if (auto* binder = dynamic_cast<ref::ListeningPropertyBinder*>(&root))
    {
        const auto& properties = binder->getBoundProperties();
        bound += std::any_of(properties.begin(), properties.end(), [](auto* p) { return p != nullptr; }) ? 1 : 0;
    }
    for (auto* child : root.getChildren())
        bound += boundBinders(*child);
    return bound;
}

template <typename Device, typename Page>
class DevicePageTest : public ::testing::Test
{
protected:
    using EventOf = std::string (*)(const standin::CallRecord& call);

    // The model's device and the firmware it gets unless a test gives one; the short event of a
    // driver call (empty for calls the tests do not follow).
    DevicePageTest(standin::Model model, standin::FirmwareVersion accepted, EventOf eventOf)
        : bus(standin::bus()), pluggedModel(model), pluggedFirmware(accepted), eventOfCall(eventOf)
    {
        bus.reset();
        // Every test starts from the default settings, whatever an earlier test stored; pages
        // open without the first-run tour (its own tests start it).
        if (auto* settings = ApplicationSettings::getInstance())
            settings->clear();
        setBoolSetting(keys::onboardingDidNotRunYet, false);
    }

    ~DevicePageTest() override { closePage(); }

    // The page, then the device, then the stand-in's state.
    void closePage()
    {
        page.reset();
        device.reset();
        bus.reset();
    }

    // Plugs a device of the model (meters still, the accepted firmware unless given) and opens it
    // as the program does.
    void plugAndOpen(standin::DeviceSpec spec = {})
    {
        spec.model = pluggedModel;
        if (!spec.firmware)
            spec.firmware = pluggedFirmware;
        busId = bus.plug(spec);
        bus.setMetersMoving(busId, false);
        VRN::VarnelDeviceThesyconWinBackend lister;
        lister.enumerateDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds));
        const auto state = bus.device(busId);
        device = std::make_unique<Device>(VRN::VarnelDeviceID{state->vendorId, state->productId, state->serial},
                                          std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
        device->open(true);
    }

    // The page over the device, its timer stopped: the tests run the ticks themselves.
    void makePage(bool applicationMode = true, const juce::String& updateSite = unreachableSite)
    {
        page = std::make_unique<Page>(device.get(), applicationMode, updateSite);
        page->stopTimer();
        pageMade();
    }

    // What a model's tests set on each page they build.
    virtual void pageMade() {}

    void openPage()
    {
        plugAndOpen();
        makePage();
    }

    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            page->timerCallback();
        page->stopTimer();
    }

    // The device traffic since the last call (or since the page was made).
    std::vector<std::string> traffic()
    {
        std::vector<std::string> events;
        const auto log = bus.callLog();
        for (std::size_t i = seen < log.size() ? seen : 0; i < log.size(); ++i)
            if (auto event = eventOfCall(log[i]); !event.empty())
                events.push_back(event);
        seen = log.size();
        return events;
    }
    void forgetTraffic()
    {
        bus.clearCallLog();
        seen = 0;
    }

    // A payload as the device holds it.
    template <typename Payload>
    Payload onDevice(std::uint16_t id)
    {
        Payload payload{};
        const auto bytes = bus.memory(busId, addressOf(id));
        std::memcpy(&payload, bytes.data(), std::min(bytes.size(), sizeof payload));
        return payload;
    }

    // A change made on the device itself.
    template <typename T>
    void changeOnHardware(std::uint16_t id, std::size_t offset, T value)
    {
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        ASSERT_TRUE(bus.changeOnHardware(busId, addressOf(id), offset, bytes));
    }

    testing::DefaultLookAndFeel lookAndFeel;
    standin::IStandinBus& bus;
    int busId = 0;
    std::unique_ptr<Device> device;
    std::unique_ptr<Page> page;

private:
    standin::Model pluggedModel;
    standin::FirmwareVersion pluggedFirmware;
    EventOf eventOfCall;
    std::size_t seen = 0;
};

// A model's page test over the page as the program builds it, through its own page factory
// (the one the main window uses), its timer stopped: the tests run the ticks.
template <typename PageTest, typename Page, DeviceKind kind>
class ProgramPageTest : public PageTest
{
protected:
    void SetUp() override
    {
        this->plugAndOpen();
        held = makeDevicePageFactory()->build(kind, {this->device.get(), true});
        ASSERT_NE(held, nullptr);
        shown = dynamic_cast<Page*>(&held->component());
        ASSERT_NE(shown, nullptr);
        shown->stopTimer();
        ASSERT_TRUE(shown->isLive());
        ASSERT_FALSE(shown->isBannerShown());
    }
    void TearDown() override { held.reset(); }

    // The content of a window a button opened: the program's own, bound to the page's tree.
    template <typename Content>
    Content* boundContent(juce::ResizableWindow* window)
    {
        EXPECT_NE(window, nullptr);
        auto* content = window != nullptr ? dynamic_cast<Content*>(window->getContentComponent()) : nullptr;
        EXPECT_NE(content, nullptr) << "the program's own content";
        EXPECT_GT(content != nullptr ? boundBinders(*content) : 0, 0);
        return content;
    }

    std::unique_ptr<DevicePage> held;
    Page* shown = nullptr;
};

// A kind of driver request the page makes, failing for a while: an error status, or success
// without a byte.
struct DeviceFaultCase
{
    const char* name;
    standin::Function function;
    std::optional<std::uint16_t> address;
    bool zeroBytes;
    bool refusesRate = false; // the driver refused the rate: the box shows the device's rate again
};

inline void PrintTo(const DeviceFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

// A live page whose device fails as the case says from injectForAWhile on.
template <typename PageTest>
class DeviceFaultsTest : public PageTest, public ::testing::WithParamInterface<DeviceFaultCase>
{
protected:
    void SetUp() override
    {
        this->openPage();
        this->tick();
    }

    void injectForAWhile()
    {
        const auto& c = this->GetParam();
        standin::Fault fault;
        fault.status = c.zeroBytes ? tusb::kStatusOk : tusb::kStatusFailed;
        fault.zeroBytes = c.zeroBytes;
        this->bus.injectFault(c.function, fault, c.address);
    }
};
} // namespace varnel::testing
