/*
 * Runs work on a reserved thread of Qt's global pool. The task and the object share a State: the
 * task stores its exception and sets done under the mutex, then notifies; join and the destructor
 * block on that flag.
 */
#include "base/painting_thread.h"

#include <QThread>
#include <QThreadPool>
#include <condition_variable>
#include <mutex>

struct PaintingThread::State {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr error;
};

PaintingThread::PaintingThread(std::function<void()> work) : state_(std::make_shared<State>())
{
    QThreadPool* pool = QThreadPool::globalInstance();
    // A reserved thread starts however busy the pool is; releasing it again for the time the work
    // runs leaves the pool's own count of free threads as it was.
    pool->reserveThread();
    pool->startOnReservedThread([state = state_, work = std::move(work), pool] {
        pool->releaseThread();
        std::exception_ptr error;
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        // Pairs with the release before the work, so the pool's count is even again before the
        // task returns.
        pool->reserveThread();
        {
            std::lock_guard lock(state->mutex);
            state->error = error;
            state->done = true;
        }
        state->ended.notify_all();
    });
}

PaintingThread::PaintingThread(PaintingThread&&) noexcept = default;

PaintingThread::~PaintingThread()
{
    // A moved-from or joined object holds no state and waits for nothing.
    if (state_) wait();
}

std::exception_ptr PaintingThread::wait()
{
    std::unique_lock lock(state_->mutex);
    state_->ended.wait(lock, [&] { return state_->done; });
    return std::exchange(state_->error, nullptr);
}

void PaintingThread::join()
{
    if (!state_) return;
    const std::exception_ptr error = wait();
    // Cleared before rethrowing, so the destructor does not wait a second time.
    state_.reset();
    if (error) std::rethrow_exception(error);
}

bool PaintsInline()
{
    return QThreadPool::globalInstance()->contains(QThread::currentThread());
}
