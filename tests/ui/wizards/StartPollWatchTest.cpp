// Which poll sent a measurement's start word, on a page whose polls and pending command the test
// plays: the start poll's readings and those before it do not count, the next poll's do; a word
// written while a poll is under way waits for the poll after; a page-less watch counts all.
#include "ui/wizards/StartPollWatch.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
using component::StartPollWatch;

class PlayedPage final : public component::DeviceRoot
{
public:
    tree::ParameterTree& getParameterTree() override { return parameterTree; }
    bool commandWaitsToBeSent() const override { return commandWaits; }

    // A poll that reached the tree: it sent what waited when it began.
    void poll()
    {
        commandWaits = false;
        notifyTickListeners();
    }

    bool commandWaits = false;

private:
    tree::ParameterTree parameterTree;
};

TEST(StartPollWatchTest, OnlyThePollsAfterTheOneThatSentTheStartWordCount)
{
    PlayedPage page;
    StartPollWatch watch(&page);
    EXPECT_FALSE(watch.readingsCount()) << "no start yet";

    page.commandWaits = true; // the start word, for the next poll
    watch.startWordWritten();
    EXPECT_FALSE(watch.readingsCount());
    page.poll(); // read the device, then sent the word
    EXPECT_FALSE(watch.readingsCount()) << "the start poll read the device as it was";
    page.poll();
    EXPECT_TRUE(watch.readingsCount());
    page.poll();
    EXPECT_TRUE(watch.readingsCount());

    // A new start: nothing read so far counts for it.
    page.commandWaits = true;
    watch.startWordWritten();
    EXPECT_FALSE(watch.readingsCount());
    page.poll();
    EXPECT_FALSE(watch.readingsCount());
    page.poll();
    EXPECT_TRUE(watch.readingsCount());
}

TEST(StartPollWatchTest, AWordWrittenWhileAPollIsUnderWayWaitsForThePollAfter)
{
    PlayedPage page;
    StartPollWatch watch(&page);
    // The word is written after the poll's synchronisation (while its readings reach the tree):
    // the listeners of that poll find it still waiting.
    page.commandWaits = true;
    watch.startWordWritten();
    page.notifyTickListeners();
    EXPECT_FALSE(watch.readingsCount());
    page.poll(); // this one sent it
    EXPECT_FALSE(watch.readingsCount());
    page.poll();
    EXPECT_TRUE(watch.readingsCount());
}

TEST(StartPollWatchTest, AWordSentBetweenTicksCostsOnePollOfWaitingAtMost)
{
    PlayedPage page;
    StartPollWatch watch(&page);
    page.commandWaits = true;
    watch.startWordWritten();
    page.commandWaits = false; // the page's resume sent it, without a tick
    page.poll();
    EXPECT_FALSE(watch.readingsCount()) << "taken for the start poll: one poll more of waiting";
    page.poll();
    EXPECT_TRUE(watch.readingsCount());
}

TEST(StartPollWatchTest, ListensToThePageForItsLifeAndWithoutAPageCountsEverything)
{
    PlayedPage page;
    {
        StartPollWatch watch(&page);
        ASSERT_EQ(page.getTickListeners().size(), 1u);
    }
    EXPECT_TRUE(page.getTickListeners().empty());

    StartPollWatch alone(nullptr);
    alone.startWordWritten();
    EXPECT_TRUE(alone.readingsCount());
}
} // namespace
} // namespace varnel::testing
