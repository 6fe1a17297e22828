/*
 * Checks how work passes between threads: callbacks posted for one thread to drain, jobs run by a
 * pool's workers or by a waiting caller, and values passed through a multi-producer queue. Plain
 * ints and vectors are touched by one thread at a time, while state shared with running jobs is
 * atomic. Waits for a result poll until a condition holds, two of them under a ten-second deadline
 * so that lost work fails an expectation instead of hanging.
 */
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/ConcurrentQueue.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/WorkerPool.hpp"

using namespace Platform;

TEST(MainThreadQueueTest, RunsPostsFromOtherThreadsInOrderAndDefersReposts) {
    MainThreadQueue queue;
    std::vector<int> ran;
    std::thread poster([&queue, &ran] {
        for (int i = 0; i < 100; ++i) queue.Post([&ran, i] { ran.push_back(i); });
    });
    poster.join();
    // The outer callback posts the inner one while Drain is running. Drain counts the 100 numbers
    // plus the outer callback, 101, and leaves the inner one pending for the next call, so a
    // callback that reposts itself cannot keep one Drain going forever.
    queue.Post([&] { queue.Post([&ran] { ran.push_back(-1); }); });
    EXPECT_EQ(queue.Drain(), 101);
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[std::size_t(i)], i);
    EXPECT_EQ(queue.PendingCount(), 1u);
    queue.Drain();
    EXPECT_EQ(ran.back(), -1);
}

TEST(MainThreadQueueTest, ThrowingCallbackIsLoggedAndOthersRun) {
    TestLogSink sink;
    ScopedLogSink use(sink);
    MainThreadQueue queue;
    int ran = 0;
    queue.Post([] { throw std::runtime_error("posted failure"); });
    queue.Post([&ran] { ++ran; });
    queue.Drain();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(sink.Contains(LogLevel::Error, "posted failure"));
}

TEST(WorkerPoolTest, RunsJobsAndReturnsResultsThroughTheQueue) {
    MainThreadQueue queue;
    std::atomic<int> sum{0};
    int delivered = 0;
    {
        WorkerPool pool(2, "Meshing");
        EXPECT_EQ(pool.WorkerCount(), 2);
        for (int i = 1; i <= 50; ++i)
            pool.Submit([&, i](std::stop_token) {
                sum += i;
                // Posting is the job's last step, so 50 pending callbacks mean that all 50
                // additions are done. The counter needs no atomic because the callbacks run only
                // in the Drain below, on the test's thread.
                queue.Post([&delivered] { ++delivered; });
            });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (queue.PendingCount() < 50 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // 1 + 2 + ... + 50 = 50 * 51 / 2 = 1275, so a job lost or run twice would change the sum.
    EXPECT_EQ(sum.load(), 1275);
    queue.Drain();
    EXPECT_EQ(delivered, 50);
}

TEST(WorkerPoolTest, StopWakesIdleWorkersAtOnceAndDropsLaterJobs) {
    TestLogSink sink;
    ScopedLogSink use(sink);
    WorkerPool pool(2, "Pool");
    pool.Submit([](std::stop_token) { throw std::runtime_error("job broke"); });
    std::atomic<bool> sawStop{false};
    pool.Submit([&sawStop](std::stop_token token) {
        while (!token.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawStop = true;
    });
    // Gives a worker time to take the looping job, which can set sawStop only if it has started.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Not timed (the machine's load would decide): a worker left asleep would keep Stop from returning.
    pool.Stop();
    EXPECT_TRUE(sawStop.load());
    EXPECT_FALSE(pool.Submit([](std::stop_token) {}));
    EXPECT_TRUE(sink.Contains(LogLevel::Error, "Pool: job failed: job broke"));
}

// A user waiting for its results runs the jobs no worker has taken yet itself, oldest first.
TEST(WorkerPoolTest, RunOneRunsTheOldestWaitingJobOnTheCallingThread) {
    TestLogSink sink;
    ScopedLogSink use(sink);
    WorkerPool pool(1, "Pool");
    // The pool's only worker is held in a job until release is set, so the three jobs below stay
    // queued for RunOne. That job ignores its stop token, so release must be set before the pool
    // is destroyed.
    std::atomic<bool> busy{false}, release{false};
    pool.Submit([&](std::stop_token) {
        busy = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!busy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 3; ++i)
        pool.Submit([&, i](std::stop_token) {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
            // Job 1 throws after recording itself, so order still holds all three, and RunOne
            // returns true for a job that failed.
            if (i == 1) throw std::runtime_error("ran here and broke");
        });
    EXPECT_TRUE(pool.RunOne());
    EXPECT_TRUE(pool.RunOne());
    EXPECT_TRUE(pool.RunOne());
    EXPECT_FALSE(pool.RunOne());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (const auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(sink.Contains(LogLevel::Error, "Pool: job failed: ran here and broke"));
    release = true;
}

TEST(ConcurrentQueueTest, KeepsEachProducersOrderAndLosesNothing) {
    ConcurrentQueue<std::pair<int, int>> queue;
    std::vector<std::thread> producers;
    for (int p = 0; p < 3; ++p)
        producers.emplace_back([&queue, p] {
            for (int i = 0; i < 1000; ++i) queue.Enqueue({p, i});
        });
    // next[p] is the number due from producer p. Producers may interleave freely, but after {1, 0}
    // the next item from producer 1 must be {1, 1}.
    std::vector<int> next(3, 0);
    int received = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (received < 3000 && std::chrono::steady_clock::now() < deadline) {
        std::pair<int, int> item;
        if (!queue.TryDequeue(item)) continue;
        EXPECT_EQ(item.second, next[std::size_t(item.first)]);
        next[std::size_t(item.first)] = item.second + 1;
        ++received;
    }
    for (auto& t : producers) t.join();
    EXPECT_EQ(received, 3000);
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(queue.TryDequeue().has_value());
    queue.Enqueue({7, 7});
    EXPECT_EQ(queue.TryDequeue()->first, 7);
}
