#pragma once
// Pieces of the update tests: DFU files as the device layer reads them,
// devices on the stand-in driver's emulated bus with short waits, and the
// program actions (start, quit) recorded instead of done.

#include "app/update/ProgramActions.h"
#include "app/update/UpdateLimits.h"
#include "device/DeviceList.h"
#include "device/DfuFile.h"
#include "device/VarnelDevice.h"
#include "device/backend/ThesyconBackend.h"
#include "device/marsk/MarskDevice.h"
#include "platform/standin/StandinBus.h"
#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <thread>
#include <vector>

namespace varnel::testing
{
// A DFU 1.1 file: image with the stand-in's version marker, then the suffix.
inline juce::MemoryBlock dfuFileContent(std::uint16_t product, standin::FirmwareVersion version, bool damageCrc = false)
{
    std::vector<std::uint8_t> bytes(192, 0xA5);
    const std::uint8_t marker[] = {'V', 'R', 'N', 'F', 'W', version.major, version.minor, version.patch};
    bytes.insert(bytes.begin() + 64, std::begin(marker), std::end(marker));
    const std::uint16_t bcdDevice = static_cast<std::uint16_t>((((version.major / 10) << 4 | (version.major % 10)) << 8)
                                                               | (version.minor << 4) | version.patch);
    const std::uint16_t vendor = standin::kVendorId;
    const std::uint8_t suffix[] = {static_cast<std::uint8_t>(bcdDevice),
                                   static_cast<std::uint8_t>(bcdDevice >> 8),
                                   static_cast<std::uint8_t>(product),
                                   static_cast<std::uint8_t>(product >> 8),
                                   static_cast<std::uint8_t>(vendor),
                                   static_cast<std::uint8_t>(vendor >> 8),
                                   0x00,
                                   0x01,
                                   'U',
                                   'F',
                                   'D',
                                   16};
    bytes.insert(bytes.end(), std::begin(suffix), std::end(suffix));
    std::uint32_t crc = VRN::DfuFile::crc(bytes);
    if (damageCrc)
        crc ^= 1u;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    return juce::MemoryBlock(bytes.data(), bytes.size());
}

// The only device of the list's kind on the bus, opened, with the driver's
// waits shortened to a millisecond so the flashing is quick but still
// happens on its own thread.
inline std::shared_ptr<VRN::VarnelDevice> openOnBus(VRN::DeviceList& list, const VRN::UsbIdList& ids)
{
    list.clear();
    std::vector<VRN::VarnelDeviceID> removed, added;
    if (!VRN::syncDeviceList(VRN::DeviceFilter(ids), list, removed, added) || list.size() != 1)
        return nullptr;
    auto device = list.front();
    const VRN::SleepFunction shortWait = [](std::chrono::milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    if (auto* backend = dynamic_cast<VRN::VarnelDeviceThesyconWinBackend*>(device->getBackend()))
        backend->setSleepFunction(shortWait);
    if (auto* marsk = dynamic_cast<VRN::Marsk::MarskDevice*>(device.get()))
        marsk->setSleepFunction(shortWait);
    return device;
}

// Records what the update code starts and that it quits.
class RecordedProgramActions
{
public:
    struct Start
    {
        juce::File program;
        juce::String argument;
    };

    explicit RecordedProgramActions(
        juce::File ownExecutable = juce::File::getSpecialLocation(juce::File::currentExecutableFile))
        : saved(update::programActions())
    {
        auto& actions = update::programActions();
        actions.startProgram = [this](const juce::File& program, const juce::String& argument) {
            starts.push_back({program, argument});
            return true;
        };
        actions.quit = [this] { ++quits; };
        actions.ownExecutable = [ownExecutable] { return ownExecutable; };
    }
    ~RecordedProgramActions() { update::programActions() = saved; }

    std::vector<Start> starts;
    int quits = 0;

private:
    update::ProgramActions saved;
};

// Short time limits and small caps for the update path while a test runs, so
// hostile servers are given up on quickly: 1 s to connect, 0.5 s without
// bytes, 2 s for a whole transfer, 4 KiB per file or answer.
class ShortUpdateLimits
{
public:
    ShortUpdateLimits() : saved(update::updateLimits())
    {
        const update::TransferLimits limits{connectMs, stallMs, deadlineMs, capBytes, 5};
        auto& current = update::updateLimits();
        current.query = current.downloadAnswer = current.firmware = current.installer = limits;
    }
    ~ShortUpdateLimits() { update::updateLimits() = saved; }

    static constexpr int connectMs = 1000;
    static constexpr int stallMs = 500;
    static constexpr int deadlineMs = 2000;
    static constexpr juce::int64 capBytes = 4096;

private:
    update::UpdateLimits saved;
};
} // namespace varnel::testing
