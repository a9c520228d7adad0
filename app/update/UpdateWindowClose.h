#pragma once
// How an update window goes when its own page dismisses it (a button's click, a tick of the
// page's timer): never inside that handler, which still runs on the window's members.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace varnel::update
{
// Hides the window at once and deletes it with the message loop's next round, after the handler
// that runs now has returned; `afterwards` (when given) then runs, also when something else
// deleted the window meanwhile.
void closeUpdateWindowSoon(juce::Component& window, std::function<void()> afterwards = {});
} // namespace varnel::update
