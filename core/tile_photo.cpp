#include "core/tile_photo.h"

#include "imaging/bitmap_ops.h"

#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace {

// Decoding at a reduced scale pays off once the photo is a third or more larger than the crop;
// closer to the crop's size the photo is decoded whole.
constexpr double kReduceBelowScale = 0.75;

}  // namespace

QImage loadTileBase(const QString& path, int W, int H, bool gray, bool reducedDecode)
{
    if (W <= 0 || H <= 0) return {};
    QImageReader reader(path);
    if (reducedDecode && reader.format() == "jpeg" && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const QSize full = reader.size();
        if (full.width() > 0 && full.height() > 0) {
            // The scale at which the centre cut of W:H becomes exactly W x H.
            const double s = std::max(double(W) / full.width(), double(H) / full.height());
            if (s <= kReduceBelowScale)
                reader.setScaledSize(QSize(std::max(W, int(std::ceil(full.width() * s))),
                                           std::max(H, int(std::ceil(full.height() * s)))));
        }
    }
    QImage photo;
    if (!reader.read(&photo)) return {};
    QImage base;
    CropToFill(photo, base, W, H);
    if (gray) MakeGrayscale(base);
    if (!base.isNull() && base.format() != QImage::Format_ARGB32) base.convertTo(QImage::Format_ARGB32);
    return base;
}
