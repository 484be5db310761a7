// Work items 0..count-1 produced on a few threads and taken by one consumer in index order.
// The consumer keeps the order of the results (the final render paints in tile order) while the
// producers run ahead by at most `lookahead` items, which bounds the memory of waiting results.
#pragma once

#include "base/painting_thread.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

template <typename Result>
class OrderedPipeline {
public:
    using Producer = std::function<Result(int)>;

    // workers 0 runs every item inside take(), on the consumer's thread. lookahead >= 1.
    OrderedPipeline(int count, int workers, int lookahead, Producer produce)
        : count_(count), lookahead_(lookahead < 1 ? 1 : lookahead), produce_(std::move(produce)),
          results_(static_cast<size_t>(lookahead_)), errors_(static_cast<size_t>(lookahead_))
    {
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
    }

    // Stops handing out items, lets running items finish and joins the threads.
    ~OrderedPipeline()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (PaintingThread& t : threads_) t.join();
    }

    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;

    // The result of item `index`, waiting for it; indexes are taken as 0, 1, 2, ... Rethrows what
    // the producer threw for that item.
    Result take(int index)
    {
        if (threads_.empty()) {
            nextToTake_ = index + 1;
            return produce_(index);
        }
        const size_t slot = static_cast<size_t>(index % lookahead_);
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return results_[slot].has_value() || errors_[slot]; });
        std::exception_ptr error = std::exchange(errors_[slot], nullptr);
        std::optional<Result> result = std::exchange(results_[slot], std::nullopt);
        nextToTake_ = index + 1;
        lock.unlock();
        changed_.notify_all();
        if (error) std::rethrow_exception(error);
        return std::move(*result);
    }

private:
    void work()
    {
        for (;;) {
            std::unique_lock lock(mutex_);
            // Item i reuses the slot of item i - lookahead, which the consumer has taken by then.
            changed_.wait(lock, [&] { return stopping_ || nextToClaim_ >= count_ || nextToClaim_ < nextToTake_ + lookahead_; });
            if (stopping_ || nextToClaim_ >= count_) return;
            const int index = nextToClaim_++;
            lock.unlock();

            std::optional<Result> result;
            std::exception_ptr error;
            try {
                result.emplace(produce_(index));
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            const size_t slot = static_cast<size_t>(index % lookahead_);
            results_[slot] = std::move(result);
            errors_[slot] = error;
            lock.unlock();
            changed_.notify_all();
        }
    }

    const int count_;
    const int lookahead_;
    Producer produce_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int nextToClaim_ = 0;
    int nextToTake_ = 0;
    bool stopping_ = false;
    std::vector<std::optional<Result>> results_;
    std::vector<std::exception_ptr> errors_;
    std::vector<PaintingThread> threads_;
};
