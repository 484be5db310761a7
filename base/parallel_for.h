// Independent work items 0..count-1 spread over a few threads, for loops whose items write only
// their own results (cell colours, picture rows): the result is the same on any number of threads.
#pragma once

#include "base/painting_thread.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// The threads a loop uses by default: one per processor.
inline int ProcessorCount()
{
    return std::max(1, int(std::thread::hardware_concurrency()));
}

// Calls work(i) once for every i in [0, count), on `threads` threads counting the caller's (1 runs
// everything on the caller's thread). Items are handed out one at a time, so uneven items even
// out. Rethrows the first exception a call threw, after every thread has stopped.
template <typename Work>
void ParallelFor(int count, int threads, const Work& work)
{
    threads = std::clamp(threads, 1, std::max(1, count));
    if (threads == 1) {
        for (int i = 0; i < count; ++i) work(i);
        return;
    }
    std::atomic<int> next{0};
    std::exception_ptr error;
    std::mutex errorLock;
    const auto run = [&] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                work(i);
            } catch (...) {
                std::lock_guard lock(errorLock);
                if (!error) error = std::current_exception();
                next.store(count);
            }
        }
    };
    std::vector<PaintingThread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(run);
    run();
    for (PaintingThread& h : helpers) h.join();
    if (error) std::rethrow_exception(error);
}
