/*
 * Holds the state of one measurement run as the windows poll it. start clears every flag and marks
 * the start poll. skipPoll uses up the configured ignored polls. noteProgress records that this
 * run has shown a reading below 100. judge turns one reading into a verdict. Any verdict other
 * than waiting goes through end, which clears running.
 */
#include "ui/wizards/PelloMeasurementRun.h"

namespace varnel::component::pello
{
MeasurementRun::MeasurementRun(MillisecondClock clockToUse, DeviceRoot* page)
    : clock(std::move(clockToUse)), startPoll(page)
{
}

void MeasurementRun::start(const Rules& newRules)
{
    // Marked before the flags reset, so readings from this poll and earlier ones stay out of
    // noteProgress and judge.
    startPoll.startWordWritten();
    rules = newRules;
    running = true;
    started = false;
    sawAbove100 = false;
    skipped = 0;
    startedAt = clock();
}

MeasurementRun::Verdict MeasurementRun::end(Verdict verdict)
{
    running = false;
    return verdict;
}

bool MeasurementRun::skipPoll()
{
    // With skippedPolls 5, the first five calls after start return true and the sixth returns
    // false.
    if (!running || skipped >= rules.skippedPolls)
        return false;
    ++skipped;
    return true;
}

void MeasurementRun::noteProgress(double progress) noexcept
{
    if (running && progress < 100.0 && startPoll.readingsCount())
        started = true;
}

MeasurementRun::Verdict MeasurementRun::judge(double progress)
{
    if (!running)
        return Verdict::waiting;
    if (startPoll.readingsCount())
    {
        // Checked before noteProgress, so a 100 finishes the run only if an earlier reading below
        // 100 already set started.
        if (progress == 100.0 && started)
            return end(Verdict::finished);
        noteProgress(progress);
        if (progress > 100.0)
            sawAbove100 = true;
    }
    // A zero limit turns the deadline off.
    if (rules.timeLimitMs != 0 && clock() - startedAt >= rules.timeLimitMs)
        return end(sawAbove100 ? Verdict::invalidProgress : Verdict::timedOut);
    return Verdict::waiting;
}

juce::String measurementTimedOutText()
{
    return juce::translate("The measurement did not finish. Please check the connection and repeat measurement.");
}

juce::String invalidProgressText()
{
    return juce::translate("The device reported an invalid measurement progress. Please repeat measurement.");
}
} // namespace varnel::component::pello
