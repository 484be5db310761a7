// Finding the caps on a tray photo: circle candidates from OpenCV's gradient Hough transform in a
// view where caps are about 40 pixels wide, each kept when most of its rim shows an edge, then
// its centre and radius fitted to the rim's edge points in a view where caps are 128 wide.
#include "tilelib/tray_capture.h"

#include "base/errors.h"
#include "base/progress.h"
#include "tilelib/tray_pixels.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kWorkDiameter = 40;     // caps are looked for where they are this wide ...
constexpr double kFineDiameter = 128;    // ... and their rims measured where they are this wide
constexpr double kOverviewSide = 1600;   // the caps' size is found on views made from one this long
constexpr size_t kSizeCandidates = 300;
constexpr double kOctaveRadius = 8;      // each octave of sizes is searched where its radii are 8 to 16 pixels
constexpr int kScoreRays = 48;
constexpr int kFitRays = 90;
constexpr double kEdgeSlope = 3.0;       // grey levels per pixel that make an edge
constexpr double kMinScore = 0.55;       // share of the rim that must show an edge
// Along a ray the innermost edge this strong against the strongest is the rim's: when finding
// caps, and (lower, past the shadow's edge) when measuring them.
constexpr float kFindComparable = 1.0f;
constexpr float kMeasureComparable = 1.0f;
constexpr int kWidePasses = 4;          // fits of a rim in the wide window at most ...
constexpr double kSettled = 0.02;        // ... until the centre moves less than this share of the radius
constexpr double kRadiusSpread = 0.12;   // a cap's rim is within this share of the caps' radius
constexpr double kSureScore = 0.8;      // a rim fitted this well needs no other start ...
constexpr int kStarts = 6;               // ... else this many more, around the Hough centre
constexpr double kStartOffset = 0.25;    // at this share of the radius
constexpr double kCapsApart = 0.8;       // two caps' centres are at least this many diameters apart

std::vector<cv::Vec3f> houghCircles(const cv::Mat& grey, double rMin, double rMax, double minDist, double votes)
{
    cv::Mat grey8;
    grey.convertTo(grey8, CV_8U);
    std::vector<cv::Vec3f> found;
    cv::HoughCircles(grey8, found, cv::HOUGH_GRADIENT, 1, std::max(1.0, minDist), 50, votes,
                     std::max(1, static_cast<int>(std::floor(rMin))), static_cast<int>(std::ceil(rMax)));
    return found;
}

// The least-squares circle through the points (an algebraic fit: x² + y² + D x + E y + F = 0),
// fitted again without the points far off it.
bool fitCircle(std::vector<cv::Point2d> points, QPointF& centre, double& radius)
{
    for (int pass = 0; pass < 3; ++pass) {
        if (points.size() < 8) return false;
        cv::Mat a(static_cast<int>(points.size()), 3, CV_64F), b(static_cast<int>(points.size()), 1, CV_64F);
        for (int i = 0; i < a.rows; ++i) {
            const cv::Point2d& p = points[static_cast<size_t>(i)];
            a.at<double>(i, 0) = p.x;
            a.at<double>(i, 1) = p.y;
            a.at<double>(i, 2) = 1;
            b.at<double>(i, 0) = -(p.x * p.x + p.y * p.y);
        }
        cv::Mat s;
        if (!cv::solve(a, b, s, cv::DECOMP_SVD)) return false;
        const double cx = -s.at<double>(0) / 2, cy = -s.at<double>(1) / 2;
        const double r2 = cx * cx + cy * cy - s.at<double>(2);
        if (r2 <= 0) return false;
        centre = QPointF(cx, cy);
        radius = std::sqrt(r2);
        std::vector<double> residuals;
        for (const cv::Point2d& p : points) residuals.push_back(std::abs(std::hypot(p.x - cx, p.y - cy) - radius));
        std::vector<double> sorted = residuals;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        const double limit = std::max(0.75, 3 * 1.4826 * sorted[sorted.size() / 2]);
        std::vector<cv::Point2d> kept;
        for (size_t i = 0; i < points.size(); ++i)
            if (residuals[i] <= limit) kept.push_back(points[i]);
        if (kept.size() == points.size()) break;
        points.swap(kept);
    }
    return true;
}

// Fits the circle of a rim near (centre, radius), view pixels: on each ray the strongest edge
// within `window` of the radius, a circle through those edges, then again in a narrower window.
// Returns the share of rays whose strong edge lies on the fitted circle (0 when no circle fits,
// and the circle is then left as it was). A cap's rim scores near 1; edges of prints, of shadows
// and of the tray's texture do not line up on one circle.
double fitRim(const cv::Mat& grey, QPointF& centre, double& radius, double window, float comparable)
{
    std::vector<RimEdge> edges;
    std::vector<cv::Point2d> points;
    QPointF c = centre;
    double r = radius;
    // The wide window is fitted again while the centre still moves: from a Hough centre a fifth
    // of the radius off, one side of the rim lies outside the window at first.
    for (int pass = 0; pass <= kWidePasses; ++pass) {
        const double w = pass < kWidePasses ? window : 0.07;
        FindRimEdges(grey, c, r, 1 - w, 1 + w, kFitRays, edges, comparable);
        points.clear();
        for (const RimEdge& e : edges)
            if (e.strength >= kEdgeSlope)
                points.emplace_back(c.x() + e.radius * std::cos(e.angle), c.y() + e.radius * std::sin(e.angle));
        QPointF fitted;
        double fittedRadius = 0;
        if (!fitCircle(points, fitted, fittedRadius)) return 0;
        const double moved = std::hypot(fitted.x() - c.x(), fitted.y() - c.y());
        // The wide passes together may not change the radius by more than their window.
        const double was = pass < kWidePasses ? radius : r;
        if (moved > r * w || std::abs(fittedRadius - was) > was * w) return 0;
        c = fitted;
        r = fittedRadius;
        if (pass < kWidePasses && moved < kSettled * r) pass = kWidePasses - 1;
    }
    const double tolerance = std::max(1.0, 0.03 * r);
    FindRimEdges(grey, c, r, 0.9, 1.1, kFitRays, edges, comparable);
    const auto onRim = std::count_if(edges.begin(), edges.end(), [&](const RimEdge& e) {
        return e.strength >= kEdgeSlope && std::abs(e.radius - r) <= tolerance;
    });
    centre = c;
    radius = r;
    return static_cast<double>(onRim) / kFitRays;
}

// The rim of a Hough candidate, fitted from its centre and, when that fits poorly, from starts
// around it: the Hough centre of a crimped rim may lie a third of the radius off, too far for the
// rim's window to reach the near side, and a start nearer the true centre then fits it all round.
CapCircle fitCandidate(const cv::Mat& grey, QPointF houghCentre, double r)
{
    auto fitFrom = [&](QPointF start) {
        CapCircle c;
        c.centre = start;
        c.radius = r;
        c.score = fitRim(grey, c.centre, c.radius, 0.15, kFindComparable);
        if (std::abs(c.radius - r) >= kRadiusSpread * r) c.score = 0;   // a print's ring or the face, not the rim
        return c;
    };
    CapCircle best = fitFrom(houghCentre);
    for (int k = 0; k < kStarts && best.score < kSureScore; ++k) {
        const double angle = 2 * M_PI * k / kStarts;
        const CapCircle c = fitFrom(houghCentre + QPointF(std::cos(angle), std::sin(angle)) * (kStartOffset * r));
        if (c.score > best.score) best = c;
    }
    return best;
}

// Each round shape found votes with its radius in photo pixels, weighed by how well and how long
// its rim shows: a cap's rim is the longest circle that fits all round; prints and crowns make
// shorter ones.
void collectSizeVotes(const GreyView& view, const std::vector<cv::Vec3f>& found, std::vector<std::pair<double, double>>& votes)
{
    for (const cv::Vec3f& f : found) {
        QPointF c(f[0] + 0.5, f[1] + 0.5);
        double r = f[2];
        const double support = fitRim(view.grey, c, r, 0.15, kFindComparable);
        if (support >= kMinScore) votes.emplace_back(r / view.scale, support * r / view.scale);
    }
}

// Keeps the best of circles closer than `apart`; `circles` sorted best first.
std::vector<CapCircle> keepApart(const std::vector<CapCircle>& circles, double apart)
{
    std::vector<CapCircle> kept;
    for (const CapCircle& c : circles) {
        const bool clear = std::none_of(kept.begin(), kept.end(), [&](const CapCircle& k) {
            return std::hypot(k.centre.x() - c.centre.x(), k.centre.y() - c.centre.y()) < apart;
        });
        if (clear) kept.push_back(c);
    }
    return kept;
}

}  // namespace

double TilelibCapture::Capture_FindDiameter() const
{
    const double longSide = std::max(photo_.width(), photo_.height());
    const double shortSide = std::min(photo_.width(), photo_.height());
    const GreyView overview = MakeGreyView(photo_, kOverviewSide / longSide, 0);

    // The sizes are searched an octave at a time, each in a view where its circles are 8 to 16
    // pixels in radius: the Hough transform's cost grows with the radii it tries.
    std::vector<std::pair<double, double>> votes;   // radius in photo pixels, weight
    for (double octave = kTrayMinDiameter / 2; octave < shortSide * kTrayMaxDiameterShare / 2; octave *= 2) {
        const double scale = kOctaveRadius / octave;   // view pixels per photo pixel
        GreyView view;
        if (scale >= overview.scale) {
            // Sizes the overview shows at under 8 pixels in radius are searched from 4; smaller
            // caps need their diameter given.
            if (2 * octave * overview.scale < kOctaveRadius) continue;
            view.grey = overview.grey.clone();
            view.scale = overview.scale;
        } else {
            cv::resize(overview.grey, view.grey, cv::Size(), scale / overview.scale, scale / overview.scale, cv::INTER_AREA);
            view.scale = overview.scale * view.grey.cols / overview.grey.cols;
        }
        cv::GaussianBlur(view.grey, view.grey, cv::Size(), 1.0);
        const double rMin = std::max(4.0, octave * view.scale), rMax = 2 * octave * view.scale;
        std::vector<cv::Vec3f> found = houghCircles(view.grey, rMin, rMax, rMin, 16);
        // The strongest circles are enough to tell the size.
        if (found.size() > kSizeCandidates) found.resize(kSizeCandidates);
        collectSizeVotes(view, found, votes);
    }
    if (votes.empty()) return 0;

    // The caps' size: the heaviest band of radii 8 % wide, then the weighted mean within it.
    double bestWeight = 0, best = 0;
    for (const auto& [r, w] : votes) {
        double sum = 0;
        for (const auto& [r2, w2] : votes)
            if (std::abs(std::log(r2 / r)) < 0.08) sum += w2;
        if (sum > bestWeight) {
            bestWeight = sum;
            best = r;
        }
    }
    double sum = 0, weights = 0;
    for (const auto& [r, w] : votes)
        if (std::abs(std::log(r / best)) < 0.08) {
            sum += r * w;
            weights += w;
        }
    return 2 * sum / weights;
}

std::vector<CapCircle> TilelibCapture::Capture_FindCaps(double diameter, Progress& progress) const
{
    progress.setRange(3, QStringLiteral("Finding caps"));
    progress.keepAlive();
    if (diameter <= 0) diameter = Capture_FindDiameter();
    if (diameter <= 0) return {};
    const double largest = std::min(photo_.width(), photo_.height()) * kTrayMaxDiameterShare;
    if (diameter < kTrayMinDiameter || diameter > largest)
        throw CorvaneError(QStringLiteral("A cap diameter of %1 pixels is outside %2..%3 pixels for a photo of %4 x %5")
                               .arg(diameter, 0, 'f', 1).arg(kTrayMinDiameter).arg(largest, 0, 'f', 0)
                               .arg(photo_.width()).arg(photo_.height()));
    progress.setValue(1);
    progress.keepAlive();

    const GreyView fine = MakeGreyView(photo_, kFineDiameter / diameter, 1.0);
    GreyView work;
    work.scale = std::min(1.0, kWorkDiameter / diameter);
    const double workFromFine = work.scale / fine.scale;
    if (workFromFine < 1) {
        cv::resize(fine.grey, work.grey, cv::Size(), workFromFine, workFromFine, cv::INTER_AREA);
        work.scale = fine.scale * work.grey.cols / fine.grey.cols;
    } else {
        work.grey = fine.grey;
        work.scale = fine.scale;
    }
    const double r = diameter / 2 * work.scale;
    const std::vector<cv::Vec3f> found = houghCircles(work.grey, r * 0.85, r * 1.15, r, 12);
    progress.setValue(2);
    progress.keepAlive();

    std::vector<CapCircle> candidates;
    for (const cv::Vec3f& f : found) {
        const CapCircle c = fitCandidate(work.grey, QPointF(f[0] + 0.5, f[1] + 0.5), r);
        if (c.score >= kMinScore) candidates.push_back(c);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const CapCircle& a, const CapCircle& b) { return a.score > b.score; });
    candidates = keepApart(candidates, 2 * r * kCapsApart);

    const double toFine = fine.scale / work.scale;
    for (CapCircle& c : candidates) {
        QPointF centre = c.centre * toFine;
        double radius = c.radius * toFine;
        fitRim(fine.grey, centre, radius, 0.1, kMeasureComparable);   // a rim that fits no circle there keeps the first one
        c.centre = centre / fine.scale;
        c.radius = radius / fine.scale;
    }
    candidates = keepApart(candidates, diameter * kCapsApart);
    // Reading order: rows of caps top to bottom, each left to right, so tiles are numbered as seen.
    std::stable_sort(candidates.begin(), candidates.end(), [diameter](const CapCircle& a, const CapCircle& b) {
        const auto rowA = std::lround(a.centre.y() / diameter), rowB = std::lround(b.centre.y() / diameter);
        return rowA != rowB ? rowA < rowB : a.centre.x() < b.centre.x();
    });
    progress.setValue(3);
    return candidates;
}
