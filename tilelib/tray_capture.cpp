// Reading a tray photo, cutting each cap out of it as a corrected square tile with a transparent
// outside, and flagging the crops a tile should not be made from unseen.
#include "tilelib/tray_capture.h"

#include "base/errors.h"
#include "base/progress.h"
#include "imaging/linear_light.h"
#include "tilelib/tray_pixels.h"

#include <QFileInfo>
#include <QImageReader>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kClippedByte = 250;          // a channel this bright has lost its detail
constexpr double kOverexposedShare = 0.03; // share of a cap's face clipped that flags it
constexpr int kBlurRays = 48;
constexpr double kBlurredFactor = 2.0;     // a rim this many times softer than the photo's typical rim
constexpr double kSharpEnough = 1.5;       // pixels of blur nobody sees on a tile

// Works on its own copy. For an even size it returns the upper middle value: {1, 2, 3, 4} gives 3.
// An empty list gives 0.
double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    const auto mid = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

// The blur of the cap's rim: across each ray's edge, the step in grey over the steepest slope is
// sqrt(2 pi) times a Gaussian blur's sigma.
double rimBlur(const QImage& photo, const CapCircle& circle)
{
    // The box reaches 1.25 radii so the rays' 0.9 to 1.1 band lies inside it. A cap cut off by the
    // photo's border down to less than 8 pixels gives 0, meaning no blur was measured.
    const double reach = circle.radius * 1.25;
    const QRect box = QRect(static_cast<int>(std::floor(circle.centre.x() - reach)),
                            static_cast<int>(std::floor(circle.centre.y() - reach)),
                            static_cast<int>(std::ceil(2 * reach)) + 1, static_cast<int>(std::ceil(2 * reach)) + 1)
                          .intersected(photo.rect());
    if (box.width() < 8 || box.height() < 8) return 0;
    cv::Mat grey8, grey;
    cv::cvtColor(PhotoPixels(photo)(cv::Rect(box.x(), box.y(), box.width(), box.height())), grey8, cv::COLOR_BGRA2GRAY);
    grey8.convertTo(grey, CV_32F);
    std::vector<RimEdge> edges;
    FindRimEdges(grey, circle.centre - QPointF(box.x(), box.y()), circle.radius, 0.9, 1.1, kBlurRays, edges);
    std::vector<double> widths;
    for (const RimEdge& e : edges)
        if (e.strength >= 3 && e.step >= 12) widths.push_back(e.step / (e.strength * std::sqrt(2 * M_PI)));
    // At least 48 / 4 = 12 of the rays must give a usable edge, else the blur is 0 (not measured).
    return widths.size() >= kBlurRays / 4 ? median(widths) : 0;
}

}  // namespace

QImage LoadTrayPhoto(const QString& path)
{
    if (!QFileInfo(path).isFile()) throwFileError(path, QStringLiteral("the photo does not exist"));
    QImageReader reader(path);
    reader.setAutoTransform(true);   // a phone's portrait photo stands up as it was taken
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        throwFileError(path, QStringLiteral("not a picture that can be read (%1)").arg(reader.errorString()));
    // The size comes from the file header before decoding. The product is taken in 64 bits because
    // 50000 × 50000 would overflow an int.
    if (static_cast<qint64>(size.width()) * size.height() > kTrayPhotoMaxPixels)
        throwFileError(path, QStringLiteral("a photo of %1 x %2 pixels is larger than the %3 megapixels a tray photo may have")
                                 .arg(size.width()).arg(size.height()).arg(kTrayPhotoMaxPixels / 1'000'000));
    // The limit is in MB: 400,000,000 bytes / 1,048,576 is 381 after integer division, plus 1
    // gives 382.
    reader.setAllocationLimit(static_cast<int>(kTrayPhotoMaxPixels * 4 / (1024 * 1024) + 1));
    const QImage photo = reader.read();
    if (photo.isNull()) throwFileError(path, QStringLiteral("the picture cannot be read: %1").arg(reader.errorString()));
    return photo.convertToFormat(QImage::Format_ARGB32);
}

TilelibCapture::TilelibCapture(const QImage& photo)
    : photo_(photo.format() == QImage::Format_ARGB32 || photo.format() == QImage::Format_RGB32
                 ? photo
                 : photo.convertToFormat(QImage::Format_ARGB32))
{
}

CapturedCap TilelibCapture::Capture_Cut(const CapCircle& circle, const TrayLight& light) const
{
    CapturedCap cap;
    cap.circle = circle;
    // For r = 20.3 the side is 41, placed with its left edge at round(cx − 20.5).
    const int side = std::max(1, static_cast<int>(std::ceil(2 * circle.radius)));
    const int left = static_cast<int>(std::lround(circle.centre.x() - side / 2.0));
    const int top = static_cast<int>(std::lround(circle.centre.y() - side / 2.0));
    // One set of gains, taken at the cap's centre, corrects the whole cap.
    const auto gains = light.gainsAt(circle.centre);
    const float g[3] = {static_cast<float>(gains[0]), static_cast<float>(gains[1]), static_cast<float>(gains[2])};
    // Corrected bytes from a table per channel: one lookup per pixel and channel.
    std::array<std::array<uchar, 256>, 3> corrected;
    for (size_t k = 0; k < 3; ++k)
        for (int v = 0; v < 256; ++v) corrected[k][static_cast<size_t>(v)] = static_cast<uchar>(LinearToSrgb(SrgbToLinear(v) * g[k]));

    QImage crop(side, side, QImage::Format_ARGB32);
    crop.fill(Qt::transparent);
    int face = 0, clipped = 0;
    const double r = circle.radius;
    for (int y = 0; y < side; ++y) {
        const int py = top + y;
        if (py < 0 || py >= photo_.height()) continue;
        const auto* src = reinterpret_cast<const QRgb*>(photo_.constScanLine(py));
        auto* dst = reinterpret_cast<QRgb*>(crop.scanLine(y));
        const double dy = py + 0.5 - circle.centre.y();
        for (int x = 0; x < side; ++x) {
            const int px = left + x;
            if (px < 0 || px >= photo_.width()) continue;
            const double d = std::hypot(px + 0.5 - circle.centre.x(), dy);
            // Anti-aliased rim: a pixel centre at d = r gets alpha 0.5. From d ≥ r + 0.5 the alpha
            // is 0 and the pixel stays transparent.
            const double alpha = std::clamp(r - d + 0.5, 0.0, 1.0);
            if (alpha <= 0) continue;
            const QRgb v = src[px];
            // Only the inner 95 % counts as face, so the rim and the tray stay out of the clipping
            // share. The raw bytes are checked before correction.
            if (d < 0.95 * r) {
                ++face;
                if (qRed(v) >= kClippedByte || qGreen(v) >= kClippedByte || qBlue(v) >= kClippedByte) ++clipped;
            }
            dst[x] = qRgba(corrected[0][static_cast<size_t>(qRed(v))], corrected[1][static_cast<size_t>(qGreen(v))],
                           corrected[2][static_cast<size_t>(qBlue(v))], static_cast<int>(std::lround(alpha * 255)));
        }
    }
    cap.crop = crop;
    // With 1000 face pixels, 31 clipped flags the cap and 30 does not.
    cap.overexposed = face > 0 && clipped > kOverexposedShare * face;
    cap.edgeWidth = rimBlur(photo_, circle);
    return cap;
}

void FlagBlurredCaps(std::vector<CapturedCap>& caps)
{
    std::vector<double> widths;
    for (const CapturedCap& c : caps)
        if (c.edgeWidth > 0) widths.push_back(c.edgeWidth);
    const double typical = median(widths);
    // The limit is the larger of 1.5 pixels and twice the median: a median of 1.0 gives 2.0, a
    // median of 0.5 gives 1.5. A cap whose blur is 0 is never flagged.
    for (CapturedCap& c : caps) c.blurred = c.edgeWidth > std::max(kSharpEnough, kBlurredFactor * typical);
}

TrayCapture TilelibCapture::Capture_Tray(const TrayCaptureOptions& options, Progress& progress, const TTilelib* library) const
{
    TrayCapture result;
    const std::vector<CapCircle> circles = Capture_FindCaps(options.diameter, progress);
    std::vector<double> diameters;
    for (const CapCircle& c : circles) diameters.push_back(2 * c.radius);
    // With no diameter given and no caps found, the median of an empty list makes this 0.
    result.diameter = options.diameter > 0 ? options.diameter : median(diameters);
    // The light must be measured before cutting, because every cut applies its gains.
    result.light = Capture_MeasureLight(circles, options.reference);
    progress.setRange(static_cast<int>(circles.size()), QStringLiteral("Cutting out caps"));
    for (size_t i = 0; i < circles.size(); ++i) {
        progress.setValue(static_cast<int>(i));
        progress.keepAlive();
        result.caps.push_back(Capture_Cut(circles[i], result.light));
    }
    progress.setValue(static_cast<int>(circles.size()));
    // Runs only after every cap is cut, because the limit depends on the median blur of all rims.
    FlagBlurredCaps(result.caps);
    result.groups = GroupCaps(result.caps, options.groupDistance > 0 ? options.groupDistance : DefaultGroupDistance(), library);
    return result;
}
