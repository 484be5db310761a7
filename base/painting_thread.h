// A thread for work that paints with QPainter, or runs beside work that does.
//
// Qt's raster painter spreads a fill of many spans (a turned, antialiased bitmap of some 60 rows
// is enough) over Qt's global thread pool and waits for the parts, unless the painting thread is
// one of that pool's own. The render already gives every processor its own cells, so from plain
// threads that handing over and waiting cost about ten times the painting of a small tile.
// A PaintingThread runs on a thread of that pool, so Qt paints inline there, and it does not count
// against the pool's size: a fill Qt spreads from any other thread still finds a free pool thread.
//
// Spread or inline, Qt's bilinear fills differ in the last bit of a few pixels (about one in ten
// thousand), so a picture is the same on any number of threads only if all of it is painted
// inline: every drawing of the mosaic's tiles goes through a PaintingThread or RunPainting.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class PaintingThread {
public:
    // Starts `work` at once on a thread of its own. An exception it throws is kept for join().
    explicit PaintingThread(std::function<void()> work);
    PaintingThread(PaintingThread&&) noexcept;
    PaintingThread& operator=(PaintingThread&&) = delete;
    PaintingThread(const PaintingThread&) = delete;
    PaintingThread& operator=(const PaintingThread&) = delete;
    // Joins a thread nobody joined; drops what it threw.
    ~PaintingThread();

    // Waits for the work to end and rethrows what it threw.
    void join();

private:
    struct State;
    // Waits for the work to end; what it threw.
    std::exception_ptr wait();
    std::shared_ptr<State> state_;
};

// Whether the calling thread is one where Qt paints inline (a thread of Qt's global pool).
bool PaintsInline();

// Runs `work` where Qt paints inline: at once when the caller's thread is such a thread, otherwise
// on a PaintingThread while the caller waits. Returns what `work` returns; rethrows what it throws.
template <typename Work>
auto RunPainting(Work&& work) -> std::invoke_result_t<Work&>
{
    using Result = std::invoke_result_t<Work&>;
    if (PaintsInline()) return work();
    if constexpr (std::is_void_v<Result>) {
        PaintingThread([&work] { work(); }).join();
    } else {
        std::optional<Result> result;
        PaintingThread([&work, &result] { result.emplace(work()); }).join();
        return std::move(*result);
    }
}
