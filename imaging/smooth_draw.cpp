/*
 * Draws part of an image into a target rectangle. When the device-space shrink is above
 * kMaxBilinearShrink, it first reduces the covered part of the image with Qt's smooth scaling and
 * then draws that copy; otherwise it draws directly. The painter state is saved and restored
 * around the hints.
 */
#include "imaging/smooth_draw.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kMaxBilinearShrink = 2.0;

}  // namespace

void drawImageSmooth(QPainter& canvas, const QRectF& target, const QImage& src, const QRectF& source)
{
    canvas.save();
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    canvas.setRenderHint(QPainter::Antialiasing, true);

    // The shrink is measured on the device, so a scaling canvas transform counts. A target of zero
    // size gives shrink 0 and takes the direct path.
    const QRectF onDevice = canvas.transform().mapRect(target);
    const double shrinkX = onDevice.width() > 0 ? source.width() / onDevice.width() : 0.0;
    const double shrinkY = onDevice.height() > 0 ? source.height() / onDevice.height() : 0.0;
    const QRect covered = source.toAlignedRect().intersected(src.rect());
    if ((shrinkX > kMaxBilinearShrink || shrinkY > kMaxBilinearShrink) && std::isfinite(shrinkX) &&
        std::isfinite(shrinkY) && !covered.isEmpty()) {
        // Example: a covered area 4000 pixels wide, drawn 500 device pixels wide, gives shrinkX 8
        // and a reduced copy 500 pixels wide.
        const int reducedW = std::max(1, static_cast<int>(std::ceil(covered.width() / std::max(shrinkX, 1.0))));
        const int reducedH = std::max(1, static_cast<int>(std::ceil(covered.height() / std::max(shrinkY, 1.0))));
        const QImage reduced =
            src.copy(covered).scaled(reducedW, reducedH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double kx = static_cast<double>(reducedW) / covered.width();
        const double ky = static_cast<double>(reducedH) / covered.height();
        // The source rectangle is restated in the reduced copy's pixels, keeping its fractional
        // offset from the aligned covered area.
        const QRectF reducedSource((source.x() - covered.x()) * kx, (source.y() - covered.y()) * ky,
                                   source.width() * kx, source.height() * ky);
        canvas.drawImage(target, reduced, reducedSource);
    } else {
        canvas.drawImage(target, src, source);
    }
    canvas.restore();
}
