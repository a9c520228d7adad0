#pragma once
// Keeps a window's X11 events flowing.
//
// The framework reads the display's events when its connection has data to read. Any call
// that waits for an answer from the display (the mouse buttons' state, a window property, the
// end of a paint) reads every event sent before that answer into Xlib's queue on the way,
// where the framework does not look until more data arrives. A window that is left alone by
// then never hears of them: a size or place the window manager gave stays unknown (and the
// framework may later ask for the old one back), an exposed area stays unpainted.
//
// Asked after such a call of the owner's own and now and then (the owner's own timer: no wake-up
// of its own), it looks at that queue; when events wait in it, it sends the window a message of
// its own, which the display hands straight back: the connection has data again, and the
// framework takes every waiting event in order (the message itself it ignores). Other systems
// deliver their events without this; there it does nothing.

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel
{
class QueuedEventWake final
{
public:
    // The window gets the messages; it outlives this object.
    explicit QueuedEventWake(juce::Component& window);
    QueuedEventWake(const QueuedEventWake&) = delete;
    QueuedEventWake& operator=(const QueuedEventWake&) = delete;

    // Wakes the framework's reading of the display when events wait unread in the queue. Only
    // counts what is queued: no round trip, nothing read. Message thread.
    void wakeIfEventsWait();

private:
    juce::Component& window;
    unsigned long wakeType = 0; // the message's type, an X atom
};
} // namespace varnel
