#include "JuceRuntime.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::fuzz
{

void initialiseJuce()
{
    // Never shut down: the framework's shutdown at exit would run after some of its own
    // function-local statics are gone. The pointer keeps it reachable (no leak report); being
    // volatile, the optimiser cannot drop it as unused.
    [[maybe_unused]] static juce::ScopedJuceInitialiser_GUI* volatile juce = new juce::ScopedJuceInitialiser_GUI();
}

} // namespace varnel::fuzz
