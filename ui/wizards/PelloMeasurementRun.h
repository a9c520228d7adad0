#pragma once
// One run of a measurement the PELLO performs itself (auto-gain or denoise), as the measurement
// windows and the wizard's measurement pages follow it every 200 ms: the polls skipped while the
// device takes the start command, the first poll that may still read an earlier run's 100, the
// time limit after which a run that never reaches 100 is given up, and progress readings no
// device gives (above 100, going backwards).
//
// Every start resets all of it: nothing of an earlier or abandoned run counts for the next one.

#include "app/toolkit/MillisecondClock.h"

namespace varnel::component::pello
{
class MeasurementRun
{
public:
    static constexpr int pollIntervalMs = 200;
    // Ring plus this is how long a run may take before it is given up.
    static constexpr juce::uint32 graceMs = 10000;

    struct Rules
    {
        int skippedPolls = 0;         // polls ignored after the start (the device's reset takes them)
        bool staleFirstPoll = false;  // a first poll that reads 100 is the earlier run's, not this one's
        juce::uint32 timeLimitMs = 0; // from the start; 0: no limit
    };

    enum class Verdict
    {
        waiting,         // keep polling
        finished,        // progress is exactly 100: read the result
        staleFinish,     // the first poll read 100 (see Rules::staleFirstPoll)
        timedOut,        // the time limit passed without 100
        invalidProgress, // above 100, or below an earlier reading of this run
    };

    explicit MeasurementRun(MillisecondClock clock = systemMillisecondClock());

    void start(const Rules& rules);
    // True for the polls skipped after the start (counted here): such a poll reads nothing.
    bool skipPoll();
    // Judges one poll's progress reading; after a verdict other than waiting the run is over.
    Verdict judge(double progress);
    void stop() noexcept { running = false; }

    bool isRunning() const noexcept { return running; }
    int getSkippedPolls() const noexcept { return skipped; }
    const MillisecondClock& getClock() const noexcept { return clock; }

private:
    Verdict end(Verdict verdict);

    MillisecondClock clock;
    Rules rules;
    bool running = false;
    int skipped = 0;
    int judged = 0; // polls read after the skipped ones
    double lastProgress = 0.0;
    juce::uint32 startedAt = 0;
};

// The texts of the two faults every measurement window and page shows the same way.
juce::String measurementTimedOutText();
juce::String invalidProgressText();
} // namespace varnel::component::pello
