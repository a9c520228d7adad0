#include "EmulatedBackend.h"

#include "device/Exceptions.h"
#include "device/backend/ConfigDescriptor.h"

#include <algorithm>

namespace varnel::fuzz
{

namespace
{
// Every failure throws the transport exception type, the kind of error the session catches as a
// page would.
[[noreturn]] void fail(const char* text)
{
    throw VRN::Exceptions::USBBackendException(text);
}

// Codes 4 and 5 are the failures for every request that calls this.
bool fails(Answer code)
{
    return code == Answer::zeroBytes || code == Answer::failure;
}
} // namespace

EmulatedBackend::EmulatedBackend(standin::EmulatedDevice& emulated, ByteReader& answerBytes)
    : device(emulated), answers(answerBytes)
{
}

void EmulatedBackend::requireOpen() const
{
    if (!opened || gone)
        fail("emulated: the device is not open");
}

// Edits the answer in place and returns how many of its bytes the caller may copy. Each code pulls
// its own extra bytes from the back of the input, and an empty answer consumes none. For example,
// partial with size 8 and next byte 10 gives 1 + 10 % 8 = 3.
std::size_t EmulatedBackend::shape(std::vector<std::uint8_t>& answer, Answer code)
{
    const std::size_t size = answer.size();
    if (size == 0)
        return 0;
    switch (code)
    {
        case Answer::changeByte:
        {
            // The offset byte is read before the value byte, because the declaration sequences the
            // two reads.
            const std::size_t at = answers.back() % size;
            answer[at] = answers.back();
            return size;
        }
        case Answer::replace:
            for (auto& byte : answer)
                byte = answers.back();
            return size;
        case Answer::partial: return 1 + answers.back() % size;
        case Answer::flipBits:
        {
            const std::size_t at = answers.back() % size;
            answer[at] ^= answers.back();
            return size;
        }
        case Answer::zeroBytes:
        case Answer::failure: return 0;
        case Answer::real:
        case Answer::alsoReal: break;
    }
    return size;
}

// The answer code is taken before the message lookup, so even a request the firmware rejects
// consumes one code byte.
int EmulatedBackend::memGet(std::uint8_t* data, std::uint16_t size, std::uint16_t address)
{
    requireOpen();
    const Answer code = nextAnswer();
    const auto* message = device.findMessage(address);
    // The driver stalls a request for a message the firmware does not have, or of another size.
    if (message == nullptr || !message->readable || message->size != size || fails(code))
        fail("THESYCON: MEM GET failed");
    auto answer = device.read(address);
    const std::size_t transferred = shape(answer, code);
    std::copy_n(answer.begin(), transferred, data);
    return static_cast<int>(transferred);
}

int EmulatedBackend::memSet(const std::uint8_t* data, std::uint16_t size, std::uint16_t address)
{
    requireOpen();
    const Answer code = nextAnswer();
    const auto* message = device.findMessage(address);
    if (message == nullptr || !message->writable || message->size != size || fails(code))
        fail("THESYCON: MEM SET failed.");
    // After a write that restarts the device this request still reports success; only later
    // requests fail, through requireOpen.
    if (device.write(address, std::span(data, size)) == standin::AfterWrite::reenumerate)
        gone = true;
    return size;
}

int EmulatedBackend::controlOut(std::uint8_t, std::uint16_t, std::uint8_t, const std::uint8_t*, std::uint16_t)
{
    fail("THESYCON: OUT CTRL failed.");
}

int EmulatedBackend::controlIn(std::uint8_t, std::uint16_t, std::uint8_t, std::uint8_t*, std::uint16_t)
{
    fail("THESYCON: IN CTRL failed.");
}

int EmulatedBackend::setSampleRate(std::uint32_t rateHz)
{
    // When the back end is closed or gone, the short-circuit means no answer code is taken, unlike
    // getSampleRate, which always takes one first.
    if (!opened || gone || fails(nextAnswer()))
        return -1;
    device.sampleRate = rateHz;
    return 4;
}

int EmulatedBackend::getSampleRate(std::uint32_t& rateHz)
{
    const Answer code = nextAnswer();
    if (!opened || gone || fails(code))
        return -1;
    rateHz = code == Answer::replace ? answers.backValue<std::uint32_t>() : device.sampleRate;
    return 4;
}

bool EmulatedBackend::setBufferSize(std::uint32_t frames)
{
    if (fails(nextAnswer()))
        return false;
    bufferFrames = frames;
    return true;
}

bool EmulatedBackend::getBufferSize(std::uint32_t& frames)
{
    // Zeroed first, so a failed call leaves frames at 0.
    frames = 0;
    const Answer code = nextAnswer();
    if (fails(code))
        return false;
    frames = code == Answer::replace ? answers.backValue<std::uint32_t>() : bufferFrames;
    return true;
}

int EmulatedBackend::open(const VRN::VarnelDeviceID&)
{
    // Closing first leaves the back end closed when the open fails.
    close();
    if (fails(nextAnswer()))
        fail("THESYCON: Failed to open the device.");
    gone = false;
    opened = true;
    // The descriptor as the driver copies it into its 1024-byte buffer.
    auto descriptor = device.configDescriptor();
    const Answer code = nextAnswer();
    // The descriptor is shaped like any read and then capped at 1024 bytes; fewer than 2 bytes
    // count as a failed read.
    descriptor.resize(std::min<std::size_t>(shape(descriptor, code), 1024));
    if (descriptor.size() < 2)
        fail("THESYCON: Failed reading config descriptors.");
    // Without a DFU interface in the descriptor, dfuInterface keeps its earlier value, so
    // isInDfuMode reports true only for interface number 0.
    if (const auto dfu = VRN::findDfuInterfaceNumber(descriptor))
        dfuInterface = *dfu;
    return 1;
}

int EmulatedBackend::close()
{
    opened = false;
    return 1;
}

std::vector<VRN::VarnelDeviceID> EmulatedBackend::enumerateDevices(const VRN::DeviceFilter&)
{
    return {};
}

std::vector<VRN::VarnelDeviceID> EmulatedBackend::enumerateUsbDevices(const VRN::DeviceFilter&)
{
    return {};
}

std::optional<VRN::DeviceInfo> EmulatedBackend::readDeviceInfo()
{
    const Answer code = nextAnswer();
    if (!opened || gone || fails(code))
        return std::nullopt;
    VRN::DeviceInfo info;
    info.descriptorTexts = {"VARNEL", std::string(standin::modelName(device.model)), device.serial};
    info.vendorId = standin::kVendorId;
    info.productId = device.productId;
    // The revision decoded as the driver back end decodes it; code 2 reports another one.
    const std::uint16_t revision = code == Answer::replace ? answers.backValue<std::uint16_t>() : device.bcdRevision();
    // The revision holds four BCD digits: 0x1234 gives major 1*10+2 = 12, minor 3 and patch 4.
    info.firmwareMajor = static_cast<std::uint16_t>((revision >> 12) * 10 + ((revision >> 8) & 0xF));
    info.firmwareMinor = static_cast<std::uint16_t>((revision >> 4) & 0xF);
    info.firmwarePatch = static_cast<std::uint16_t>(revision & 0xF);
    // This runs after the opened check above, so isInDfuMode does not throw here.
    info.dfuMode = isInDfuMode();
    return info;
}

int EmulatedBackend::downloadFirmware(const VRN::VarnelDeviceID&, const VRN::UsbIdList&, std::span<const std::uint8_t>,
                                      std::atomic<int>&, bool)
{
    fail("emulated: no firmware download");
}

bool EmulatedBackend::isInDfuMode()
{
    if (!opened)
        fail("THESYCON: Not opened");
    return dfuInterface == 0;
}

bool EmulatedBackend::setDfuMode(bool)
{
    fail("emulated: no DFU mode switch");
}

} // namespace varnel::fuzz
