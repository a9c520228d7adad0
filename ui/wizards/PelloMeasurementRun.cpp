#include "ui/wizards/PelloMeasurementRun.h"

namespace varnel::component::pello
{
MeasurementRun::MeasurementRun(MillisecondClock clockToUse) : clock(std::move(clockToUse)) {}

void MeasurementRun::start(const Rules& newRules)
{
    rules = newRules;
    running = true;
    skipped = 0;
    judged = 0;
    lastProgress = 0.0;
    startedAt = clock();
}

MeasurementRun::Verdict MeasurementRun::end(Verdict verdict)
{
    running = false;
    return verdict;
}

bool MeasurementRun::skipPoll()
{
    if (!running || skipped >= rules.skippedPolls)
        return false;
    ++skipped;
    return true;
}

MeasurementRun::Verdict MeasurementRun::judge(double progress)
{
    if (!running)
        return Verdict::waiting;
    const bool first = judged == 0;
    // The first reading may still be the earlier run's (the device resets it when the start
    // command arrives): only later ones must not go backwards.
    const bool backwards = judged >= 2 && progress < lastProgress;
    ++judged;
    if (first && rules.staleFirstPoll && progress == 100.0)
        return end(Verdict::staleFinish);
    if (progress > 100.0 || backwards)
        return end(Verdict::invalidProgress);
    lastProgress = progress;
    if (progress == 100.0)
        return end(Verdict::finished);
    if (rules.timeLimitMs != 0 && clock() - startedAt >= rules.timeLimitMs)
        return end(Verdict::timedOut);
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
