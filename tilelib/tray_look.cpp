// The look of a captured cap: its crop reduced and softened, in Lab, sampled on rings.
#include "tilelib/tray_look.h"

#include "tilelib/tray_pixels.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSide = 64;          // the crop is looked at this size ...
constexpr double kBlur = 3.0;      // ... softened this much (pixels), so that a centre or radius
                                   // found 2 % off barely changes the samples along a print's edges
constexpr double kInner = 0.1;     // the rings from this share of the radius ...
constexpr double kOuter = 0.85;    // ... to this, inside the rim, whose crimps and shadow vary
constexpr int kCoarseStep = kLookAngles / kLookCoarseAngles;

// The sum of squared differences between `a` and `b` turned by `shift` samples, over every ring;
// `angles` samples of three values per ring.
double turnedSquares(const float* a, const float* b, int angles, int shift)
{
    const int row = angles * 3, head = (angles - shift) * 3;
    double sum = 0;
    for (int k = 0; k < kLookRings; ++k) {
        const float* ra = a + k * row;
        const float* rb = b + k * row;
        float part = 0;
        // Sample i of a meets sample i + shift of b, wrapping round the ring.
        for (int i = 0; i < head; ++i) {
            const float d = ra[i] - rb[i + shift * 3];
            part += d * d;
        }
        for (int i = head; i < row; ++i) {
            const float d = ra[i] - rb[i - head];
            part += d * d;
        }
        sum += part;
    }
    return sum;
}

}  // namespace

CapLook CapLookOf(const QImage& crop)
{
    const QImage small = crop.scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    cv::Mat bgr, lab;
    cv::cvtColor(PhotoPixels(small), bgr, cv::COLOR_BGRA2BGR);
    bgr.convertTo(bgr, CV_32FC3, 1.0 / 255);
    cv::GaussianBlur(bgr, bgr, cv::Size(), kBlur);
    cv::cvtColor(bgr, lab, cv::COLOR_BGR2Lab);   // sRGB in, L 0..100

    CapLook look;
    const double centre = kSide / 2.0;
    for (int k = 0; k < kLookRings; ++k) {
        const double rho = centre * (kInner + (kOuter - kInner) * k / (kLookRings - 1));
        for (int a = 0; a < kLookAngles; ++a) {
            const double t = 2 * M_PI * a / kLookAngles;
            // Pixel centres at half-integers; bilinear between the four around the point.
            const double x = centre + rho * std::cos(t) - 0.5, y = centre + rho * std::sin(t) - 0.5;
            const int x0 = std::clamp(static_cast<int>(std::floor(x)), 0, kSide - 2);
            const int y0 = std::clamp(static_cast<int>(std::floor(y)), 0, kSide - 2);
            const float fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
            const auto* top = lab.ptr<cv::Vec3f>(y0);
            const auto* bottom = lab.ptr<cv::Vec3f>(y0 + 1);
            const cv::Vec3f v = (top[x0] * (1 - fx) + top[x0 + 1] * fx) * (1 - fy) + (bottom[x0] * (1 - fx) + bottom[x0 + 1] * fx) * fy;
            for (int ch = 0; ch < 3; ++ch) {
                look.fine[static_cast<size_t>((k * kLookAngles + a) * 3 + ch)] = v[ch];
                look.coarse[static_cast<size_t>((k * kLookCoarseAngles + a / kCoarseStep) * 3 + ch)] += v[ch] / kCoarseStep;
                look.rings[static_cast<size_t>(k * 3 + ch)] += v[ch] / kLookAngles;
            }
        }
    }
    return look;
}

double CapLookDistance(const CapLook& a, const CapLook& b, double limit)
{
    double rings = 0;
    for (size_t i = 0; i < a.rings.size(); ++i) rings += (a.rings[i] - b.rings[i]) * (a.rings[i] - b.rings[i]);
    rings = kLookRingWeight * std::sqrt(rings / kLookRings);
    if (rings >= limit) return rings;

    // The turn: the best of the coarse samples, then the fine ones around it.
    int coarseTurn = 0;
    double best = 1e300;
    for (int s = 0; s < kLookCoarseAngles; ++s) {
        const double d = turnedSquares(a.coarse.data(), b.coarse.data(), kLookCoarseAngles, s);
        if (d < best) {
            best = d;
            coarseTurn = s;
        }
    }
    best = 1e300;
    for (int s = (coarseTurn - 1) * kCoarseStep; s <= (coarseTurn + 1) * kCoarseStep; ++s)
        best = std::min(best, turnedSquares(a.fine.data(), b.fine.data(), kLookAngles, (s + kLookAngles) % kLookAngles));
    return std::max(rings, std::sqrt(best / (kLookRings * kLookAngles)));
}
