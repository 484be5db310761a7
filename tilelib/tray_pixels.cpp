/*
 * Gives the tray capture's steps OpenCV access to a photo's pixels, in place or as a reduced,
 * smoothed grey float picture, and measures rims on that picture. MakeGreyView reports the exact
 * scale of its picture so circle coordinates can be mapped into it. SampleGrey reads that picture
 * bilinearly, and FindRimEdges uses it to find, ray by ray, where a circle's edge lies.
 */
#include "tilelib/tray_pixels.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

cv::Mat PhotoPixels(const QImage& photo)
{
    // The matrix points straight into the image's pixel memory with its row stride, so it stays
    // valid only while `photo` lives unchanged, and it assumes four bytes per pixel.
    return cv::Mat(photo.height(), photo.width(), CV_8UC4, const_cast<uchar*>(photo.constBits()),
                   static_cast<size_t>(photo.bytesPerLine()));
}

GreyView MakeGreyView(const QImage& photo, double scale, double smoothing)
{
    GreyView view;
    view.scale = std::min(1.0, scale);
    cv::Mat small;
    const cv::Mat pixels = PhotoPixels(photo);
    if (view.scale < 1) {
        // Each side is rounded and kept at least 1 pixel. For example, a width of 1001 at scale
        // 0.25 gives 250.25, which becomes 250, so the scale stored below is 250/1001 ≈ 0.2498.
        const cv::Size size(std::max(1, static_cast<int>(std::lround(photo.width() * view.scale))),
                            std::max(1, static_cast<int>(std::lround(photo.height() * view.scale))));
        cv::resize(pixels, small, size, 0, 0, cv::INTER_AREA);
        // The rounded size decides the true scale.
        view.scale = static_cast<double>(size.width) / photo.width();
    } else {
        small = pixels;
    }
    cv::Mat grey8;
    cv::cvtColor(small, grey8, cv::COLOR_BGRA2GRAY);
    grey8.convertTo(view.grey, CV_32F);
    // An empty kernel size lets OpenCV derive the kernel from the sigma `smoothing`. A smoothing
    // of 0 leaves the grey unblurred.
    if (smoothing > 0) cv::GaussianBlur(view.grey, view.grey, cv::Size(), smoothing);
    return view;
}

float SampleGrey(const cv::Mat& grey, double x, double y)
{
    // Pixel centres sit at half-integer positions.
    const double fx = x - 0.5, fy = y - 0.5;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    // Both neighbours must lie inside, so points within half a pixel of the border read as 0. For
    // example, x = 3.75 gives fx = 3.25, x0 = 3 and tx = 0.25.
    if (x0 < 0 || y0 < 0 || x0 + 1 >= grey.cols || y0 + 1 >= grey.rows) return 0;
    const float tx = static_cast<float>(fx - x0), ty = static_cast<float>(fy - y0);
    const float* r0 = grey.ptr<float>(y0);
    const float* r1 = grey.ptr<float>(y0 + 1);
    const float top = r0[x0] + (r0[x0 + 1] - r0[x0]) * tx;
    const float bottom = r1[x0] + (r1[x0 + 1] - r1[x0]) * tx;
    return top + (bottom - top) * ty;
}

void FindRimEdges(const cv::Mat& grey, QPointF centre, double radius, double inner, double outer, int rays,
                  std::vector<RimEdge>& edges, float comparable)
{
    constexpr double kStep = 0.5;   // view pixels between samples along a ray
    edges.assign(static_cast<size_t>(rays), RimEdge{});
    const double from = radius * inner, to = radius * outer;
    // For example, radius 40, inner 0.8 and outer 1.2 search from 32 to 48 in 33 samples. `across`
    // is then 4.
    const int samples = std::max(3, static_cast<int>((to - from) / kStep) + 1);
    const double across = std::max(1.5, radius * 0.1);
    std::vector<float> profile(static_cast<size_t>(samples));
    for (int k = 0; k < rays; ++k) {
        RimEdge& e = edges[static_cast<size_t>(k)];
        e.angle = 2 * M_PI * k / rays;
        const double ux = std::cos(e.angle), uy = std::sin(e.angle);
        const double far = to + across + 1;
        const double fx = centre.x() + ux * far, fy = centre.y() + uy * far;
        // The check uses the ray's farthest point, including the `across` band that `step` needs.
        // A skipped ray keeps the default edge with strength 0.
        if (fx < 1 || fy < 1 || fx > grey.cols - 1 || fy > grey.rows - 1) continue;  // the ray leaves the view
        for (int i = 0; i < samples; ++i) {
            const double r = from + i * kStep;
            profile[static_cast<size_t>(i)] = SampleGrey(grey, centre.x() + ux * r, centre.y() + uy * r);
        }
        int best = -1;
        float bestSlope = 0;
        // Each slope is a central difference over two samples, which is one view pixel. The strict
        // `>` keeps the earliest maximum, and a flat profile leaves `best` at -1.
        for (int i = 1; i + 1 < samples; ++i) {
            const float slope = std::abs(profile[static_cast<size_t>(i + 1)] - profile[static_cast<size_t>(i - 1)]);
            if (slope > bestSlope) {
                bestSlope = slope;
                best = i;
            }
        }
        if (best < 0) continue;
        // Of comparable edges the innermost: outside a rim there may be the softer edge of its
        // shadow, never inside it.
        for (int i = 1; i < best; ++i) {
            const float slope = std::abs(profile[static_cast<size_t>(i + 1)] - profile[static_cast<size_t>(i - 1)]);
            const float before = std::abs(profile[static_cast<size_t>(i)] - profile[static_cast<size_t>(std::max(0, i - 2))]);
            const float after = i + 2 < samples ? std::abs(profile[static_cast<size_t>(i + 2)] - profile[static_cast<size_t>(i)]) : 0;
            if (slope >= comparable * bestSlope && slope >= before && slope >= after) {
                best = i;
                bestSlope = slope;
                break;
            }
        }
        // The peak of the slope between samples, from a parabola through its neighbours.
        double offset = 0;
        if (best >= 2 && best + 2 < samples) {
            auto slopeAt = [&](int i) {
                return std::abs(profile[static_cast<size_t>(i + 1)] - profile[static_cast<size_t>(i - 1)]);
            };
            const double a = slopeAt(best - 1), b = slopeAt(best), c = slopeAt(best + 1);
            const double d = a - 2 * b + c;
            // A negative `d` means the three slopes peak at `best`. For example, slopes a=2, b=4
            // and c=3 give d=-3 and offset ≈ 0.17, which shifts the edge toward c.
            if (d < 0) offset = std::clamp(0.5 * (a - c) / d, -0.5, 0.5);
        }
        e.radius = from + (best + offset) * kStep;
        e.strength = bestSlope / (2 * kStep);
        // These two reads sit `across` inside and outside the found edge and measure the grey step
        // over it.
        const float in = SampleGrey(grey, centre.x() + ux * (e.radius - across), centre.y() + uy * (e.radius - across));
        const float out = SampleGrey(grey, centre.x() + ux * (e.radius + across), centre.y() + uy * (e.radius + across));
        e.step = std::abs(out - in);
    }
}
