#pragma once
// Paints the windows whose display sends no vertical blanks.
//
// On Windows the framework does not pass what a component repaints to the system at once: it
// collects the areas and invalidates them at the next vertical blank of the window's display,
// which a thread per display waits for (IDXGIOutput::WaitForVBlank). Where that wait fails
// (Wine does not implement it; a display without a proper driver may fail it too), no blank
// ever comes: a window is painted when it is shown or uncovered and never again, so its meters
// stand still and a clicked button looks untouched while the program runs on behind it.
//
// This timer listens for the blanks of every window. A window that has had none for a while
// gets its collected areas painted by the timer, at about a display's pace; a window whose
// blanks come is left to them.

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

namespace varnel
{
class PaintWithoutVBlank final : private juce::Timer
{
public:
    // Without a blank for this long a window counts as having none (displays blank at 24 Hz
    // or more).
    static constexpr juce::uint32 silenceMs = 100;

    PaintWithoutVBlank(); // starts at once
    ~PaintWithoutVBlank() override;
    PaintWithoutVBlank(const PaintWithoutVBlank&) = delete;
    PaintWithoutVBlank& operator=(const PaintWithoutVBlank&) = delete;

private:
    struct Watch;

    void timerCallback() override;

    // One per window, by the unique id of its peer (an address may be reused by a later peer).
    std::map<juce::uint32, std::unique_ptr<Watch>> watches;
};
} // namespace varnel
