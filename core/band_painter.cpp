/*
 * Paints sequences of bitmaps onto a premultiplied ARGB picture using one thread per horizontal
 * band. add appends a shared sequence to sequences_. Each thread's paint waits until its band's
 * next index is behind the number of sequences, draws the bitmaps whose targets reach its rows,
 * and then advances. A single mutex and condition variable guard sequences_, every band's next,
 * and closing_. add blocks while `waiting` sequences are still unpainted by the slowest band,
 * finish waits until all bands have caught up, and the destructor sets closing_ and joins the
 * threads. fits decides beforehand whether a canvas qualifies.
 */
#include "core/band_painter.h"

#include "imaging/smooth_draw.h"

#include <QPainter>
#include <algorithm>
#include <chrono>

void drawBandBitmap(QPainter& canvas, const BandBitmap& b)
{
    // Scaled bitmaps go through the smoothing path.
    if (!b.unscaled) {
        drawImageSmooth(canvas, b.target, b.image, QRectF(b.image.rect()));
        return;
    }
    // save/restore confine the disabled hints to this one bitmap.
    canvas.save();
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.drawImage(b.target, b.image, QRectF(b.image.rect()));
    canvas.restore();
}

bool BandPainter::fits(const QPainter& canvas)
{
    const QPaintDevice* device = canvas.device();
    // Band painters receive only the transform, so a clip or a device transform that differs from
    // the painter's transform could not be reproduced.
    if (!device || device->devType() != QInternal::Image || canvas.hasClipping()) return false;
    const auto* image = static_cast<const QImage*>(device);
    return image->format() == QImage::Format_ARGB32_Premultiplied && image->devicePixelRatio() == 1.0 &&
           canvas.deviceTransform() == canvas.transform();
}

BandPainter::BandPainter(QImage& device, const QTransform& deviceTransform, int threads, int waiting)
    : device_(device), transform_(deviceTransform), waiting_(size_t(std::max(1, waiting)))
{
    // The thread count is clamped to 1..height so no band is empty; a height of 10 with 3 threads
    // gives rows 0-3, 3-6 and 6-10.
    const int n = std::clamp(threads, 1, std::max(1, device.height()));
    for (int i = 0; i < n; ++i) bands_.push_back({device.height() * i / n, device.height() * (i + 1) / n, 0});
    pixels_ = device.bits();  // the painter on the canvas has made the picture its own already
    // Threads hold references into bands_, so they start only after every band has been pushed,
    // and bands_ is not resized afterwards.
    for (Band& band : bands_) threads_.emplace_back([this, &band] { paint(band); });
}

BandPainter::~BandPainter()
{
    {
        std::lock_guard lock(mutex_);
        // closing_ is set under the lock so a thread cannot miss it between checking and sleeping.
        closing_ = true;
    }
    changed_.notify_all();
    for (PaintingThread& t : threads_) t.join();
}

size_t BandPainter::slowest() const
{
    size_t least = sequences_.size();
    for (const Band& band : bands_) least = std::min(least, band.next);
    return least;
}

void BandPainter::add(std::shared_ptr<const std::vector<BandBitmap>> bitmaps)
{
    std::unique_lock lock(mutex_);
    // The difference counts sequences added but not finished by the slowest band. With waiting 2
    // and two unfinished, add blocks until a band completes one.
    changed_.wait(lock, [&] { return sequences_.size() - slowest() < waiting_; });
    // sequences_ never shrinks; released entries become null, so band indices stay valid.
    sequences_.push_back(std::move(bitmaps));
    lock.unlock();
    changed_.notify_all();
}

void BandPainter::finish()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return slowest() == sequences_.size(); });
}

void BandPainter::paint(Band& band)
{
    // A view of the band's rows of the picture: a painter of its own, drawing what the canvas would
    // draw there, shifted up by the band's top.
    QImage view(pixels_ + qsizetype(band.top) * device_.bytesPerLine(), device_.width(), band.bottom - band.top,
                device_.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&view);
    // Translating by -top puts canvas row `top` at row 0 of the view.
    painter.setTransform(transform_ * QTransform::fromTranslate(0, -band.top));
    // Smoothing reaches a pixel past a bitmap's edge.
    const QRectF rows(0, band.top - 2, device_.width(), band.bottom - band.top + 4);
    for (;;) {
        std::shared_ptr<const std::vector<BandBitmap>> bitmaps;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return band.next < sequences_.size() || closing_; });
            // When woken by closing_, a thread returns only after painting every sequence.
            if (band.next >= sequences_.size()) return;
            bitmaps = sequences_[band.next];
        }
        const auto start = std::chrono::steady_clock::now();
        for (const BandBitmap& b : *bitmaps)
            if (transform_.mapRect(b.target).intersects(rows)) drawBandBitmap(painter, b);
        paintedNs_ += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
        // This thread drops its reference before the entry can be cleared below.
        bitmaps.reset();
        {
            std::lock_guard lock(mutex_);
            const size_t done = band.next++;
            // The last band past a sequence lets its bitmaps go.
            if (slowest() > done) sequences_[done].reset();
        }
        // Wakes add (room freed), finish (progress), and threads waiting on closing_.
        changed_.notify_all();
    }
}
