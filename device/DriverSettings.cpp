#include "device/DriverSettings.h"

#include "device/VarnelDevice.h"

#include <spdlog/spdlog.h>

namespace VRN
{

namespace
{
constexpr int kSampleRateOk = 4;

// read(value&) and write(value) report whether the driver answered. An answer without a value
// (a rate of 0 Hz, a buffer of 0 frames: the driver reported success but filled in nothing) is
// no answer either: the page would show it and take it for a change of the rate.
template <typename Read>
void readValue(ThreeCopyValue<std::uint32_t>& value, Read&& read)
{
    std::uint32_t reported = 0;
    if (read(reported) && reported != 0)
        value.current() = reported;
}

template <typename Read, typename Write>
void applyUserChange(ThreeCopyValue<std::uint32_t>& value, Read&& read, Write&& write, const char* name,
                     const char* unit)
{
    if (!value.hasUserChange())
        return;
    const std::uint32_t wanted = value.pending();
    if (write(wanted))
    {
        value.current() = wanted;
        return;
    }
    spdlog::info("Failed to set the {} to {} {}", name, wanted, unit);
    readValue(value, read);
    value.pending() = value.current();
}
} // namespace

void DriverSettings::startCycle()
{
    sampleRate.startCycle();
    bufferSize.startCycle();
}

void DriverSettings::readFromDriver(VarnelDevice& device)
{
    readValue(sampleRate, [&](std::uint32_t& rate) { return device.getSampleRate(rate) == kSampleRateOk; });
    readValue(bufferSize, [&](std::uint32_t& frames) { return device.getBufferSize(frames); });
}

void DriverSettings::applyUserChanges(VarnelDevice& device)
{
    applyUserChange(
        sampleRate, [&](std::uint32_t& rate) { return device.getSampleRate(rate) == kSampleRateOk; },
        [&](std::uint32_t rate) { return device.setSampleRate(rate) == kSampleRateOk; }, "sample rate", "Hz");
    applyUserChange(
        bufferSize, [&](std::uint32_t& frames) { return device.getBufferSize(frames); },
        [&](std::uint32_t frames) { return device.setBufferSize(frames); }, "buffer size", "frames");
}

void DriverSettings::finishCycle()
{
    sampleRate.finishCycle();
    bufferSize.finishCycle();
}

void DriverSettings::keepUnsentChanges()
{
    sampleRate.keepUnsentChanges();
    bufferSize.keepUnsentChanges();
}

void DriverSettings::dropPendingChanges()
{
    // Forgetting the user's changes is the end of a cycle: pending starts again from current.
    finishCycle();
}

} // namespace VRN
