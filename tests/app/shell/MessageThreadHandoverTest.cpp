/*
 * Checks that MessageThreadHandover passes a job from a worker thread to the message thread and
 * blocks the worker until the job has run. It also checks that closing or destroying the handover
 * releases a blocked worker without running its job. The test thread acts as the message thread: a
 * handed-over job runs only while pumpUntil or deliverQueuedMessages is handling queued messages
 * there. Workers report back through atomics, and each join comes before the checks so every write
 * is visible.
 */
#include "support/MessageLoop.h"
#include "support/ThreadState.h"
#include "app/shell/MessageThreadHandover.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace varnel
{
namespace
{
TEST(MessageThreadHandover, RunsTheJobOnTheMessageThreadAndWaitsForIt)
{
    MessageThreadHandover handover;
    std::atomic<bool> ranOnMessageThread{false};
    std::atomic<int> result{-1};
    std::thread worker([&] {
        // The sleep keeps the worker blocked for a while, so a runAndWait that returned before the
        // job finished would leave ranOnMessageThread false and result at 0.
        const bool ran = handover.runAndWait([&] {
            ranOnMessageThread = juce::MessageManager::existsAndIsCurrentThread();
            std::this_thread::sleep_for(std::chrono::milliseconds(30)); // a job that takes a while
        });
        // The job has finished when the worker goes on.
        result = ran && ranOnMessageThread ? 1 : 0;
    });
    // Pumping is what hands the queued job to this thread; without it the worker would never be
    // released and pumpUntil would fail.
    ASSERT_TRUE(testing::pumpUntil([&] { return result.load() != -1; }));
    worker.join();
    EXPECT_EQ(result.load(), 1);
}

TEST(MessageThreadHandover, JobsOfOneWorkerRunInOrder)
{
    MessageThreadHandover handover;
    std::vector<int> order;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // Each call waits for its own job, so the push_back calls never overlap and order needs no
        // lock.
        for (int i = 0; i < 5; ++i)
            handover.runAndWait([&order, i] { order.push_back(i); });
        done = true;
    });
    ASSERT_TRUE(testing::pumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(MessageThreadHandover, OnTheMessageThreadTheJobRunsAtOnce)
{
    MessageThreadHandover handover;
    bool ran = false;
    // On the message thread itself the job must run inline, because queuing it and waiting would
    // block the only thread that could run it.
    EXPECT_TRUE(handover.runAndWait([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(MessageThreadHandover, ClosingReleasesAWaitingWorkerAndDropsItsJob)
{
    MessageThreadHandover handover;
    std::atomic<bool> returned{false};
    std::atomic<bool> ran{false};
    std::atomic<int> workerId{0};
    bool result = true;
    std::thread worker([&] {
        workerId = testing::kernelThreadId();
        result = handover.runAndWait([&] { ran = true; });
        returned = true;
    });
    // No message is handled meanwhile: the job stays queued and the worker waits for it.
    EXPECT_TRUE(testing::waitUntilThreadBlocks(workerId));
    EXPECT_FALSE(returned.load());

    // Closing only after the worker was seen blocked tests the release of a worker already
    // waiting, not one that had yet to call runAndWait.
    handover.close();
    worker.join(); // would hang if closing did not release it
    EXPECT_FALSE(result);
    testing::deliverQueuedMessages(); // the queued job finds the handover closed
    EXPECT_FALSE(ran.load());
}

TEST(MessageThreadHandover, DestroyingItReleasesAWaitingWorker)
{
    auto handover = std::make_unique<MessageThreadHandover>();
    std::atomic<bool> ran{false};
    std::atomic<int> result{-1};
    std::atomic<int> workerId{0};
    // The raw pointer is captured up front because the owning unique_ptr is reset before the
    // worker returns.
    std::thread worker([&, raw = handover.get()] {
        workerId = testing::kernelThreadId();
        result = raw->runAndWait([&] { ran = true; }) ? 1 : 0;
    });
    EXPECT_TRUE(testing::waitUntilThreadBlocks(workerId));
    handover.reset(); // the worker is still inside runAndWait
    worker.join();
    EXPECT_EQ(result.load(), 0);
    testing::deliverQueuedMessages();
    EXPECT_FALSE(ran.load());
}

TEST(MessageThreadHandover, AfterClosingNothingIsHandedOver)
{
    MessageThreadHandover handover;
    handover.close();
    EXPECT_TRUE(handover.isClosed());
    bool ranHere = false;
    // Once closed, neither the inline path on the message thread nor the queued path from a worker
    // runs the job, and both return false.
    EXPECT_FALSE(handover.runAndWait([&] { ranHere = true; }));
    std::atomic<bool> ranThere{false};
    bool result = true;
    std::thread worker([&] { result = handover.runAndWait([&] { ranThere = true; }); });
    worker.join();
    testing::deliverQueuedMessages();
    EXPECT_FALSE(result);
    EXPECT_FALSE(ranHere);
    EXPECT_FALSE(ranThere.load());
}

TEST(MessageThreadHandover, AJobMayCloseItsOwnHandover)
{
    MessageThreadHandover handover;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        // Closing from inside the job must not deadlock against the worker's wait for that same
        // job; the test passes once the worker returns.
        handover.runAndWait([&] { handover.close(); });
        returned = true;
    });
    ASSERT_TRUE(testing::pumpUntil([&] { return returned.load(); }));
    worker.join();
}
} // namespace
} // namespace varnel
