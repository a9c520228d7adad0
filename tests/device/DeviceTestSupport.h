#pragma once
// Helpers of the device and back-end tests: a fixture over the stand-in driver's emulated bus,
// filters of its call log, and a capture of the device layer's log lines.

#include "device/DeviceId.h"
#include "device/UsbIds.h"
#include "device/Exceptions.h"
#include "device/backend/ThesyconBackend.h"

#include "platform/standin/StandinBus.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varnel::testing
{

using varnel::standin::CallRecord;
using varnel::standin::Function;

// One audio-class memory request as it reached the driver.
struct MemoryRequest
{
    Function function;
    std::uint64_t entity;
    std::uint64_t requestCode;
    std::uint64_t controlSelector;
    std::uint64_t channel;
    std::uint64_t size;
    std::uint64_t timeoutMs;
    std::vector<std::uint8_t> data;

    std::uint16_t address() const { return static_cast<std::uint16_t>((controlSelector << 8) | channel); }
};

inline bool isMemoryRequest(const CallRecord& call)
{
    return call.function == Function::AudioControlRequestGet || call.function == Function::AudioControlRequestSet;
}

inline MemoryRequest toMemoryRequest(const CallRecord& call)
{
    // handle, entity, request, selector, channel, data, length, transferred, time-out
    return {call.function,   call.args.at(1), call.args.at(2), call.args.at(3),
            call.args.at(4), call.args.at(6), call.args.at(8), call.data};
}

// Runs f and returns the text of the Exception it throws ("" when it throws none).
template <typename Exception = VRN::Exceptions::USBBackendException>
std::string errorOf(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const Exception& e)
    {
        return e.what();
    }
    return "";
}

// Captures what the device layer writes to the default logger while it lives.
class LogCapture
{
public:
    LogCapture() : sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)), previous(spdlog::default_logger())
    {
        auto logger = std::make_shared<spdlog::logger>("capture", sink);
        logger->set_pattern("%l %v");
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous); }

    // Lines as "<level> <text>", e.g. "info Failed to set the sample rate to 44100 Hz".
    std::vector<std::string> lines() const { return sink->last_formatted(); }
    bool contains(const std::string& line) const
    {
        for (std::string text : lines())
        {
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            if (text == line)
                return true;
        }
        return false;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
    std::shared_ptr<spdlog::logger> previous;
};

// Every test starts and ends with an empty emulated bus and call log.
class StandinBusTest : public ::testing::Test
{
protected:
    varnel::standin::IStandinBus& bus = varnel::standin::bus();

    void SetUp() override { bus.reset(); }
    void TearDown() override { bus.reset(); }

    // Plugs a device and refreshes the driver's device list, as the device factory would.
    int plug(const varnel::standin::DeviceSpec& spec)
    {
        const int id = bus.plug(spec);
        refreshDriverList();
        return id;
    }

    void refreshDriverList()
    {
        VRN::VarnelDeviceThesyconWinBackend lister;
        lister.enumerateDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds));
    }

    // The id under which the driver lists the device (its full serial).
    VRN::VarnelDeviceID driverId(int deviceId)
    {
        const auto state = bus.device(deviceId);
        EXPECT_TRUE(state.has_value());
        return state ? VRN::VarnelDeviceID{state->vendorId, state->productId, state->serial} : VRN::VarnelDeviceID{};
    }

    std::vector<CallRecord> calls(Function function)
    {
        std::vector<CallRecord> result;
        for (const CallRecord& call : bus.callLog())
            if (call.function == function)
                result.push_back(call);
        return result;
    }

    std::vector<MemoryRequest> memoryRequests()
    {
        std::vector<MemoryRequest> result;
        for (const CallRecord& call : bus.callLog())
            if (isMemoryRequest(call))
                result.push_back(toMemoryRequest(call));
        return result;
    }

    std::vector<MemoryRequest> writes()
    {
        std::vector<MemoryRequest> result;
        for (const MemoryRequest& request : memoryRequests())
            if (request.function == Function::AudioControlRequestSet)
                result.push_back(request);
        return result;
    }

    // The addresses of the messages written, in order.
    std::vector<std::uint16_t> writtenAddresses()
    {
        std::vector<std::uint16_t> result;
        for (const MemoryRequest& request : writes())
            result.push_back(request.address());
        return result;
    }
};

} // namespace varnel::testing
