// Painting a long, ordered sequence of bitmaps onto one picture on several threads: the picture is
// cut into horizontal bands, each painted by its own thread with its own painter, and every band
// paints, in the order given, the bitmaps that reach it. Each pixel thus sees the same drawings in
// the same order as when one painter draws them all, so the picture comes out the same.
#pragma once

#include "base/painting_thread.h"

#include <QImage>
#include <QRectF>
#include <QTransform>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class QPainter;

struct BandBitmap {
    QImage image;
    QRectF target;          // in the canvas's coordinates
    bool unscaled = false;  // the image holds the target's device pixels: copied over them as they are
};

// Draws the bitmap into its target: smoothly (drawImageSmooth), or pixel for pixel when unscaled.
void drawBandBitmap(QPainter& canvas, const BandBitmap& bitmap);

class BandPainter {
public:
    // Bands of `device` (ARGB32_Premultiplied, painted through `deviceTransform`) for `threads`
    // threads; `waiting` sequences added but not yet painted by every band at most.
    BandPainter(QImage& device, const QTransform& deviceTransform, int threads, int waiting);
    // Waits for every band to paint what it was given.
    ~BandPainter();
    BandPainter(const BandPainter&) = delete;
    BandPainter& operator=(const BandPainter&) = delete;

    // Whether a canvas can be painted in bands: a 32-bit premultiplied picture, no clip, and no
    // scaling of its own beyond the canvas transform (a device pixel ratio of 1).
    static bool fits(const QPainter& canvas);

    // Hands the next bitmaps over, in painting order; waits while too many are still unpainted.
    void add(std::shared_ptr<const std::vector<BandBitmap>> bitmaps);
    // Waits until every band has painted everything added.
    void finish();
    // Time spent painting, summed over the bands.
    double paintMs() const { return double(paintedNs_.load()) / 1e6; }

private:
    struct Band {
        int top = 0, bottom = 0;
        size_t next = 0;  // the sequence it paints next
    };
    void paint(Band& band);
    size_t slowest() const;

    QImage& device_;
    uchar* pixels_ = nullptr;
    std::atomic<long long> paintedNs_{0};
    const QTransform transform_;
    const size_t waiting_;
    std::vector<Band> bands_;
    std::vector<std::shared_ptr<const std::vector<BandBitmap>>> sequences_;
    bool closing_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<PaintingThread> threads_;
};
