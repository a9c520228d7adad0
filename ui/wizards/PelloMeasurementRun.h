#pragma once
// One run of a measurement the PELLO performs itself (auto-gain or denoise), as the measurement
// windows and the wizard's measurement pages follow it every 200 ms: the polls skipped while the
// device takes the start command, the wait until the device shows that this run has begun, and
// the deadline after which a run that never reaches a valid 100 is given up.
//
// Readings up to the page's poll that sent the start word are the device's before the start
// (StartPollWatch): an earlier run's progress, an abandoned run's 100. They say nothing of this
// run. After that poll the device still keeps the earlier run's progress of 100 and its result
// until it takes the start, which may take longer than any fixed wait (a device slow to reset).
// So a 100 counts only after a reading below 100 has shown this run under way; the readings of
// the skipped polls and every change of the progress between polls count for that. Readings a
// device should not give (above 100, lower than an earlier one) are waited out: only the
// deadline ends a run.
//
// Every start resets all of it: nothing of an earlier or abandoned run counts for the next one.

#include "app/toolkit/MillisecondClock.h"
#include "ui/wizards/StartPollWatch.h"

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
        juce::uint32 timeLimitMs = 0; // from the start; 0: no limit
    };

    enum class Verdict
    {
        waiting,         // keep polling
        finished,        // this run's progress is exactly 100: read the result
        timedOut,        // the deadline passed without this run's 100
        invalidProgress, // the deadline passed, and the device read above 100 on the way
    };

    // page: the page whose polls bring the readings; null (no polls to tell apart): every
    // reading is this run's.
    explicit MeasurementRun(MillisecondClock clock = systemMillisecondClock(), DeviceRoot* page = nullptr);

    // The run's start word (its action parameter) has just been written for the page to send.
    void start(const Rules& rules);
    // True for the polls skipped after the start (counted here): such a poll judges nothing.
    bool skipPoll();
    // A progress reading between polls (a skipped poll's, or the tree's as it changes): below
    // 100, and read after the poll that sent the start word, it shows this run under way.
    void noteProgress(double progress) noexcept;
    // Judges one poll's progress reading; after a verdict other than waiting the run is over.
    // A reading from the poll that sent the start word or before only lets the deadline pass.
    Verdict judge(double progress);
    void stop() noexcept { running = false; }

    bool isRunning() const noexcept { return running; }
    // The device has shown this run under way (a reading below 100 since the start).
    bool hasStarted() const noexcept { return started; }
    int getSkippedPolls() const noexcept { return skipped; }
    const MillisecondClock& getClock() const noexcept { return clock; }

private:
    Verdict end(Verdict verdict);

    MillisecondClock clock;
    StartPollWatch startPoll;
    Rules rules;
    bool running = false;
    bool started = false;
    bool sawAbove100 = false;
    int skipped = 0;
    juce::uint32 startedAt = 0;
};

// The texts of the two faults every measurement window and page shows the same way.
juce::String measurementTimedOutText();
juce::String invalidProgressText();
} // namespace varnel::component::pello
