#pragma once
// The framework's message manager for the targets that use the JUCE layers (settings files,
// timers, value listeners), made once for the whole process on the calling thread.

namespace varnel::fuzz
{

void initialiseJuce();

} // namespace varnel::fuzz
