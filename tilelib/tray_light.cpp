// The lamp's light on a tray photo. The tray is taken to be neutral: its colour, measured around
// the caps in a coarse grid and smoothed into a quadratic surface, is the light's colour and
// brightness at every place. Correction scales each channel in linear light (a von Kries
// adaptation) so that the tray becomes an even neutral grey at its own median brightness: the
// cast and the uneven light go, the photo's exposure stays. A white card marked on the photo
// replaces the tray as the reference: then one cast is taken out everywhere.
#include "tilelib/tray_capture.h"

#include "base/errors.h"
#include "imaging/linear_light.h"
#include "tilelib/tray_pixels.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kViewSide = 600;        // the light is measured on a view this long
constexpr double kCapClearance = 1.35;   // radii around a cap's centre kept out (rim and shadow)
constexpr int kMinCellPixels = 24;

double luminance(const std::array<double, 3>& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

std::array<double, 6> terms(double u, double v) { return {1, u, v, u * u, u * v, v * v}; }

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    const auto mid = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

struct Cell {
    double u = 0, v = 0;
    std::array<double, 3> colour{};
    double weight = 0;
};

// Least-squares surface through the cells, with as many terms as they can carry.
std::array<std::array<double, 6>, 3> fitSurface(const std::vector<Cell>& cells)
{
    const int n = cells.size() >= 12 ? 6 : (cells.size() >= 4 ? 3 : 1);
    std::array<std::array<double, 6>, 3> surface{};
    cv::Mat a(static_cast<int>(cells.size()), n, CV_64F), b(static_cast<int>(cells.size()), 3, CV_64F);
    for (int i = 0; i < a.rows; ++i) {
        const Cell& c = cells[static_cast<size_t>(i)];
        const double w = std::sqrt(c.weight);
        const auto t = terms(c.u, c.v);
        for (int j = 0; j < n; ++j) a.at<double>(i, j) = t[static_cast<size_t>(j)] * w;
        for (int k = 0; k < 3; ++k) b.at<double>(i, k) = c.colour[static_cast<size_t>(k)] * w;
    }
    cv::Mat x;
    cv::solve(a, b, x, cv::DECOMP_SVD);
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < n; ++j) surface[static_cast<size_t>(k)][static_cast<size_t>(j)] = x.at<double>(j, k);
    return surface;
}

}  // namespace

std::array<double, 3> TrayLight::neutralAt(QPointF point) const
{
    const double u = photoSize.width() > 0 ? 2 * point.x() / photoSize.width() - 1 : 0;
    const double v = photoSize.height() > 0 ? 2 * point.y() / photoSize.height() - 1 : 0;
    const auto t = terms(std::clamp(u, -1.0, 1.0), std::clamp(v, -1.0, 1.0));
    std::array<double, 3> colour{};
    for (size_t k = 0; k < 3; ++k)
        for (size_t j = 0; j < 6; ++j) colour[k] += surface[k][j] * t[j];
    return colour;
}

std::array<double, 3> TrayLight::gainsAt(QPointF point) const
{
    const auto neutral = neutralAt(point);
    std::array<double, 3> gains{};
    for (size_t k = 0; k < 3; ++k) gains[k] = level / std::max(neutral[k], 1e-4);
    return gains;
}

TrayLight TilelibCapture::Capture_MeasureLight(const std::vector<CapCircle>& caps, const QRect& reference) const
{
    TrayLight light;
    light.photoSize = photo_.size();
    if (!reference.isEmpty()) {
        if (!photo_.rect().contains(reference))
            throw CorvaneError(QStringLiteral("The white card %1,%2,%3,%4 is not inside the photo of %5 x %6 pixels")
                                   .arg(reference.x()).arg(reference.y()).arg(reference.width()).arg(reference.height())
                                   .arg(photo_.width()).arg(photo_.height()));
        std::array<double, 3> sum{};
        for (int y = reference.top(); y <= reference.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(photo_.constScanLine(y));
            for (int x = reference.left(); x <= reference.right(); ++x) {
                sum[0] += SrgbToLinear(qRed(line[x]));
                sum[1] += SrgbToLinear(qGreen(line[x]));
                sum[2] += SrgbToLinear(qBlue(line[x]));
            }
        }
        const double n = static_cast<double>(reference.width()) * reference.height();
        for (size_t k = 0; k < 3; ++k) light.surface[k][0] = sum[k] / n;
        light.fromReference = true;
        light.level = luminance({light.surface[0][0], light.surface[1][0], light.surface[2][0]});
    } else {
        const double scale = std::min(1.0, kViewSide / std::max(photo_.width(), photo_.height()));
        cv::Mat view;
        const cv::Size size(std::max(1, static_cast<int>(std::lround(photo_.width() * scale))),
                            std::max(1, static_cast<int>(std::lround(photo_.height() * scale))));
        cv::resize(PhotoPixels(photo_), view, size, 0, 0, cv::INTER_AREA);
        const double sx = static_cast<double>(size.width) / photo_.width();
        // The tray's pixels: everything clear of the caps, their rims and their shadows.
        cv::Mat tray(size, CV_8U, cv::Scalar(255));
        for (const CapCircle& c : caps)
            cv::circle(tray, cv::Point2d(c.centre.x() * sx - 0.5, c.centre.y() * sx - 0.5),
                       static_cast<int>(std::ceil(c.radius * kCapClearance * sx)), cv::Scalar(0), cv::FILLED);
        double capRadius = 0;
        for (const CapCircle& c : caps) capRadius += c.radius / static_cast<double>(caps.size());
        const int cellSide = std::max(8, static_cast<int>(std::max(capRadius * 3 * sx, std::max(size.width, size.height) / 12.0)));

        std::vector<Cell> cells;
        std::vector<double> channel[3];
        for (int cy = 0; cy < size.height; cy += cellSide) {
            for (int cx = 0; cx < size.width; cx += cellSide) {
                for (auto& c : channel) c.clear();
                const int ye = std::min(size.height, cy + cellSide), xe = std::min(size.width, cx + cellSide);
                for (int y = cy; y < ye; ++y) {
                    const uchar* m = tray.ptr<uchar>(y);
                    const cv::Vec4b* p = view.ptr<cv::Vec4b>(y);
                    for (int x = cx; x < xe; ++x) {
                        if (!m[x]) continue;
                        channel[0].push_back(SrgbToLinear(p[x][2]));
                        channel[1].push_back(SrgbToLinear(p[x][1]));
                        channel[2].push_back(SrgbToLinear(p[x][0]));
                    }
                }
                if (channel[0].size() < static_cast<size_t>(kMinCellPixels)) continue;
                Cell cell;
                cell.u = 2 * (cx + (xe - cx) / 2.0) / size.width - 1;
                cell.v = 2 * (cy + (ye - cy) / 2.0) / size.height - 1;
                for (size_t k = 0; k < 3; ++k) cell.colour[k] = median(channel[k]);
                cell.weight = static_cast<double>(channel[0].size());
                cells.push_back(cell);
            }
        }
        if (cells.empty()) {
            // No tray shows between the caps: nothing to measure, nothing is corrected.
            for (size_t k = 0; k < 3; ++k) light.surface[k][0] = 1;
            light.level = 1;
            light.cast = {1, 1, 1};
            return light;
        }
        // A cell that disagrees with the smooth light (a label, a stray object) does not bend it.
        light.surface = fitSurface(cells);
        std::vector<double> misfit;
        for (const Cell& c : cells) {
            const auto fitted = light.neutralAt(QPointF((c.u + 1) / 2 * photo_.width(), (c.v + 1) / 2 * photo_.height()));
            misfit.push_back(std::abs(luminance(c.colour) - luminance(fitted)));
        }
        std::vector<double> levels;
        for (const Cell& c : cells) levels.push_back(luminance(c.colour));
        const double limit = std::max(3 * 1.4826 * median(misfit), 0.02 * median(levels));
        std::vector<Cell> kept;
        for (size_t i = 0; i < cells.size(); ++i)
            if (misfit[i] <= limit) kept.push_back(cells[i]);
        if (!kept.empty() && kept.size() < cells.size()) light.surface = fitSurface(kept);
        levels.clear();
        for (const Cell& c : kept) levels.push_back(luminance(c.colour));
        light.level = median(levels);
    }
    const auto centre = light.neutralAt(QPointF(photo_.width() / 2.0, photo_.height() / 2.0));
    const double y = std::max(luminance(centre), 1e-6);
    for (size_t k = 0; k < 3; ++k) light.cast[k] = centre[k] / y;
    return light;
}
