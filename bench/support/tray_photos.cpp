/*
 * Paints synthetic photos of caps lying on a tray. Caps are placed at random on a mottled grey
 * surface, and each gets a soft shadow. Chosen caps can be blurred or given glare, and a lamp
 * tint, a brightness slope and an optional overall blur are applied in linear light. The result
 * goes through a JPEG round trip. A single seeded generator drives every random choice in a fixed
 * order, so a seed reproduces the photo. CleanTrayCap repaints one cap alone at the same exposure,
 * and MeanLinearColour averages a disc of pixels in linear light.
 */
#include "tray_photos.h"

#include "data/tools/cap_painter.h"
#include "imaging/linear_light.h"

#include <QBuffer>
#include <QPainter>
#include <QRadialGradient>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTrayGrey = 198;       // the tray's sRGB grey under even light
constexpr double kExposure = 0.8;    // leaves room above the whitest cap for a lamp's tint

// Luminance uses the Rec. 709 weights for linear red, green and blue.
double luminance(const std::array<double, 3>& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

// A lamp's colour: gains around the colour wheel at `strength`, scaled to keep the luminance.
std::array<double, 3> lampColour(double strength, std::mt19937& gen)
{
    const double hue = std::uniform_real_distribution<double>(0, 2 * kPi)(gen);
    // The three channels sit 120 degrees apart on the wheel, and their gains rise and fall with
    // the cosine of the hue.
    std::array<double, 3> g{std::exp(strength * std::cos(hue)), std::exp(strength * std::cos(hue - 2 * kPi / 3)),
                            std::exp(strength * std::cos(hue + 2 * kPi / 3))};
    const double y = luminance(g);
    // Dividing by the luminance makes the tint's luminance exactly 1. With strength 0.3 and hue 0,
    // the raw gains are about 1.35, 0.86 and 0.86, with luminance 0.965. They end as about 1.40,
    // 0.89 and 0.89.
    for (double& v : g) v /= y;
    return g;
}

// Caps at random places, each at least a hair apart from the others; a share of them laid
// against a cap already placed, at a random side.
std::vector<TrayCap> layCaps(const TrayPhotoOptions& o, double radius, std::mt19937& gen)
{
    std::vector<TrayCap> caps;
    std::uniform_real_distribution<double> unit(0, 1);
    // The margin is 1.3 radii because a shadow reaches 1.18 radii from its cap's centre (offset
    // 0.1 plus radius 1.08). This keeps shadows inside the frame.
    const double margin = radius * 1.3;
    auto fits = [&](QPointF c, const TrayCap* neighbour) {
        if (c.x() < margin || c.y() < margin || c.x() > o.width - margin || c.y() > o.height - margin) return false;
        for (const TrayCap& other : caps) {
            const double d = std::hypot(c.x() - other.centre.x(), c.y() - other.centre.y());
            // Between centres, caps normally need 2.12 radii. The chosen neighbour needs only
            // 1.99, so a cap laid against it at 2 to 2.02 radii passes.
            const double least = (&other == neighbour) ? 1.99 * radius : 2.12 * radius;
            if (d < least) return false;
        }
        return true;
    };
    for (int n = 0; n < o.caps; ++n) {
        bool placed = false;
        // A cap gets up to 4000 tries. If one never fits, laying stops, so fewer than o.caps caps
        // can come back.
        for (int attempt = 0; attempt < 4000 && !placed; ++attempt) {
            TrayCap cap;
            cap.radius = radius;
            cap.turnDegrees = unit(gen) * 360;
            const TrayCap* neighbour = nullptr;
            if (!caps.empty() && unit(gen) < o.touchingShare) {
                // The modulo keeps the index below caps.size(), even if the product rounds up to
                // the size.
                neighbour = &caps[static_cast<size_t>(unit(gen) * static_cast<double>(caps.size())) % caps.size()];
                const double t = unit(gen) * 2 * kPi;
                // A touching cap's centre is 2 to 2.02 radii from its neighbour, meaning it
                // touches or sits a hair apart.
                const double d = 2 * radius * (1.0 + 0.01 * unit(gen));
                cap.centre = neighbour->centre + QPointF(d * std::cos(t), d * std::sin(t));
            } else {
                cap.centre = QPointF(margin + unit(gen) * (o.width - 2 * margin), margin + unit(gen) * (o.height - 2 * margin));
            }
            if (fits(cap.centre, neighbour)) {
                caps.push_back(cap);
                placed = true;
            }
        }
        if (!placed) break;
    }
    return caps;
}

// The tray: an even grey with a soft mottle and a fine grain, equal in every channel.
QImage trayTexture(int w, int h, double capSide, std::mt19937& gen)
{
    std::uniform_int_distribution<int> mottle(-7, 7);
    // A mottle cell is a third of the cap's diameter and at least 2 pixels. A 90 pixel cap on a
    // 1200 pixel width gives 30 pixel cells and 40 columns.
    const int cells = std::max(2.0, capSide / 3);
    const int mw = std::max(2, static_cast<int>(w / cells)), mh = std::max(2, static_cast<int>(h / cells));
    QImage small(mw, mh, QImage::Format_Grayscale8);
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) small.scanLine(y)[x] = static_cast<uchar>(128 + mottle(gen));
    // Smooth scaling turns the coarse random grid into soft blotches.
    const QImage soft = small.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage tray(w, h, QImage::Format_ARGB32);
    // The grain comes from a linear congruential step seeded by one draw. However large the image,
    // the tray's grain costs gen only that one draw.
    uint32_t noise = gen();
    for (int y = 0; y < h; ++y) {
        const uchar* m = soft.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(tray.scanLine(y));
        for (int x = 0; x < w; ++x) {
            noise = noise * 1664525u + 1013904223u;
            // The top byte modulo 7, minus 3, gives a grain of -3..3.
            const int grain = static_cast<int>((noise >> 24) % 7) - 3;
            // The mottle (-7..7) and the grain (-3..3) vary the grey from 188 to 208. The clamp
            // only guards the 0..255 range.
            const int v = std::clamp(kTrayGrey + (m[x] - 128) + grain, 0, 255);
            line[x] = qRgb(v, v, v);
        }
    }
    return tray;
}

}  // namespace

TrayPhoto PaintTrayPhoto(const TrayPhotoOptions& o)
{
    std::mt19937 gen(o.seed);
    TrayPhoto tray;
    tray.exposure = kExposure;
    // With no diameter given, the caps cover 33% of the frame. For 1200 x 900 with 100 caps,
    // sqrt(356400 / 78.54) is about 67 pixels.
    const double diameter = o.diameter > 0 ? o.diameter
                            : std::sqrt(o.width * o.height * 0.33 / (std::max(1, o.caps) * kPi / 4));
    tray.caps = layCaps(o, diameter / 2, gen);
    std::uniform_int_distribution<int> pick(0, kTrayDesigns - 1);
    // With o.designs > 0, a pool of that many designs is drawn, repeats allowed, and each cap
    // picks from the pool. Otherwise each cap draws its own design.
    std::vector<int> designs(static_cast<size_t>(o.designs > 0 ? o.designs : kTrayDesigns));
    for (int& d : designs) d = pick(gen);
    std::uniform_int_distribution<size_t> which(0, designs.size() - 1);
    for (TrayCap& cap : tray.caps) cap.design = designs[o.designs > 0 ? which(gen) : static_cast<size_t>(pick(gen))];
    for (size_t i = 0; i < tray.caps.size(); ++i) {
        // The first overexposedCaps caps get glare, and the next blurredCaps are blurred. A cap is
        // never both.
        tray.caps[i].overexposed = static_cast<int>(i) < o.overexposedCaps;
        tray.caps[i].blurred = !tray.caps[i].overexposed && static_cast<int>(i) < o.overexposedCaps + o.blurredCaps;
    }

    QImage scene = trayTexture(o.width, o.height, diameter, gen);
    {
        QPainter p(&scene);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (const TrayCap& cap : tray.caps) {
            const double r = cap.radius;
            // Each shadow is offset down and right by 8% and 10% of the radius. It stays dark out
            // to 85% of its radius, then fades to nothing at the edge.
            const QPointF c = cap.centre + QPointF(r * 0.08, r * 0.1);
            QRadialGradient shadow(c, r * 1.08);
            shadow.setColorAt(0.85, QColor(0, 0, 0, 80));
            shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
            p.setBrush(shadow);
            p.drawEllipse(c, r * 1.08, r * 1.08);
        }
        // Every shadow is painted before any cap, so no shadow falls across a neighbouring cap.
        for (const TrayCap& cap : tray.caps)
            PaintCapOn(p, CapStyleFor(cap.design, kTrayDesigns), cap.centre, cap.radius, cap.turnDegrees);
    }

    for (const TrayCap& cap : tray.caps) {
        if (!cap.blurred) continue;
        const int reach = static_cast<int>(cap.radius * 1.4);
        // The blur box reaches 1.4 radii from the centre and is clipped to the frame by the
        // intersection.
        const cv::Rect box = cv::Rect(static_cast<int>(cap.centre.x()) - reach, static_cast<int>(cap.centre.y()) - reach, 2 * reach,
                                      2 * reach) & cv::Rect(0, 0, o.width, o.height);
        // The Mat wraps the scene's own pixels with its row stride, so the blur writes straight
        // back into the scene.
        cv::Mat pixels(o.height, o.width, CV_8UC4, scene.bits(), static_cast<size_t>(scene.bytesPerLine()));
        cv::Mat area = pixels(box);
        cv::GaussianBlur(area, area, cv::Size(), cap.radius / 12);
    }

    // The light: the lamp's colour, falling off from the brightest corner, at the camera's exposure.
    tray.light = o.castStrength > 0 ? lampColour(o.castStrength, gen) : std::array<double, 3>{1, 1, 1};
    const double tilt = std::uniform_real_distribution<double>(0, 2 * kPi)(gen);
    const double halfDiagonal = std::hypot(o.width, o.height) / 2;
    std::vector<TrayCap> glared;
    for (const TrayCap& cap : tray.caps)
        if (cap.overexposed) glared.push_back(cap);
    // The tilt's direction is divided by half the diagonal, so the projection of any pixel is at
    // most 1 in size. With gradient 0.2, the level runs from about 0.64 to 0.96 across the frame.
    const double dx = std::cos(tilt) / halfDiagonal, dy = std::sin(tilt) / halfDiagonal;
    for (int y = 0; y < o.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(scene.scanLine(y));
        for (int x = 0; x < o.width; ++x) {
            double level = kExposure * (1 + o.gradient * ((x - o.width / 2.0) * dx + (y - o.height / 2.0) * dy));
            for (const TrayCap& cap : glared)
                if (std::hypot(x + 0.5 - cap.centre.x(), y + 0.5 - cap.centre.y()) < cap.radius) level *= 3;
            const QRgb v = line[x];
            // Each channel is moved to linear light, scaled by the level and the lamp's gain, and
            // then turned back into sRGB.
            line[x] = qRgb(LinearToSrgb(static_cast<float>(SrgbToLinear(qRed(v)) * level * tray.light[0])),
                           LinearToSrgb(static_cast<float>(SrgbToLinear(qGreen(v)) * level * tray.light[1])),
                           LinearToSrgb(static_cast<float>(SrgbToLinear(qBlue(v)) * level * tray.light[2])));
        }
    }
    // The optional blur covers the whole frame after lighting, like a camera out of focus.
    if (o.blurSigma > 0) {
        cv::Mat pixels(o.height, o.width, CV_8UC4, scene.bits(), static_cast<size_t>(scene.bytesPerLine()));
        cv::GaussianBlur(pixels, pixels, cv::Size(), o.blurSigma);
    }
    QBuffer buffer(&tray.jpeg);
    buffer.open(QIODevice::WriteOnly);
    scene.save(&buffer, "JPG", o.jpegQuality);
    // The photo is decoded from the stored JPEG bytes, so it carries the same compression loss as
    // tray.jpeg.
    tray.photo = QImage::fromData(tray.jpeg, "JPG").convertToFormat(QImage::Format_ARGB32);
    return tray;
}

QImage CleanTrayCap(const TrayPhoto& tray, int i)
{
    const TrayCap& cap = tray.caps[static_cast<size_t>(i)];
    // The side leaves about 2 pixels around the cap. A radius of 33.7 gives ceil(67.4) + 4, which
    // is 72.
    const int side = static_cast<int>(std::ceil(2 * cap.radius)) + 4;
    QImage clean(side, side, QImage::Format_ARGB32);
    // A transparent start leaves alpha 0 outside the cap, and qRgba keeps that alpha below.
    clean.fill(Qt::transparent);
    {
        QPainter p(&clean);
        PaintCapOn(p, CapStyleFor(cap.design, kTrayDesigns), QPointF(side / 2.0, side / 2.0), cap.radius, cap.turnDegrees);
    }
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(clean.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const QRgb v = line[x];
            // Only the exposure is applied. There is no lamp tint, gradient, shadow, blur, glare
            // or JPEG loss.
            line[x] = qRgba(LinearToSrgb(static_cast<float>(SrgbToLinear(qRed(v)) * tray.exposure)),
                            LinearToSrgb(static_cast<float>(SrgbToLinear(qGreen(v)) * tray.exposure)),
                            LinearToSrgb(static_cast<float>(SrgbToLinear(qBlue(v)) * tray.exposure)), qAlpha(v));
        }
    }
    return clean;
}

std::array<double, 3> MeanLinearColour(const QImage& picture, QPointF centre, double radius)
{
    std::array<double, 3> sum{};
    int n = 0;
    // The box is clipped to the picture. The + 1 takes in the last column or row that the disc
    // only partly covers.
    const int x0 = std::max(0, static_cast<int>(centre.x() - radius)), x1 = std::min(picture.width() - 1, static_cast<int>(centre.x() + radius) + 1);
    const int y0 = std::max(0, static_cast<int>(centre.y() - radius)), y1 = std::min(picture.height() - 1, static_cast<int>(centre.y() + radius) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // A pixel counts only when its centre lies inside the disc.
            if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > radius) continue;
            const QRgb v = picture.pixel(x, y);
            sum[0] += SrgbToLinear(qRed(v));
            sum[1] += SrgbToLinear(qGreen(v));
            sum[2] += SrgbToLinear(qBlue(v));
            ++n;
        }
    // When no pixel counts, for example a disc entirely off the picture, all three sums come back
    // as 0.
    if (n > 0)
        for (double& s : sum) s /= n;
    return sum;
}
