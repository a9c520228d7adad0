#include "device/DriverSettings.h"

#include "device/VarnelDevice.h"

#include <spdlog/spdlog.h>

namespace VRN
{

namespace
{
constexpr int kSampleRateOk = 4;
} // namespace

void DriverSettings::startCycle()
{
    sampleRate.startCycle();
    bufferSize.startCycle();
}

void DriverSettings::readFromDriver(VarnelDevice& device)
{
    std::uint32_t rate = 0;
    if (device.getSampleRate(rate) == kSampleRateOk)
        sampleRate.current() = rate;
    std::uint32_t frames = 0;
    if (device.getBufferSize(frames))
        bufferSize.current() = frames;
}

void DriverSettings::applyUserChanges(VarnelDevice& device)
{
    if (sampleRate.hasUserChange())
    {
        const std::uint32_t wanted = sampleRate.pending();
        if (device.setSampleRate(wanted) == kSampleRateOk)
        {
            sampleRate.current() = wanted;
        }
        else
        {
            spdlog::info("Failed to set the sample rate to {} Hz", wanted);
            std::uint32_t actual = 0;
            if (device.getSampleRate(actual) == kSampleRateOk)
                sampleRate.current() = actual;
            sampleRate.pending() = sampleRate.current();
        }
    }
    if (bufferSize.hasUserChange())
    {
        const std::uint32_t wanted = bufferSize.pending();
        if (device.setBufferSize(wanted))
        {
            bufferSize.current() = wanted;
        }
        else
        {
            spdlog::info("Failed to set the buffer size to {} frames", wanted);
            std::uint32_t actual = 0;
            if (device.getBufferSize(actual))
                bufferSize.current() = actual;
            bufferSize.pending() = bufferSize.current();
        }
    }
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
    sampleRate.finishCycle();
    bufferSize.finishCycle();
}

} // namespace VRN
