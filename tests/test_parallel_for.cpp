// Loops spread over threads: every item once, whatever the thread count, and a failure reported.
#include "base/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

TEST(ParallelFor, EveryItemRunsOnceOnAnyNumberOfThreads)
{
    struct Case {
        int count, threads;
    };
    for (const Case c : {Case{0, 4}, Case{1, 4}, Case{7, 1}, Case{7, 3}, Case{1000, 2}, Case{5, 64}, Case{9, 0}}) {
        SCOPED_TRACE(testing::Message() << c.count << " items on " << c.threads << " threads");
        std::vector<std::atomic<int>> runs(static_cast<size_t>(c.count));
        ParallelFor(c.count, c.threads, [&](int i) { runs[static_cast<size_t>(i)].fetch_add(1); });
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << "item " << i;
    }
}

TEST(ParallelFor, OneThreadRunsInOrderOnTheCaller)
{
    std::vector<int> order;
    ParallelFor(5, 1, [&](int i) { order.push_back(i); });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ParallelFor, AFailingItemIsRethrownAfterTheOthersStop)
{
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        std::atomic<int> started{0};
        std::atomic<bool> failed{false};
        EXPECT_THROW(ParallelFor(200, threads,
                                 [&](int i) {
                                     started.fetch_add(1);
                                     if (i == 10) {
                                         failed = true;
                                         throw std::runtime_error("item 10");
                                     }
                                     // Later items wait for the failure, however the threads
                                     // are scheduled: each thread holds at most one of them.
                                     const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                                     while (i > 10 && !failed && std::chrono::steady_clock::now() < deadline)
                                         std::this_thread::yield();
                                 }),
                     std::runtime_error);
        // Items after the failure are no longer handed out; those under way finish.
        EXPECT_LE(started.load(), 10 + threads);
    }
}
