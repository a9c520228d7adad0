#pragma once
// What the update path allows each transfer: sizes by what such files can
// be, and time limits. The program uses the defaults; tests shorten them.

#include "app/update/Transfer.h"

namespace varnel::update
{
struct UpdateLimits
{
    // A query answer: one small JSON object. The check waits for it on the
    // message thread, so its whole time is kept short.
    TransferLimits query{5000, 10000, 15000, 64 * 1024, 5};
    // The download answer: a short page with the file link.
    TransferLimits downloadAnswer{5000, 15000, 30000, 256 * 1024, 5};
    // A DFU firmware file of the interfaces: a few hundred kilobytes.
    TransferLimits firmware{5000, 30000, 5 * 60 * 1000, 8 * 1024 * 1024, 5};
    // The application installer.
    TransferLimits installer{5000, 30000, 60 * 60 * 1000, juce::int64{512} * 1024 * 1024, 5};
    // The deepest nesting a query answer may have (it is a flat object).
    int answerNesting = 8;
};

// The program's limits; tests replace them.
UpdateLimits& updateLimits();
} // namespace varnel::update
