// Cataloguing caps from one photo of a tray: finding every cap, cutting it out as a square tile
// with a transparent outside, taking the lamp's colour cast out of it, flagging crops that are
// overexposed or blurred, and grouping caps of one design. No windows: the library editor's tray
// window and corvane-cli both call this. Coordinates are pixels of the photo with pixel (x, y)
// covering [x, x + 1) x [y, y + 1), so the centre of the top-left pixel is (0.5, 0.5).
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <array>
#include <vector>

class Progress;
class TTilelib;

// One cap on the photo: the circle of its rim.
struct CapCircle {
    QPointF centre;
    double radius = 0;
    double score = 0;   // share of the rim where the photo shows an edge, 0..1
};

// The lamp's light as the photo shows it, and how to take it out.
struct TrayLight {
    bool fromReference = false;       // measured on a marked white card rather than on the tray
    std::array<double, 3> cast{1, 1, 1};  // the light's colour at the photo's centre: linear gains, luminance 1
    double level = 1;                 // linear luminance a neutral surface is given after correction
    // Linear-light colour of a neutral surface across the photo: per channel c0 + c1 u + c2 v +
    // c3 u^2 + c4 uv + c5 v^2, with u, v the position scaled to -1..1 over width and height.
    std::array<std::array<double, 6>, 3> surface{};
    QSize photoSize;

    // The linear colour a neutral surface shows at `point`.
    std::array<double, 3> neutralAt(QPointF point) const;
    // Per-channel linear gains that make a neutral surface at `point` neutral at `level`.
    std::array<double, 3> gainsAt(QPointF point) const;
};

struct CapturedCap {
    CapCircle circle;
    QImage crop;            // ARGB32 square of side ceil(2 x radius), transparent outside the rim, corrected
    bool overexposed = false;
    bool blurred = false;
    double edgeWidth = 0;   // the rim's blur in photo pixels (a Gaussian's sigma)
    int group = -1;         // index into TrayCapture::groups
};

// Caps of one design: one tile whose stock is the group's size.
struct CapGroup {
    std::vector<int> caps;   // indices into TrayCapture::caps; the first is the group's tile
    int libraryTile = -1;    // the library's tile of this design, when it holds one already
};

struct TrayCapture {
    double diameter = 0;     // the caps' diameter on the photo, given or found
    TrayLight light;
    std::vector<CapturedCap> caps;
    std::vector<CapGroup> groups;
};

struct TrayCaptureOptions {
    double diameter = 0;   // the caps' diameter in photo pixels; 0 finds it from the photo
    QRect reference;       // a white card on the photo; empty takes the light from the tray itself
    double groupDistance = 0;  // look distance under which two caps are one design; 0 the default
};

// The largest photo taken, in pixels: a 100-megapixel picture already needs 400 MB to hold.
inline constexpr qint64 kTrayPhotoMaxPixels = 100'000'000;
// The photo's diameter range in which caps are looked for: from this many pixels ...
inline constexpr double kTrayMinDiameter = 16;
// ... to this share of the photo's shorter side.
inline constexpr double kTrayMaxDiameterShare = 0.5;

// Reads a tray photo (JPEG, PNG, BMP, TIFF) as ARGB32. Throws CorvaneError naming the file when it
// is missing, not a picture, or larger than kTrayPhotoMaxPixels (checked before decoding).
QImage LoadTrayPhoto(const QString& path);

class TilelibCapture {
public:
    // The photo is kept (shared, not copied); it must be ARGB32 or RGB32.
    explicit TilelibCapture(const QImage& photo);

    // The circles of the caps, best first. diameter 0 finds the caps' size first; a photo without
    // caps gives none. Throws CorvaneError when the diameter is outside the range looked in.
    std::vector<CapCircle> Capture_FindCaps(double diameter, Progress& progress) const;
    // The caps' diameter: the size of the strongest round shapes on the photo, 0 when none is.
    double Capture_FindDiameter() const;
    // The light, measured on the tray around the caps or on the white card `reference` (photo
    // pixels; must lie inside the photo, else CorvaneError).
    TrayLight Capture_MeasureLight(const std::vector<CapCircle>& caps, const QRect& reference) const;
    // Cap `circle` cut out, corrected for `light`, with its flags.
    CapturedCap Capture_Cut(const CapCircle& circle, const TrayLight& light) const;
    // Everything at once: find, measure, cut, group (against `library` too when given).
    TrayCapture Capture_Tray(const TrayCaptureOptions& options, Progress& progress,
                             const TTilelib* library = nullptr) const;

    const QImage& photo() const { return photo_; }

private:
    QImage photo_;
};

// The default look distance (CapLookDistance) under which two caps count as one design.
double DefaultGroupDistance();
// Groups caps of one design: caps whose looks, at the turn that fits best, are closer than
// `distance`, and the caps close to those; a group with a cap whose colour signature matches a tile
// of `library` (any of its turns) names it. Sets every cap's group.
std::vector<CapGroup> GroupCaps(std::vector<CapturedCap>& caps, double distance, const TTilelib* library);
// Crops flagged overexposed or blurred after all caps are cut: a rim blurred much more than the
// photo's typical rim is blurred.
void FlagBlurredCaps(std::vector<CapturedCap>& caps);
