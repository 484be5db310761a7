/*
 * Draws random cap-like photos in memory and fills a tile library with their signatures.
 * fillGeneratedCapLibrary takes every photo from one generator seeded once, so the same seed,
 * count and side always give the same photos and signatures. Each tile gets 13 signatures: the
 * photo's own, then 12 taken from copies turned in 30 degree steps.
 */
#include "generated_caps.h"

#include "imaging/bitmap_ops.h"
#include "imaging/color_signature.h"
#include "tilelib/tile_library.h"

#include <QColor>
#include <QPainter>
#include <cstring>

namespace {

QColor randomColour(std::mt19937& gen, int minValue = 0)
{
    // Hue covers the whole wheel and saturation the full range, while value never drops below
    // minValue. The face passes 30, so its value is at least 30.
    std::uniform_int_distribution<int> hue(0, 359), sat(0, 255), val(minValue, 255);
    return QColor::fromHsv(hue(gen), sat(gen), val(gen));
}

TimgColorInfo signatureOf(const QImage& photo)
{
    TimgColorInfo info;
    // The struct is zeroed before the read, so every byte of the returned signature has a defined
    // value.
    std::memset(&info, 0, sizeof info);
    ReadImgColorInfo(photo, TRectF{0, 0, float(photo.width()), float(photo.height())}, info);
    return info;
}

}  // namespace

QImage generatedCapPhoto(int side, std::mt19937& gen)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    QImage photo(side, side, QImage::Format_ARGB32);
    // The background is pale. Saturation is 0..39 and value 200..254, because unit is below 1: for
    // example, 200 + int(0.999 * 55) is 254.
    photo.fill(QColor::fromHsv(int(unit(gen) * 360), int(unit(gen) * 40), 200 + int(unit(gen) * 55)));
    QPainter p(&photo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centre(side / 2.0, side / 2.0);
    // The radius is 40% to 48% of the side, so even the rim's 96% diameter stays inside the
    // square.
    const double radius = side * (0.40 + 0.08 * unit(gen));
    const QColor face = randomColour(gen, 30);
    // The rim is the face made lighter by a factor of 110..149 percent.
    p.setBrush(face.lighter(110 + int(unit(gen) * 40)));
    p.drawEllipse(centre, radius, radius);
    p.setBrush(face);
    // The face is drawn at 86% of the radius, which leaves the lighter rim showing as a ring.
    p.drawEllipse(centre, radius * 0.86, radius * 0.86);
    // Printed marks: a band, a dot and a ring in other colours, placed at random.
    p.setBrush(randomColour(gen));
    // The band is 1.4 radii wide and centred across the face. Its top sits 0.1 to 0.4 radius above
    // the centre, and its height is 0.15 to 0.45 radius.
    p.drawRect(QRectF(centre.x() - radius * 0.7, centre.y() - radius * (0.1 + 0.3 * unit(gen)), radius * 1.4,
                      radius * (0.15 + 0.3 * unit(gen))));
    p.setBrush(randomColour(gen));
    // The dot's centre is moved up to half a radius from the centre on each axis.
    p.drawEllipse(centre + QPointF(radius * (unit(gen) - 0.5), radius * (unit(gen) - 0.5)), radius * 0.25, radius * 0.25);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(randomColour(gen), side * 0.03));
    p.drawEllipse(centre, radius * 0.6, radius * 0.6);
    return photo;
}

// Sets lib.Count to count before filling. items and ItemEnable must have room for indexes
// 0..count-1. Any change to how many numbers generatedCapPhoto draws shifts every later tile for
// the same seed.
std::vector<QImage> fillGeneratedCapLibrary(TTilelib& lib, int count, uint32_t seed, int side)
{
    std::mt19937 gen(seed);
    lib.Count = count;
    std::vector<QImage> photos;
    for (int t = 0; t < count; ++t) {
        const QImage photo = generatedCapPhoto(side, gen);
        photos.push_back(photo);
        TTileItem& item = lib.items[t];
        item.UseCount = 0;
        item.ICinfo[0] = signatureOf(photo);
        // Slot 1 repeats the unturned signature. This makes slots 1..12 hold the turns 0, 30, ...,
        // 330 degrees that the reference search reads as ICinfo[1 + k].
        item.ICinfo[1] = item.ICinfo[0];
        for (int k = 1; k < 12; ++k) {
            // Each turn starts from a fresh copy of the upright photo, so turns never pile up on
            // each other. For k = 11, the copy is turned 330 degrees once.
            QImage turned = photo.copy();
            RotateBitmap(turned, float(k * 30));
            item.ICinfo[1 + k] = signatureOf(turned);
        }
        lib.ItemEnable[t] = 1;
    }
    return photos;
}
