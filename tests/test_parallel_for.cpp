// Loops spread over threads: every item once, whatever the thread count, and a failure reported.
#include "base/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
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
        EXPECT_THROW(ParallelFor(200, threads,
                                 [&](int i) {
                                     started.fetch_add(1);
                                     if (i == 10) throw std::runtime_error("item 10");
                                 }),
                     std::runtime_error);
        // Items after the failure are no longer handed out (a few may have been under way).
        EXPECT_LT(started.load(), 200);
    }
}
