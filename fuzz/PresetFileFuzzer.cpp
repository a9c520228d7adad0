// A preset file in the user's preset folder, loaded by each kind of preset store of the MARSK
// page (the header's and the four editors'): read, parsed, converted when it is of the first
// format and applied to the six-channel parameter tree of an emulated device, which the next
// poll cycle sends to the device; the tree then pulls what the device reports.

#include "support/ByteReader.h"
#include "support/DeviceSession.h"
#include "support/EmulatedBackend.h"
#include "support/JuceRuntime.h"
#include "support/TemporaryFolder.h"

#include "device/marsk/MarskDevice.h"
#include "model/MarskTree.h"
#include "model/ParameterTree.h"
#include "model/StateIds.h"
#include "platform/standin/EmulatedDevice.h"
#include "ui/plugins/PresetManager.h"

namespace
{
namespace ids = varnel::tree::ids;
using varnel::ref::PropertyPath;

// The stores of the page: scope key and the group they apply to.
struct Store
{
    const char* scope;
    std::vector<juce::Identifier> path;
};

const std::vector<Store>& stores()
{
    static const std::vector<Store> all{
        {"main", {}},
        {"equalizer", {ids::Main, ids::Input1, ids::Equalizer}},
        {"compressor", {ids::Main, ids::Input2, ids::Compressor}},
        {"expander", {ids::Main, ids::Input1, ids::Expander}},
        {"ducker", {ids::Main, ids::Out34, ids::Ducker}},
    };
    return all;
}

// A MARSK page's device and tree over an emulated device that answers every request.
struct MarskPage
{
    varnel::fuzz::ByteReader answers{{}};
    varnel::standin::EmulatedDevice emulated{1, varnel::standin::DeviceSpec{varnel::standin::Model::marsk},
                                             "FUZZ00000001"};
    VRN::Marsk::MarskDevice device{VRN::VarnelDeviceID{0xE4B9, 0x0005, "FUZZ00000001"},
                                   std::make_unique<varnel::fuzz::EmulatedBackend>(emulated, answers)};
    varnel::tree::ParameterTree tree;

    MarskPage()
    {
        device.open(false);
        tree.setRoot(varnel::tree::buildMarskTree(&device));
    }
    ~MarskPage() { tree.setRoot(nullptr); }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    varnel::fuzz::temporaryHome();
    varnel::fuzz::initialiseJuce();
    varnel::fuzz::silenceDeviceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MarskPage page;
    for (const auto& store : stores())
    {
        const juce::String scope(store.scope);
        varnel::fuzz::temporaryHome().write(("Documents/VARNEL/MARSK/Presets/fuzz." + scope + ".preset").toStdString(),
                                            {data, size});
        varnel::component::PresetManager manager(scope, {}, PropertyPath(store.path, false));
        varnel::fuzz::asThePageDoes([&] { manager.loadPreset("fuzz", page.tree); });
        varnel::fuzz::asThePageDoes([&] { page.device.sync(false); });
        varnel::fuzz::asThePageDoes([&] { page.tree.pull(); });
    }
    return 0;
}
