/*
 * Replays a fuzz input as a page's session with one device. A Session opens the device over an
 * emulated backend and runs up to 256 steps, each chosen by a byte from the reader's front, while
 * the same reader is handed to the backend for its answers. After every step the parameter tree
 * pulls the device's values; the tree is built only while the device is open in application mode.
 * Every call into the device or the tree runs through asThePageDoes, which lets the errors a page
 * tolerates pass and aborts on any other. The tree must let go of its leaves before the device is
 * closed or destroyed.
 */
#include "DeviceSession.h"

#include "ByteReader.h"
#include "EmulatedBackend.h"

#include "device/Exceptions.h"
#include "device/VarnelDevice.h"
#include "model/ParameterTree.h"
#include "platform/standin/EmulatedDevice.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace varnel::fuzz
{

namespace
{
// Bounds the length of each run; a session also ends earlier once the front is used up.
constexpr int kMaxSteps = 256;

[[noreturn]] void unexpected(const char* kind, const char* text)
{
    std::fprintf(stderr, "fuzz: unexpected %s escaped to the page: %s\n", kind, text);
    std::abort();
}

// Walks depth-first with children in order, so for a given tree the same number always picks the
// same leaf.
void collectLeaves(tree::Group& group, std::vector<tree::Property*>& leaves)
{
    for (auto* child : group.getChildren())
    {
        if (auto* property = dynamic_cast<tree::Property*>(child))
            leaves.push_back(property);
        else if (auto* subgroup = dynamic_cast<tree::Group*>(child))
            collectLeaves(*subgroup, leaves);
    }
}

// A value of the leaf's type as a widget or a preset may write it (all finite).
juce::var userValue(const juce::var& zero, ByteReader& in)
{
    if (zero.isVoid())
        return true; // an action runs on any value but "nothing"
    if (zero.isBool())
        return (in.front() & 1) != 0;
    const auto number = in.frontValue<std::int32_t>();
    if (zero.isDouble())
        return static_cast<double>(number) / static_cast<double>(1 << (in.front() % 16));
    return number;
}

class Session
{
public:
    Session(const SessionModel& sessionModel, std::span<const std::uint8_t> input)
        : model(sessionModel), in(input), emulated(1, standin::DeviceSpec{model.model}, "FUZZ00000001")
    {
        // Collects every address below 0x0200 that the emulated device holds a message for;
        // hardwareChange picks among them.
        for (std::uint16_t address = 0; address < 0x0200; ++address)
            if (emulated.findMessage(address) != nullptr)
                addresses.push_back(address);
        // The device is made only after emulated and in exist, because its backend is given both.
        device = model.makeDevice(std::make_unique<EmulatedBackend>(emulated, in));
    }

    ~Session()
    {
        // The leaves point into the device.
        tree.setRoot(nullptr);
    }

    void run()
    {
        plugIn();
        // Each step's code comes from the front; the tree pulls only while a root exists.
        for (int step = 0; step < kMaxSteps && !in.empty(); ++step)
        {
            runStep(in.front());
            if (tree.root != nullptr)
                asThePageDoes([this] { tree.pull(); });
        }
    }

private:
    void plugIn()
    {
        // Outside application mode the root stays null: user changes then consume their number and
        // do nothing, and run skips the pull.
        asThePageDoes([this] {
            device->open(true);
            if (device->isOpenInAppMode())
                tree.setRoot(model.buildTree(*device));
        });
    }

    void runStep(std::uint8_t code)
    {
        // Codes 3 and 6 both make a user change. Code 5 replugs, dropping the tree before the
        // close, as the destructor does.
        switch (code % 8)
        {
            case 0: asThePageDoes([this] { device->sync(false); }); break;
            case 1: asThePageDoes([this] { device->sync(true); }); break;
            case 2: asThePageDoes([this] { device->readLevels(); }); break;
            case 3:
            case 6: userChange(); break;
            case 4: hardwareChange(); break;
            case 5:
                tree.setRoot(nullptr);
                asThePageDoes([this] { device->close(); });
                plugIn();
                break;
            case 7:
                if (model.model == standin::Model::pello)
                {
                    // The first byte's low bit chooses between the custom button and a
                    // measurement; a measurement takes its command from the next byte, as 1 to 8.
                    if (in.front() & 1)
                        emulated.pressCustomButton();
                    else
                        emulated.startMeasurement(static_cast<standin::PelloCommand>(1 + in.front() % 8), true);
                }
                else
                {
                    asThePageDoes([this] { device->sync(false); });
                }
                break;
        }
    }

    void userChange()
    {
        // Two bytes are consumed even when there is no tree. The leaf is number modulo the leaf
        // count, so 260 with 100 leaves picks leaf 60.
        const auto number = in.frontValue<std::uint16_t>();
        if (tree.root == nullptr)
            return;
        std::vector<tree::Property*> leaves;
        collectLeaves(*tree.root, leaves);
        if (leaves.empty())
            return;
        auto* leaf = leaves[number % leaves.size()];
        const auto value = userValue(leaf->getAdapter().defaultValue(), in);
        asThePageDoes([&] { leaf->getValue().setValue(value); });
    }

    void hardwareChange()
    {
        // Writes one byte straight into the emulated device's store with no device call, so the
        // device only sees it on its next read. The offset wraps to the store's size: 300 in an
        // 8-byte store is index 4.
        const auto address = addresses[in.front() % addresses.size()];
        const auto offset = in.frontValue<std::uint16_t>();
        const auto value = in.front();
        auto* bytes = emulated.store(address);
        if (bytes != nullptr && !bytes->empty())
            (*bytes)[offset % bytes->size()] = value;
    }

    const SessionModel& model;
    ByteReader in;
    standin::EmulatedDevice emulated;
    std::vector<std::uint16_t> addresses;
    std::unique_ptr<VRN::VarnelDevice> device;
    tree::ParameterTree tree;
};
} // namespace

// Clauses are tried in order: the backend exception comes first, invalid_argument before its base
// logic_error, and runtime_error after logic_error. Backend and runtime errors are what a page
// survives; anything else aborts with its text.
void asThePageDoes(const std::function<void()>& step)
{
    try
    {
        step();
    }
    catch (const VRN::Exceptions::USBBackendException&)
    {
    }
    catch (const std::invalid_argument& e)
    {
        // A device that answers another message API version refuses every message.
        if (std::strcmp(e.what(), "Message API version not supported by the device.") != 0)
            unexpected("invalid_argument", e.what());
    }
    catch (const std::logic_error& e)
    {
        unexpected("logic_error", e.what());
    }
    catch (const std::runtime_error&)
    {
        // The device layer's own errors: not open, not in application mode, unknown mode.
    }
    catch (const std::exception& e)
    {
        unexpected("exception", e.what());
    }
    catch (...)
    {
        unexpected("exception", "(not a std::exception)");
    }
}

void runDeviceSession(const SessionModel& model, std::span<const std::uint8_t> input)
{
    Session session(model, input);
    session.run();
}

// Sets the level of every registered spdlog logger to off, so device logging does not flood the
// fuzzer's output.
void silenceDeviceLog()
{
    spdlog::set_level(spdlog::level::off);
}

} // namespace varnel::fuzz
