#pragma once
// Shared pieces of the discovery, hot-plug and firmware tests: a fixture that starts every
// test with an empty emulated USB bus, a capture of the device layer's log lines and a
// bounded wait for things that happen on other threads.

#include "platform/standin/StandinBus.h"
#include "support/ReactionDeadline.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace varnel::testing
{

// Collects formatted log lines ("level: text").
class DiscoveryLogCapture
{
public:
    DiscoveryLogCapture() : sink(std::make_shared<Sink>()), previous(spdlog::default_logger())
    {
        auto logger = std::make_shared<spdlog::logger>("capture", sink);
        logger->set_level(spdlog::level::trace);
        logger->set_pattern("%l: %v");
        spdlog::set_default_logger(logger);
    }
    ~DiscoveryLogCapture() { spdlog::set_default_logger(previous); }

    std::vector<std::string> lines() const
    {
        std::lock_guard lock(sink->linesMutex);
        return sink->captured;
    }
    bool contains(const std::string& line) const
    {
        for (const auto& l : lines())
            if (l == line)
                return true;
        return false;
    }

    bool containsPrefix(const std::string& prefix) const
    {
        for (const auto& l : lines())
            if (l.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

private:
    struct Sink final : spdlog::sinks::base_sink<std::mutex>
    {
        mutable std::mutex linesMutex;
        std::vector<std::string> captured;

        void sink_it_(const spdlog::details::log_msg& message) override
        {
            spdlog::memory_buf_t text;
            formatter_->format(message, text);
            std::string line(text.data(), text.size());
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            std::lock_guard lock(linesMutex);
            captured.push_back(std::move(line));
        }
        void flush_() override {}
    };

    std::shared_ptr<Sink> sink;
    std::shared_ptr<spdlog::logger> previous;
};

// Waits until the predicate holds; a generous bound only keeps a broken test from hanging.
template <typename Predicate>
bool eventually(Predicate predicate, std::chrono::milliseconds bound = reactionDeadline)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!predicate())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class EmulatedBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(varnel::standin::findBus(), nullptr) << "stand-in driver library not registered";
        bus().reset();
    }
    void TearDown() override
    {
        if (varnel::standin::findBus() != nullptr)
            bus().reset();
    }

    static varnel::standin::IStandinBus& bus() { return varnel::standin::bus(); }

    // Driver calls of one function, in call order.
    static std::vector<varnel::standin::CallRecord> callsOf(varnel::standin::Function function)
    {
        std::vector<varnel::standin::CallRecord> calls;
        for (auto& record : bus().callLog())
            if (record.function == function)
                calls.push_back(std::move(record));
        return calls;
    }
};

} // namespace varnel::testing
