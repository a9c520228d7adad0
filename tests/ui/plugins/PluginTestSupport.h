#pragma once
// Helpers of the DSP editor tests: a six-channel page in miniature (a MARSK on
// the stand-in driver, its parameter tree and the page's tick), the place of
// a channel strip, and the tree paths of what a widget is bound to.

#include "app/toolkit/WidgetTestSupport.h"
#include "app/toolkit/DeviceRoot.h"
#include "model/Binding.h"
#include "model/ListeningPropertyBinder.h"
#include "model/TreeTestSupport.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plugin_test
{
namespace ids = varnel::tree::ids;

// The page the editors are opened from: its tree over a MARSK on the stand-in
// driver and its 20 ms tick (levels, synchronisation, pull, tick listeners).
class StandinPage final : public varnel::component::DeviceRoot
{
public:
    StandinPage()
    {
        auto& bus = varnel::standin::bus();
        bus.reset();
        busId = bus.plug({varnel::standin::Model::marsk});
        bus.setMetersMoving(busId, false);
        VRN::VarnelDeviceThesyconWinBackend lister;
        lister.enumerateDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds));
        const auto state = bus.device(busId);
        device = std::make_unique<VRN::Marsk::MarskDevice>(
            VRN::VarnelDeviceID{state->vendorId, state->productId, state->serial},
            std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
        device->open(false);
        device->sync(true);
        tree.setRoot(varnel::tree::buildMarskTree(device.get()));
    }

    ~StandinPage()
    {
        tree.setRoot(nullptr);
        device.reset();
        varnel::standin::bus().reset();
    }

    varnel::tree::ParameterTree& getParameterTree() override { return tree; }

    void tick()
    {
        device->readLevels();
        device->sync(true);
        tree.pull();
        notifyTickListeners();
    }

    varnel::tree::Property& leaf(const std::string& path)
    {
        auto* found = varnel::testing::findLeaf(*tree.root, path);
        if (found == nullptr)
            throw std::runtime_error("no leaf " + path);
        return *found;
    }

    juce::var value(const std::string& path) { return leaf(path).getValue().getValue(); }
    void set(const std::string& path, const juce::var& v) { leaf(path).getValue() = v; }

    // The tree path of a bound leaf ("Main/Input1/Equalizer/Active"), "" for none.
    std::string pathOf(const varnel::ref::PropertyInterface* bound)
    {
        if (bound == nullptr)
            return {};
        if (paths.empty())
            for (const auto& built : varnel::testing::leavesOf(*tree.root))
                paths[built.property] = built.path;
        const auto found = paths.find(bound);
        return found == paths.end() ? "?" : found->second;
    }

    std::vector<std::string> pathsOf(const varnel::ref::ListeningPropertyBinder& binder)
    {
        std::vector<std::string> result;
        for (const auto* bound : binder.getBoundProperties())
            result.push_back(pathOf(bound));
        return result;
    }

    // The bytes of a message as the device holds them.
    std::vector<std::uint8_t> deviceMessage(std::uint16_t address)
    {
        return varnel::standin::bus().memory(busId, address);
    }

    int busId = 0;
    std::unique_ptr<VRN::Marsk::MarskDevice> device;
    varnel::tree::ParameterTree tree;

private:
    std::map<const varnel::ref::PropertyInterface*, std::string> paths;
};

// A channel strip's place in the page's tree: Main followed by the channel.
class Strip : public juce::Component, public varnel::ref::Identity
{
public:
    explicit Strip(const juce::Identifier& channel)
        : varnel::ref::Identity(varnel::ref::PropertyPathList(varnel::ref::PropertyPath({ids::Main, channel}, false)))
    {
    }
};
} // namespace plugin_test
