// Catalogue caps from a tray photo: the caps found on generated trays (every one, nothing else),
// the photos that cannot be captured, the lamp's cast measured and taken out, the flags of a
// glaring or blurred cap, caps of one design grouped at any turn, and adding them to a library, where a
// cancel leaves nothing behind.
#include "base/errors.h"
#include "base/progress.h"
#include "data/tools/cap_painter.h"
#include "imaging/linear_light.h"
#include "support/file_fixtures.h"
#include "support/gui_application.h"
#include "support/photo_fixtures.h"
#include "tilelib/tile_library.h"
#include "tilelib/tray_adding.h"
#include "tilelib/tray_capture.h"
#include "tilelib/tray_look.h"
#include "tray_photos.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// The found circle of each painted cap (within a quarter diameter), or -1.
std::vector<int> matchCaps(const TrayPhoto& tray, const std::vector<CapCircle>& found)
{
    std::vector<int> match;
    for (const TrayCap& cap : tray.caps) {
        int best = -1;
        double bestDistance = cap.radius / 2;
        for (size_t i = 0; i < found.size(); ++i) {
            const QPointF d = found[i].centre - cap.centre;
            if (std::hypot(d.x(), d.y()) < bestDistance) {
                bestDistance = std::hypot(d.x(), d.y());
                best = static_cast<int>(i);
            }
        }
        match.push_back(best);
    }
    return match;
}

std::vector<CapCircle> circlesOf(const TrayCapture& capture)
{
    std::vector<CapCircle> circles;
    for (const CapturedCap& c : capture.caps) circles.push_back(c.circle);
    return circles;
}

TrayPhotoOptions smallTray(uint32_t seed, int caps)
{
    TrayPhotoOptions o;
    o.width = 960;
    o.height = 720;
    o.caps = caps;
    o.seed = seed;
    return o;
}

// The CRC-32 of a PNG chunk (its type and data), so a patched header still reads as valid.
uint32_t pngCrc(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        crc ^= static_cast<uint8_t>(ch);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A progress that answers "cancel" once `steps` values were reported.
class CancelAfter final : public Progress {
public:
    explicit CancelAfter(int steps) : steps_(steps) {}
    void setValue(int value) override { last_ = value; }
    bool cancelled() const override { return last_ >= steps_; }

private:
    int steps_;
    int last_ = -1;
};

// The cap painter draws letters, which needs the application's fonts.
class TrayPhotoCapture : public testing::Test {
protected:
    void SetUp() override { ensureGuiApplication(); }
};
using TrayAdding = TrayPhotoCapture;

}  // namespace

TEST_F(TrayPhotoCapture, FindsEveryCapAndNothingElse)
{
    struct Case {
        uint32_t seed;
        int caps;
        double touching;
        double givenDiameter;   // 0: found from the photo
    };
    // Seeds 80 and 177 lay caps whose Hough centres lie a fifth to a third of the radius off.
    const Case cases[] = {{11, 12, 0.0, 0}, {12, 20, 0.5, 0}, {13, 16, 0.3, 0}, {14, 20, 0.5, -1},
                          {80, 20, 0.2, 0}, {177, 21, 0.3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        TrayPhotoOptions o = smallTray(c.seed, c.caps);
        o.touchingShare = c.touching;
        const TrayPhoto tray = PaintTrayPhoto(o);
        ASSERT_EQ(static_cast<int>(tray.caps.size()), c.caps);
        const double diameter = 2 * tray.caps.front().radius;
        NullProgress quiet;
        const TilelibCapture capture(tray.photo);
        const auto found = capture.Capture_FindCaps(c.givenDiameter < 0 ? diameter : c.givenDiameter, quiet);
        EXPECT_EQ(found.size(), tray.caps.size());
        const std::vector<int> match = matchCaps(tray, found);
        for (size_t i = 0; i < match.size(); ++i) {
            ASSERT_GE(match[i], 0) << "cap " << i << " at " << tray.caps[i].centre.x() << "," << tray.caps[i].centre.y();
            const CapCircle& f = found[static_cast<size_t>(match[i])];
            // The benchmark holds the mean centre error to 2 % of the diameter; here no cap may be
            // off by more than 5 %, nor its radius by more than 8 % (the crimped rim's mean radius
            // is about 2 % inside its tips).
            EXPECT_LT(std::hypot(f.centre.x() - tray.caps[i].centre.x(), f.centre.y() - tray.caps[i].centre.y()), 0.05 * diameter);
            EXPECT_NEAR(f.radius, tray.caps[i].radius, 0.08 * tray.caps[i].radius);
        }
        if (c.givenDiameter == 0) {
            EXPECT_NEAR(capture.Capture_FindDiameter(), diameter, 0.05 * diameter);
        }
    }
}

TEST_F(TrayPhotoCapture, PhotoWithoutCapsGivesNoDetections)
{
    TrayPhotoOptions empty = smallTray(5, 0);
    QImage white(800, 600, QImage::Format_ARGB32);
    white.fill(qRgb(250, 250, 250));
    QImage speck(3, 3, QImage::Format_ARGB32);
    speck.fill(qRgb(20, 120, 40));
    for (const QImage& photo : {PaintTrayPhoto(empty).photo, white, speck}) {
        NullProgress quiet;
        const TrayCapture result = TilelibCapture(photo).Capture_Tray({}, quiet);
        EXPECT_TRUE(result.caps.empty()) << photo.width() << " x " << photo.height();
        EXPECT_TRUE(result.groups.empty());
    }
}

TEST_F(TrayPhotoCapture, PhotosThatCannotBeReadNameTheFile)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.jpg"));
    writeWholeFile(text, "not a picture at all");
    const QString cut = dir.filePath(QStringLiteral("cut.jpg"));
    writeWholeFile(cut, PaintTrayPhoto(smallTray(3, 4)).jpeg.left(600));
    // A PNG whose header claims 30000 x 30000 pixels: refused before anything is decoded.
    const QString huge = dir.filePath(QStringLiteral("huge.png"));
    QImage tiny(1, 1, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    tiny.save(huge);
    QByteArray png = readWholeFile(huge);
    png.replace(16, 8, QByteArray::fromHex("0000753000007530"));
    const uint32_t crc = pngCrc(png.mid(12, 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    writeWholeFile(huge, png);

    struct Case {
        QString path;
        QString says;
    } const cases[] = {{dir.filePath(QStringLiteral("missing.jpg")), QStringLiteral("does not exist")},
                       {text, QStringLiteral("not a picture")},
                       {cut, QStringLiteral("picture")},
                       {huge, QStringLiteral("30000 x 30000 pixels is larger than the 100 megapixels")}};
    for (const Case& c : cases) {
        expectFileError([&] { LoadTrayPhoto(c.path); }, c.path, c.says);
    }
}

TEST_F(TrayPhotoCapture, LampCastIsMeasuredAndTakenOut)
{
    TrayPhotoOptions o = smallTray(21, 14);
    o.castStrength = 0.25;
    const TrayPhoto tray = PaintTrayPhoto(o);
    const TilelibCapture capture(tray.photo);
    NullProgress quiet;
    const TrayCapture result = capture.Capture_Tray({}, quiet);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(result.light.cast[k], tray.light[k], 0.04) << "channel " << k;

    // The centre of every cap after correction against the cap painted under even neutral light.
    const std::vector<int> match = matchCaps(tray, circlesOf(result));
    double corrected = 0, raw = 0;
    for (size_t i = 0; i < tray.caps.size(); ++i) {
        ASSERT_GE(match[i], 0);
        const CapturedCap& cap = result.caps[static_cast<size_t>(match[i])];
        const QImage clean = CleanTrayCap(tray, static_cast<int>(i));
        const double r = 0.3 * tray.caps[i].radius;
        const CieLab want = LinearRgbToLab(MeanLinearColour(clean, QPointF(clean.width() / 2.0, clean.height() / 2.0), r));
        const QPointF inCrop = cap.circle.centre - QPointF(std::lround(cap.circle.centre.x() - cap.crop.width() / 2.0),
                                                           std::lround(cap.circle.centre.y() - cap.crop.height() / 2.0));
        corrected += CIEDE2000(want, LinearRgbToLab(MeanLinearColour(cap.crop, inCrop, r)));
        raw += CIEDE2000(want, LinearRgbToLab(MeanLinearColour(tray.photo, tray.caps[i].centre, r)));
    }
    corrected /= static_cast<double>(tray.caps.size());
    raw /= static_cast<double>(tray.caps.size());
    EXPECT_LT(corrected, 3.0);
    EXPECT_GT(raw, 2 * corrected);

    // A crop is square, transparent outside the rim and opaque inside it.
    const QImage& crop = result.caps.front().crop;
    EXPECT_EQ(crop.width(), crop.height());
    EXPECT_EQ(qAlpha(crop.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(crop.pixel(crop.width() / 2, crop.height() / 2)), 255);
}

TEST_F(TrayPhotoCapture, WhiteCardGivesTheCastAndMustLieOnThePhoto)
{
    TrayPhotoOptions o = smallTray(22, 6);
    o.castStrength = 0.25;
    const TrayPhoto tray = PaintTrayPhoto(o);
    // A patch of bare tray far from every cap stands in for the card.
    QRect card;
    for (int y = 10; y + 40 < o.height && card.isEmpty(); y += 20)
        for (int x = 10; x + 40 < o.width && card.isEmpty(); x += 20) {
            const bool clear = std::all_of(tray.caps.begin(), tray.caps.end(), [&](const TrayCap& c) {
                return std::hypot(c.centre.x() - x - 20, c.centre.y() - y - 20) > 1.6 * c.radius + 30;
            });
            if (clear) card = QRect(x, y, 40, 40);
        }
    ASSERT_FALSE(card.isEmpty());
    const TilelibCapture capture(tray.photo);
    NullProgress quiet;
    const auto circles = capture.Capture_FindCaps(0, quiet);
    const TrayLight light = capture.Capture_MeasureLight(circles, card);
    EXPECT_TRUE(light.fromReference);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(light.cast[k], tray.light[k], 0.04) << "channel " << k;
    const auto gains = light.gainsAt(QPointF(10, 10));
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(gains[k] * tray.light[k], 1.0, 0.05) << "channel " << k;

    EXPECT_THROW(capture.Capture_MeasureLight(circles, QRect(o.width - 10, 0, 40, 40)), CorvaneError);
}

TEST_F(TrayPhotoCapture, GlaringAndBlurredCapsAreFlagged)
{
    TrayPhotoOptions o = smallTray(31, 14);
    o.overexposedCaps = 1;
    o.blurredCaps = 1;
    const TrayPhoto tray = PaintTrayPhoto(o);
    NullProgress quiet;
    const TrayCapture result = TilelibCapture(tray.photo).Capture_Tray({}, quiet);
    const std::vector<int> match = matchCaps(tray, circlesOf(result));
    for (size_t i = 0; i < tray.caps.size(); ++i) {
        ASSERT_GE(match[i], 0);
        const CapturedCap& cap = result.caps[static_cast<size_t>(match[i])];
        EXPECT_EQ(cap.overexposed, tray.caps[i].overexposed) << "cap " << i;
        EXPECT_EQ(cap.blurred, tray.caps[i].blurred) << "cap " << i;
    }
}

TEST_F(TrayPhotoCapture, CapsOfOneDesignFormOneGroup)
{
    struct Case {
        uint32_t seed;
        int caps;
        int designs;
    };
    // Each tray repeats its designs at random turns, under the fixed highlight of the lamp.
    const Case cases[] = {{41, 12, 4}, {44, 24, 6}, {45, 30, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        TrayPhotoOptions o = smallTray(c.seed, c.caps);
        o.designs = c.designs;
        const TrayPhoto tray = PaintTrayPhoto(o);
        NullProgress quiet;
        const TrayCapture result = TilelibCapture(tray.photo).Capture_Tray({}, quiet);
        const std::vector<int> match = matchCaps(tray, circlesOf(result));
        std::set<int> designs;
        for (size_t i = 0; i < tray.caps.size(); ++i) {
            ASSERT_GE(match[i], 0);
            designs.insert(tray.caps[i].design);
            for (size_t j = 0; j < tray.caps.size(); ++j) {
                const bool sameDesign = tray.caps[i].design == tray.caps[j].design;
                const bool sameGroup = result.caps[static_cast<size_t>(match[i])].group == result.caps[static_cast<size_t>(match[j])].group;
                EXPECT_EQ(sameGroup, sameDesign) << "caps " << i << " and " << j << " of designs " << tray.caps[i].design << ", "
                                                 << tray.caps[j].design;
            }
        }
        EXPECT_EQ(result.groups.size(), designs.size());
    }
}

TEST_F(TrayPhotoCapture, LooksOfOneDesignMatchAtAnyTurnAndDesignsStayApart)
{
    // A cap as its crop shows it: centred on a transparent square, the print turned, the shading
    // and highlight where the lamp puts them.
    auto lookOf = [](int design, double turn) {
        const double radius = 50;
        QImage crop(100, 100, QImage::Format_ARGB32);
        crop.fill(Qt::transparent);
        QPainter p(&crop);
        PaintCapOn(p, CapStyleFor(design, kTrayDesigns), QPointF(50, 50), radius, turn);
        p.end();
        return CapLookOf(crop);
    };
    const double limit = DefaultGroupDistance();
    // Stripes, a letter, a logo, thin rings and a star: prints whose every turn looks different.
    for (const int design : {57, 23, 186, 86, 4}) {
        const CapLook upright = lookOf(design, 0);
        for (const double turn : {7.0, 45.0, 133.0, 251.0})
            EXPECT_LT(CapLookDistance(upright, lookOf(design, turn), limit), limit) << "design " << design << " turned " << turn;
    }
    // Neighbouring designs, the same print in another colour, and two plain caps of near colours.
    const std::pair<int, int> apart[] = {{23, 24}, {57, 65}, {186, 194}, {4, 279}, {300, 301}};
    for (const auto& [a, b] : apart)
        EXPECT_GE(CapLookDistance(lookOf(a, 0), lookOf(b, 30), limit), limit) << "designs " << a << " and " << b;
}

TEST_F(TrayAdding, OneTilePerDesignAndAgainNothingNew)
{
    QTemporaryDir dir;
    auto lib = makeEmptyLibrary(dir.filePath(QStringLiteral("lib")), 200, 200);
    TrayPhotoOptions o = smallTray(42, 10);
    o.designs = 3;
    const TrayPhoto tray = PaintTrayPhoto(o);
    NullProgress quiet;
    const TilelibCapture capture(tray.photo);
    const QString photo = dir.filePath(QStringLiteral("My Tray.jpg"));

    const TrayCapture first = capture.Capture_Tray({}, quiet, lib.get());
    const TrayAddReport added = AddTrayCaps(*lib, first, photo, true, quiet);
    EXPECT_EQ(added.added, static_cast<int>(first.groups.size()));
    EXPECT_EQ(lib->Count, added.added);
    int counted = 0;
    for (const TrayAddReport::Tile& t : added.tiles) {
        EXPECT_TRUE(t.fileName.startsWith(QStringLiteral("My Tray_cap_"))) << t.fileName.toStdString();
        EXPECT_TRUE(lib->ImgFileExists(t.fileName));
        counted += t.count;
    }
    EXPECT_EQ(counted, 10);
    EXPECT_TRUE(QFile::exists(lib->GetFullName(0)));

    // The same tray again: every design is in the library now, so only counts come back.
    const TrayCapture second = capture.Capture_Tray({}, quiet, lib.get());
    const TrayAddReport again = AddTrayCaps(*lib, second, photo, true, quiet);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(lib->Count, added.added);
    for (const CapGroup& g : second.groups) EXPECT_GE(g.libraryTile, 0);
}

TEST_F(TrayAdding, CancelLeavesNothingHalfAdded)
{
    QTemporaryDir dir;
    auto lib = makeEmptyLibrary(dir.filePath(QStringLiteral("lib")), 200, 200);
    ASSERT_TRUE(lib->AddImgFile2(writeCapPhoto(dir.filePath(QStringLiteral("photos")), QStringLiteral("old.png"), 200, 200,
                                               qRgb(200, 20, 20))));
    const TrayPhoto tray = PaintTrayPhoto(smallTray(43, 8));
    NullProgress quiet;
    const TrayCapture capture = TilelibCapture(tray.photo).Capture_Tray({}, quiet);
    CancelAfter cancel(3);
    const TrayAddReport report = AddTrayCaps(*lib, capture, dir.filePath(QStringLiteral("tray.jpg")), false, cancel);
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.added, 0);
    EXPECT_EQ(lib->Count, 1);
    for (const char* folder : {"source", "ready"})
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("lib/%1").arg(QLatin1String(folder)))).entryList(QDir::Files),
                  QStringList{QStringLiteral("old.png")});
}
