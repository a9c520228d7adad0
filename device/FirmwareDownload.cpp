/*
 * Turns each driver status answer into a percentage and counts consecutive answers identical to
 * the one before, the count that stalled() checks.
 */
#include "device/FirmwareDownload.h"

#include <algorithm>

namespace VRN
{

int DfuProgressMonitor::percent(std::uint32_t done, std::uint32_t total, int lastPercent)
{
    if (total == 0)
        return lastPercent;
    // 150 of 600 gives 25.0, returned as 25; done above total is held at 100.
    const double share = static_cast<double>(done) * 100.0 / static_cast<double>(total);
    return static_cast<int>(std::clamp(share, 0.0, 100.0));
}

int DfuProgressMonitor::update(std::uint32_t state, std::uint32_t done, std::uint32_t total)
{
    const bool unchanged = answered && state == lastState && done == lastDone && total == lastTotal;
    unchangedPolls = unchanged ? unchangedPolls + 1 : 0;
    answered = true;
    lastState = state;
    lastDone = done;
    lastTotal = total;
    lastPercent = percent(done, total, lastPercent);
    return lastPercent;
}

} // namespace VRN
