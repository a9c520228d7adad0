#pragma once
// How long a test waits for something the program must do before it calls that a fault.
//
// A test waits for what the program does, never for a number of milliseconds, and it never
// judges how long the program's work took: benchmarks and scripts measure that. A minute is far
// past any reaction of the program on a slow or busy machine (an instrumented build on one
// processor beside busy neighbours), so only a real fault, a reaction that never comes or a
// hang, reaches it. Plain C++, for the suites without the framework too.

#include <chrono>

namespace varnel::testing
{
inline constexpr int reactionDeadlineMs = 60000;
inline constexpr std::chrono::milliseconds reactionDeadline{reactionDeadlineMs};
} // namespace varnel::testing
