#pragma once
// The program's instance text and the rule that decides whether a start may
// run beside an instance that is already running.

#include <juce_core/juce_core.h>

namespace varnel
{
// Names the single-instance lock, and is the whole command line with which
// the program relaunches itself and starts a downloaded installer: such a
// start runs beside the instance that is still ending.
inline constexpr const char* instanceText = "7C3F0B2E-58D4-4A1B-9E6F-2D81A45C90B3";

// True when this process must quit because another instance holds the lock:
// the lock was not taken and the command line is not exactly the instance text
// (case-sensitive, nothing before or after it).
inline bool mustQuitAsSecondInstance(bool lockTaken, const juce::String& commandLine)
{
    return !lockTaken && commandLine != juce::String(instanceText);
}
} // namespace varnel
