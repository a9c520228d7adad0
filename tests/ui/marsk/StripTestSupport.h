/*
 * A test fixture plugs a MARSK into the emulated bus, opens and syncs it as the program does, then
 * builds a StripHost over the device. The host lays out the two input, six common and seven output
 * strips, adds the connection overlays, and builds and binds the parameter tree. Tests drive the
 * device through changeOnHardware, read its bytes back through deviceByte and deviceWord, and use
 * tick to move data both ways. plugAndOpen must run before tick or any helper that uses host or
 * busId. Teardown removes the host before the device and resets the bus last.
 */
#pragma once
// The MARSK page's channel strips over an emulated MARSK of the stand-in driver: a host that
// plays the page's part for them (the "Main" identity, the parameter tree over the device, the
// binding pass, the 20 ms tick, the auto-setup window it keeps) and builds the fifteen strips
// with the page's arguments at the page's places, the connection overlays included.

#include "app/ApplicationSettings.h"
#include "app/toolkit/WidgetTestSupport.h"
#include "device/DeviceFilter.h"
#include "device/UsbIds.h"
#include "device/backend/ThesyconBackend.h"
#include "device/marsk/MarskApiV1.h"
#include "device/marsk/MarskDevice.h"
#include "device/marsk/MarskDspApiV1.h"
#include "model/Binding.h"
#include "model/MarskTree.h"
#include "model/StateIds.h"
#include "platform/standin/StandinBus.h"
#include "ui/FrameworkClick.h"
#include "ui/marsk/CommonChannelPanel.h"
#include "ui/marsk/InputChannelPanel.h"
#include "ui/marsk/OutputChannelPanel.h"
#include "ui/marsk/StripImages.h"
#include "app/toolkit/WindowSlot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace varnel::testing
{
namespace ids = tree::ids;
namespace marskApi = VRN::Marsk::APIv1;
using component::marsk::CommonChannelPanel;
using component::marsk::InputChannelPanel;
using component::marsk::OutputChannelPanel;

// Message addresses in the stand-in's store: (API version 1 << 8) | message id.
inline constexpr std::uint16_t settingsAddress = 0x0100;
// Same scheme as settingsAddress: version 1 in the high byte and the message id in the low byte.
inline constexpr std::uint16_t statusAddress = 0x0101;
inline constexpr std::uint16_t mixerAddress = 0x0102;
inline constexpr std::uint16_t dspAddress = 0x010D;
inline constexpr std::uint16_t levelsAddress = 0x0111;

// The page's part: what the strips need of the page (the auto-setup window holder included),
// and nothing else.
class StripHost final : public juce::Component,
                        public ref::Identity,
                        public component::DeviceRoot,
                        public component::marsk::AutoSetupHost
{
public:
    // The key lambda ties each strip's tooltip range to tooltipStore; the numbers are passed
    // through as given.
    explicit StripHost(VRN::Marsk::MarskDevice* device) : ref::Identity(ids::Main), marsk(device)
    {
        using component::marsk::stripImages::OutputIcon;
        namespace pictures = component::marsk::stripImages;
        const auto key = [this](int first, int last) { return tooltips::TooltipKey(first, last, &tooltipStore); };

        inputs.push_back(std::make_unique<InputChannelPanel>(key(1100, 1200), ids::Input1, "Input 1", this));
        inputs.push_back(std::make_unique<InputChannelPanel>(key(1200, 1300), ids::Input2, "Input 2", this));
        const struct
        {
            const juce::Identifier& group;
            const char* name;
            bool narrow;
        } commonSpecs[] = {{ids::AuxIn, "Aux in", true},   {ids::MobileIn, "Mobile in", true},
                           {ids::Out12, "Out 1/2", false}, {ids::Out34, "Out 3/4", false},
                           {ids::Out56, "Out 5/6", false}, {ids::Out78, "Out 7/8", false}};
        // The first two common strips are narrow and the rest wide; each one gets i + 1 as its
        // last argument.
        for (int i = 0; i < 6; ++i)
            this->commons.push_back(std::make_unique<CommonChannelPanel>(key(1300 + 10 * i, 1310 + 10 * i),
                                                                         commonSpecs[i].group, commonSpecs[i].name,
                                                                         commonSpecs[i].narrow, this, i + 1));
        const struct
        {
            const juce::Identifier& group;
            int base;
            OutputIcon icon;
            bool mute;
        } outputSpecs[] = {{ids::Loopback, 1380, OutputIcon::loopback1, false},
                           {ids::Loopback2, 1400, OutputIcon::loopback2, false},
                           {ids::Loopback3, 1410, OutputIcon::loopback3, false},
                           {ids::Speakers, 1420, OutputIcon::speakers, true},
                           {ids::Headphone1, 1430, OutputIcon::headphone1, true},
                           {ids::Headphone2, 1440, OutputIcon::headphone2, true},
                           {ids::MobileOut, 1450, OutputIcon::mobile, true}};
        // Only the four strips from Speakers on are built with a mute button; the switch tests
        // rely on this for outputs 3 to 6.
        for (const auto& o : outputSpecs)
            this->outputs.push_back(std::make_unique<OutputChannelPanel>(key(o.base, o.base + 10), o.group,
                                                                         pictures::outputIcon(o.icon), o.mute));

        // The page's places.
        inputs[0]->setBounds(0, 99, 138, 607);
        inputs[1]->setBounds(138, 99, 138, 607);
        const int commonX[] = {276, 433, 590, 760, 930, 1100};
        for (int i = 0; i < 6; ++i)
            this->commons[i]->setBounds(commonX[i], 99, i < 2 ? 157 : 170, 288);
        for (int i = 0; i < 7; ++i)
            this->outputs[i]->setBounds(590 + 102 * i, 418, 102, 288);
        for (auto* strip : all())
            addAndMakeVisible(strip);

        // The overlays of both mobile strips watch this same absolute path under Main, while the
        // aux overlay watches a path of its own, Connected.
        const ref::PropertyPath mobileStatus({ids::Main, ids::HardwareBox, ids::MobileStatus}, false);
        aux().addConnectionOverlay(ref::PropertyPath(ids::Connected), pictures::auxPlugPicture(), {});
        mobileIn().addConnectionOverlay(mobileStatus, pictures::mobileCablePicture(), {});
        mobileOut().addConnectionOverlay(mobileStatus, pictures::mobileCablePicture());
        // The overlay text is "Connect", a line break and the current panel name, and it is
        // rebuilt whenever that name changes.
        for (auto* strip : {&aux(), &mobileIn()})
            strip->setNameChangedCallback(
                [strip] { strip->setOverlayText(juce::translate("Connect") + "\n" + strip->getPanelName()); });
        setSize(1304, 730);

        // With a null device the strips are built and placed, but no tree is built or bound.
        if (marsk != nullptr)
        {
            tree.setRoot(tree::buildMarskTree(marsk));
            tree::bindComponentTree(this, tree.root.get());
        }
    }

    // The auto-setup windows close first and the strips go next, so none of them remains when the
    // tree and tooltip store members are destroyed after this body.
    ~StripHost() override
    {
        autoSetupWindows.close();
        inputs.clear();
        commons.clear();
        outputs.clear();
    }

    tree::ParameterTree& getParameterTree() override { return tree; }
    component::marsk::AutoSetupWindowHolder& getAutoSetupWindows() override { return autoSetupWindows; }

    // The page's tick: levels, read-all synchronisation, pull, tick listeners.
    void tick()
    {
        marsk->readLevels();
        marsk->sync(true);
        tree.pull();
        notifyTickListeners();
    }

    // The order is inputs, commons, outputs, so indices 0 to 14 run across the page from Input 1
    // to Mobile out.
    std::vector<juce::Component*> all() const
    {
        std::vector<juce::Component*> strips;
        for (const auto& s : inputs)
            strips.push_back(s.get());
        for (const auto& s : commons)
            strips.push_back(s.get());
        for (const auto& s : outputs)
            strips.push_back(s.get());
        return strips;
    }

    InputChannelPanel& input(int i) { return *inputs[static_cast<std::size_t>(i)]; }
    CommonChannelPanel& common(int i) { return *commons[static_cast<std::size_t>(i)]; }
    OutputChannelPanel& output(int i) { return *outputs[static_cast<std::size_t>(i)]; }
    // aux, mobileIn and mobileOut are the fixed positions 0, 1 and 6 of the build order in the
    // constructor.
    CommonChannelPanel& aux() { return common(0); }
    CommonChannelPanel& mobileIn() { return common(1); }
    OutputChannelPanel& mobileOut() { return output(6); }

    tooltips::TooltipStore tooltipStore;
    tree::ParameterTree tree;
    component::marsk::AutoSetupWindowHolder autoSetupWindows; // after the tree: goes before it

private:
    VRN::Marsk::MarskDevice* marsk;
    std::vector<std::unique_ptr<InputChannelPanel>> inputs;
    std::vector<std::unique_ptr<CommonChannelPanel>> commons;
    std::vector<std::unique_ptr<OutputChannelPanel>> outputs;
};

// A MARSK plugged into the stand-in, opened as the program does, with the strips over it.
class MarskStripTest : public ::testing::Test
{
protected:
    // bus refers to the one process-wide bus; resetting it here clears whatever an earlier test
    // plugged or changed.
    MarskStripTest() : bus(standin::bus()) { bus.reset(); }

    // The host goes first because its strips and tree are bound to the device; the bus is reset
    // only after the device is gone.
    ~MarskStripTest() override
    {
        host.reset();
        device.reset();
        bus.reset();
    }

    // Plugs a MARSK (meters still unless asked), opens it, reads it once and builds the strips.
    void plugAndOpen(bool metersMoving = false)
    {
        busId = bus.plug({standin::Model::marsk});
        bus.setMetersMoving(busId, metersMoving);
        // An enumeration over any Varnel ids runs before the device is built from the vendor id,
        // product id and serial that the bus reports for busId.
        VRN::VarnelDeviceThesyconWinBackend lister;
        lister.enumerateDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds));
        const auto state = bus.device(busId);
        device = std::make_unique<VRN::Marsk::MarskDevice>(
            VRN::VarnelDeviceID{state->vendorId, state->productId, state->serial},
            std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
        // The first full sync fills the device's state before the host builds its tree from it.
        device->open(false);
        device->sync(true);
        host = std::make_unique<StripHost>(device.get());
    }

    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            host->tick();
    }

    // A change made on the device itself.
    void changeOnHardware(std::uint16_t address, std::size_t offset, std::span<const std::uint8_t> bytes)
    {
        ASSERT_TRUE(bus.changeOnHardware(busId, address, offset, bytes));
    }
    void changeByteOnHardware(std::uint16_t address, std::size_t offset, std::uint8_t value)
    {
        // The value's own address gives a one-byte span.
        changeOnHardware(address, offset, std::span<const std::uint8_t>(&value, 1));
    }
    void changeWordOnHardware(std::uint16_t address, std::size_t offset, std::int16_t value)
    {
        std::uint8_t bytes[2];
        // The two bytes are in host byte order; deviceWord reads them back the same way, so a word
        // round-trips whatever that order is.
        std::memcpy(bytes, &value, 2);
        changeOnHardware(address, offset, bytes);
    }

    // at throws std::out_of_range when offset lies past the message's memory.
    std::uint8_t deviceByte(std::uint16_t address, std::size_t offset) { return bus.memory(busId, address).at(offset); }
    std::int16_t deviceWord(std::uint16_t address, std::size_t offset)
    {
        const auto bytes = bus.memory(busId, address);
        std::int16_t word;
        std::memcpy(&word, bytes.data() + offset, 2);
        return word;
    }

    // Declared first, so it is built before the bus, device and host members and destroyed after
    // them.
    DefaultLookAndFeel lookAndFeel;
    standin::IStandinBus& bus;
    int busId = 0;
    std::unique_ptr<VRN::Marsk::MarskDevice> device;
    std::unique_ptr<StripHost> host;
};

} // namespace varnel::testing
