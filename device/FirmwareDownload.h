#pragma once
// Following a running firmware download from the driver's status answers: the percentage to
// report and whether the driver has stopped making progress.

#include <chrono>
#include <cstdint>

namespace VRN
{

class DfuProgressMonitor
{
public:
    // The driver's status is polled at this interval.
    static constexpr std::chrono::milliseconds kPollInterval{200};
    // A download whose status does not change for this long counts as failed.
    static constexpr std::chrono::seconds kStallLimit{60};
    // The same limit in polls: time is counted in poll intervals, so it does not depend on
    // how long the driver takes to answer.
    static constexpr int kStallPolls = static_cast<int>(kStallLimit / kPollInterval);

    // done of total in percent, truncated and limited to 0..100; lastPercent when total is 0.
    static int percent(std::uint32_t done, std::uint32_t total, int lastPercent);

    // Takes one status answer and returns the percentage to report.
    int update(std::uint32_t state, std::uint32_t done, std::uint32_t total);

    // True when kStallPolls answers in a row repeated the one before them.
    bool stalled() const { return unchangedPolls >= kStallPolls; }

private:
    int lastPercent = 0;
    int unchangedPolls = 0;
    bool answered = false;
    std::uint32_t lastState = 0;
    std::uint32_t lastDone = 0;
    std::uint32_t lastTotal = 0;
};

} // namespace VRN
