/*
 * Steps a three-stage state forward on each tick after a start word is written, and readingsCount
 * reports the last stage. A new watch starts out waiting, as if a word had just been written.
 */
#include "ui/wizards/StartPollWatch.h"

namespace varnel::component
{
StartPollWatch::StartPollWatch(DeviceRoot* pageToWatch) : page(pageToWatch)
{
    if (page != nullptr)
        page->addTickListener(this);
}

StartPollWatch::~StartPollWatch()
{
    if (page != nullptr)
        page->removeTickListener(this);
}

void StartPollWatch::startWordWritten() noexcept
{
    stage = Stage::startWordWaits;
}

bool StartPollWatch::readingsCount() const noexcept
{
    return page == nullptr || stage == Stage::readingsCount;
}

void StartPollWatch::onTick()
{
    switch (stage)
    {
        case Stage::startWordWaits:
            // Written after this poll began (while the tree was pulled): the next poll sends it.
            if (!page->commandWaitsToBeSent())
                stage = Stage::startPoll;
            return;
        // Ticks come after the start poll's tick, so this poll's readings speak of the new run.
        case Stage::startPoll: stage = Stage::readingsCount; return;
        case Stage::readingsCount: return;
    }
}
} // namespace varnel::component
