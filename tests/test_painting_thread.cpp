// Threads that paint inline: they start however busy Qt's pool is, keep a painter from spreading its
// fills, report failures at join, and never take the pool threads a painter elsewhere needs.
#include "base/painting_thread.h"

#include <QImage>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Waits until `ready` holds or a few seconds passed (a broken pool must fail the test, not hang it).
template <typename Ready>
bool waitUntil(Ready ready)
{
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A drawing Qt spreads over its pool from a plain thread: a large turned, antialiased bitmap.
QImage turnedDrawing()
{
    QImage source(300, 300, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::darkCyan);
    QImage canvas(500, 500, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(250, 250);
    painter.rotate(33);
    painter.drawImage(QRectF(-150, -150, 300, 300), source);
    return canvas;
}

}  // namespace

TEST(PaintingThread, ManyStartTogetherWhateverThePoolsSize)
{
    const int n = QThreadPool::globalInstance()->maxThreadCount() + 3;
    std::atomic<int> arrived{0};
    std::atomic<int> sawEveryone{0};
    std::vector<PaintingThread> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back([&] {
            arrived.fetch_add(1);
            // Only threads running at the same time can all get past this.
            if (waitUntil([&] { return arrived.load() == n; })) sawEveryone.fetch_add(1);
        });
    for (PaintingThread& t : threads) t.join();
    EXPECT_EQ(sawEveryone.load(), n);
}

TEST(PaintingThread, PaintsInlineAndHandsFailuresToJoin)
{
    EXPECT_FALSE(PaintsInline()) << "the test's own thread is a plain thread";
    bool inlineThere = false;
    PaintingThread([&] { inlineThere = PaintsInline(); }).join();
    EXPECT_TRUE(inlineThere);

    PaintingThread failing([] { throw std::runtime_error("tile 7 cannot be drawn"); });
    EXPECT_THROW(failing.join(), std::runtime_error);
    PaintingThread unjoined([] { throw std::runtime_error("dropped"); });  // the destructor waits, quietly
}

TEST(PaintingThread, RunPaintingMovesOnlyWhenItMust)
{
    const QThread* caller = QThread::currentThread();
    const QThread* ranOn = RunPainting([] { return QThread::currentThread(); });
    EXPECT_NE(ranOn, caller);
    EXPECT_THROW(RunPainting([] { throw std::invalid_argument("bad cell"); }), std::invalid_argument);

    const QThread* outer = nullptr;
    const QThread* inner = nullptr;
    PaintingThread([&] {
        outer = QThread::currentThread();
        inner = RunPainting([] { return QThread::currentThread(); });
    }).join();
    EXPECT_EQ(inner, outer) << "already where Qt paints inline";
}

// Painting threads waiting on a plain thread's drawing, which Qt spreads over its pool: if they
// held the pool's threads, the drawing and they would wait for each other for ever.
TEST(PaintingThread, LeavesThePoolToPaintersElsewhere)
{
    const int n = QThreadPool::globalInstance()->maxThreadCount() + 1;
    std::atomic<int> started{0};
    std::atomic<bool> drawn{false};
    std::atomic<int> sawTheDrawing{0};
    std::vector<PaintingThread> waiting;
    for (int i = 0; i < n; ++i)
        waiting.emplace_back([&] {
            started.fetch_add(1);
            if (waitUntil([&] { return drawn.load(); })) sawTheDrawing.fetch_add(1);
        });
    ASSERT_TRUE(waitUntil([&] { return started.load() == n; }));
    const QImage drawing = turnedDrawing();
    drawn = true;
    for (PaintingThread& t : waiting) t.join();
    EXPECT_EQ(sawTheDrawing.load(), n);
    EXPECT_EQ(drawing.pixelColor(250, 250), QColor(Qt::darkCyan));

    // The same drawing made where Qt paints inline comes out the same in the middle.
    EXPECT_EQ(RunPainting(turnedDrawing).pixelColor(250, 250), QColor(Qt::darkCyan));
}
