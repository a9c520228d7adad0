#pragma once
// The MARSK auto-setup wizard over a MARSK on the stand-in driver: a page in miniature (its
// tree, its 20 ms poll that swallows transport faults as the page does, and the wizard window
// holder), the two input strips the wizard is opened from, one millisecond clock shared by the
// emulated device and the wizard's countdowns, and clicks delivered at once.

#include "app/toolkit/WidgetTestSupport.h"
#include "device/DeviceFilter.h"
#include "device/Exceptions.h"
#include "device/UsbIds.h"
#include "device/backend/ThesyconBackend.h"
#include "device/marsk/MarskApiV1.h"
#include "device/marsk/MarskDevice.h"
#include "device/marsk/MarskDspApiV1.h"
#include "model/MarskTree.h"
#include "model/StateIds.h"
#include "model/TreeTestSupport.h"
#include "platform/standin/StandinBus.h"
#include "support/MessageLoop.h"
#include "ui/FrameworkClick.h"
#include "ui/wizards/MarskAutoSetupFrame.h"
#include "ui/wizards/MarskAutoSetupMeasurementPages.h"
#include "ui/wizards/MarskAutoSetupWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The helpers and the tests that use them live in a namespace of their own: the PELLO wizard's
// tests have helpers of the same names (and are compiled together with these).
namespace varnel::testing::marskwizard
{
namespace ids = tree::ids;
namespace api = VRN::Marsk::APIv1;
using component::marsk::AutoSetupBaseComponent;
using component::marsk::AutoSetupWindow;
using component::marsk::AutoSetupWindowHolder;

// Message addresses of the MARSK in the stand-in's store: (API version 1 << 8) | id.
inline constexpr std::uint16_t settingsAddress = 0x0100;
inline constexpr std::uint16_t statusAddress = 0x0101;
inline constexpr std::uint16_t dspEventAddress = 0x010C;
inline constexpr std::uint16_t dspAddress = 0x010D;
inline constexpr std::uint16_t levelsAddress = 0x0111;

// One clock for the device and the countdowns, moved by the tests.
struct TestClock
{
    std::uint64_t now = 1'000'000;
};

// The MARSK page as far as the wizard sees it.
class WizardHostPage final : public component::DeviceRoot, public component::marsk::AutoSetupHost
{
public:
    // asPlugged: the device as the stand-in plugs it, moving meters and its own calibrations.
    explicit WizardHostPage(TestClock& testClock, bool asPlugged = false) : clock(testClock)
    {
        auto& bus = standin::bus();
        busId = bus.plug({standin::Model::marsk});
        if (!asPlugged)
        {
            bus.setMetersMoving(busId, false);
            bus.setMeasurementReads(busId, 1);
            // A calibration takes seconds, as on the device (so its busy status shows in the polls).
            bus.setCalibrationBehaviour(busId, {.durationMs = 5000});
        }
        bus.setClock([&c = clock] { return c.now; });
        VRN::VarnelDeviceThesyconWinBackend lister;
        lister.enumerateDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds));
        const auto state = bus.device(busId);
        device = std::make_unique<VRN::Marsk::MarskDevice>(
            VRN::VarnelDeviceID{state->vendorId, state->productId, state->serial},
            std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
        device->open(false);
        device->sync(true);
        tree.setRoot(tree::buildMarskTree(device.get()));
    }

    // As the page goes: its windows, then its tree, then (the main component) its device.
    ~WizardHostPage()
    {
        windows.close();
        tree.setRoot(nullptr);
        device.reset();
    }

    tree::ParameterTree& getParameterTree() override { return tree; }
    AutoSetupWindowHolder& getAutoSetupWindows() override { return windows; }

    // One 20 ms poll of the page; a transport fault skips the rest of the device traffic, the
    // tree is pulled all the same.
    void tick()
    {
        try
        {
            device->readLevels();
            device->sync(true);
        }
        catch (const VRN::Exceptions::USBBackendException&)
        {
        }
        tree.pull();
        notifyTickListeners();
    }

    tree::Property& leaf(const std::string& path)
    {
        auto* found = findLeaf(*tree.root, path);
        if (found == nullptr)
            throw std::runtime_error("no leaf " + path);
        return *found;
    }
    juce::var value(const std::string& path) { return leaf(path).getValue().getValue(); }

    std::vector<std::uint8_t> memory(std::uint16_t address) { return standin::bus().memory(busId, address); }

    template <typename T>
    T field(std::uint16_t address, std::size_t offset)
    {
        T v{};
        const auto bytes = memory(address);
        std::memcpy(&v, bytes.data() + offset, sizeof v);
        return v;
    }

    // The device's own view of input 1 (index 0) or 2.
    double gainOnDevice(int input)
    {
        return field<std::int16_t>(settingsAddress, offsetof(api::iface_settings_t, gen.in_volumes)
                                                        + 2 * static_cast<std::size_t>(input))
               / 256.0;
    }
    bool mutedOnDevice(int input)
    {
        return field<std::int8_t>(settingsAddress,
                                  offsetof(api::iface_settings_t, gen.in_mutes) + static_cast<std::size_t>(input))
               > 0;
    }
    void setStatusOnHardware(int input, std::uint8_t status)
    {
        const std::uint8_t bytes[] = {status};
        standin::bus().changeOnHardware(busId, statusAddress, 13 + static_cast<std::size_t>(input), bytes);
    }
    void setGainOnHardware(int input, double dB)
    {
        const auto count = static_cast<std::int16_t>(dB * 256);
        std::uint8_t bytes[2];
        std::memcpy(bytes, &count, 2);
        standin::bus().changeOnHardware(
            busId, settingsAddress,
            offsetof(api::iface_settings_t, gen.in_volumes) + 2 * static_cast<std::size_t>(input), bytes);
    }

    // Writes of messages to the device since forgetCalls.
    int writes()
    {
        int count = 0;
        for (const auto& call : standin::bus().callLog())
            count += call.function == standin::Function::AudioControlRequestSet;
        return count;
    }
    void forgetCalls() { standin::bus().clearCallLog(); }

    TestClock& clock;
    int busId = 0;
    std::unique_ptr<VRN::Marsk::MarskDevice> device;
    tree::ParameterTree tree;
    AutoSetupWindowHolder windows;
};

// An input strip of the page: its place below "Main".
class InputStrip : public juce::Component, public ref::Identity
{
public:
    explicit InputStrip(const juce::Identifier& input)
        : ref::Identity(ref::PropertyPathList(ref::PropertyPath({ids::Main, input}, false)))
    {
    }
};

// The button of a component tree with that caption (untranslated: the tests run without a
// translation); null when there is none.
inline juce::Button* findButton(juce::Component& root, const juce::String& caption)
{
    juce::Button* found = nullptr;
    ref::forEachComponent(&root, [&](juce::Component* c) {
        if (auto* b = dynamic_cast<juce::Button*>(c);
            b != nullptr && found == nullptr && b->isVisible() && b->getButtonText() == caption)
            found = b;
    });
    return found;
}

// Members are public: the tests' tables hold lambdas that act on the fixture.
class MarskAutoSetupTest : public ::testing::Test
{
public:
    MarskAutoSetupTest()
    {
        standin::bus().reset();
        page = std::make_unique<WizardHostPage>(clock);
    }
    ~MarskAutoSetupTest() override
    {
        page.reset();
        deliverQueuedMessages();
        standin::bus().reset();
    }

    // Opens the wizard from an input strip, as its "Autosetup" button does.
    AutoSetupBaseComponent& open(InputStrip& strip, const juce::String& name = "Input 1")
    {
        auto& window =
            page->windows.open(strip, name, *page, [&c = clock] { return static_cast<juce::uint32>(c.now); });
        return window.getFrame();
    }
    AutoSetupBaseComponent& frame() { return page->windows.getWindow()->getFrame(); }
    juce::Component& shownPage() { return *frame().getPage(); }
    int pageIndex() { return frame().getPageIndex(); }

    // Clicks the visible button of the shown page (or the frame's Back) with that caption, then
    // lets the message loop drop the page left behind.
    void click(const juce::String& caption)
    {
        auto* button = findButton(frame(), caption);
        ASSERT_NE(button, nullptr) << "no button \"" << caption << "\" on page " << pageIndex();
        clickNow(*button);
        deliverQueuedMessages();
    }

    // Time passes in 20 ms poll ticks; a countdown of the page shown follows its clock.
    void run(int milliseconds)
    {
        for (int t = 0; t < milliseconds; t += 20)
        {
            clock.now += 20;
            page->tick();
            if (page->windows.getWindow() == nullptr)
                continue;
            if (auto* countdown = runningCountdown())
                countdown->timerCallback();
        }
        deliverQueuedMessages();
    }

    component::CountdownRing* runningCountdown()
    {
        component::CountdownRing* running = nullptr;
        ref::forEachComponent(&shownPage(), [&](juce::Component* c) {
            if (auto* ring = dynamic_cast<component::CountdownRing*>(c); ring != nullptr && ring->isRunning())
                running = ring;
        });
        return running;
    }

    juce::String message()
    {
        auto& bar = frame().getInformationBar();
        return bar.isVisible() ? bar.getText().getText() : juce::String();
    }

    void calibrationAnswers(standin::CalibrationBehaviour behaviour)
    {
        ASSERT_TRUE(standin::bus().setCalibrationBehaviour(page->busId, behaviour));
    }

    DefaultLookAndFeel lookAndFeel;
    TestClock clock;
    std::unique_ptr<WizardHostPage> page;
    InputStrip input1{ids::Input1};
    InputStrip input2{ids::Input2};
};
} // namespace varnel::testing::marskwizard
