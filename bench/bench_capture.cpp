// Catalogue caps from tray photos made by the project's own cap painter, where every cap's place,
// size and clean colour are known. Measures on a set of generated trays (20 to 200 caps, touching
// caps, a textured tray, uneven coloured light, blur and JPEG):
//   recall and precision of the caps found (a find within a quarter diameter of a cap, one each),
//   the centre error in % of the diameter (mean over found caps),
//   the mean CIEDE2000 between each cap's centre colour after correction and the clean cap's, and
//   the same before correction;
//   how caps are grouped: the share of pairs of caps of one design put in one group, and the pairs
//   of two designs put in one group (wrongly);
// then times a 24-megapixel tray of 100 caps from its JPEG file to corrected, grouped crops
// (best of three). The last line is
//   capture: recall <r> %, precision <p> %, centre error <e> %, colour dE00 <c> (uncorrected <u>), <ms> ms for 100 caps
// Usage: bench_capture [trays]   (default 8)
//        bench_capture --tray-photo FILE.jpg   writes one generated tray of 40 caps to look at
#include "base/progress.h"
#include "imaging/linear_light.h"
#include "support/tray_photos.h"
#include "tilelib/tray_capture.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

constexpr double kCentreShare = 0.3;   // the centre colour: the disc of this share of the radius

struct Tally {
    int truth = 0, found = 0, matched = 0;
    double centreError = 0;   // sum over matched caps, in diameters
    double corrected = 0, uncorrected = 0;   // sums of dE00 over matched caps
    int colours = 0;
    int samePairs = 0, sameGrouped = 0, otherPairs = 0, otherGrouped = 0;
};

void measure(const TrayPhoto& tray, const TrayCapture& capture, Tally& tally, bool verbose)
{
    tally.truth += static_cast<int>(tray.caps.size());
    tally.found += static_cast<int>(capture.caps.size());
    std::vector<bool> taken(capture.caps.size(), false);
    std::vector<int> found(tray.caps.size(), -1);   // the capture's cap of each painted one
    for (size_t t = 0; t < tray.caps.size(); ++t) {
        const TrayCap& truth = tray.caps[t];
        const double diameter = 2 * truth.radius;
        int best = -1;
        double bestDistance = diameter / 4;
        for (size_t i = 0; i < capture.caps.size(); ++i) {
            if (taken[i]) continue;
            const QPointF d = capture.caps[i].circle.centre - truth.centre;
            const double distance = std::hypot(d.x(), d.y());
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<int>(i);
            }
        }
        if (best < 0) {
            if (verbose) std::printf("  missed cap at %.0f,%.0f (design %d)\n", truth.centre.x(), truth.centre.y(), truth.design);
            continue;
        }
        taken[static_cast<size_t>(best)] = true;
        found[t] = best;
        ++tally.matched;
        tally.centreError += bestDistance / diameter;

        const CapturedCap& cap = capture.caps[static_cast<size_t>(best)];
        const QImage clean = CleanTrayCap(tray, static_cast<int>(t));
        const CieLab want = LinearRgbToLab(MeanLinearColour(clean, QPointF(clean.width() / 2.0, clean.height() / 2.0),
                                                              truth.radius * kCentreShare));
        const double side = cap.crop.width();
        const QPointF cropCentre = cap.circle.centre - QPointF(std::lround(cap.circle.centre.x() - side / 2.0),
                                                               std::lround(cap.circle.centre.y() - side / 2.0));
        const CieLab got = LinearRgbToLab(MeanLinearColour(cap.crop, cropCentre, cap.circle.radius * kCentreShare));
        const CieLab raw = LinearRgbToLab(MeanLinearColour(tray.photo, truth.centre, truth.radius * kCentreShare));
        tally.corrected += CIEDE2000(want, got);
        tally.uncorrected += CIEDE2000(want, raw);
        ++tally.colours;
    }
    for (size_t i = 0; i < tray.caps.size(); ++i)
        for (size_t j = i + 1; j < tray.caps.size(); ++j) {
            if (found[i] < 0 || found[j] < 0) continue;
            const bool grouped = capture.caps[static_cast<size_t>(found[i])].group == capture.caps[static_cast<size_t>(found[j])].group;
            const bool same = tray.caps[i].design == tray.caps[j].design;
            if (verbose && same != grouped)
                std::printf("  caps at %.0f,%.0f and %.0f,%.0f (designs %d, %d) %s\n", tray.caps[i].centre.x(), tray.caps[i].centre.y(),
                            tray.caps[j].centre.x(), tray.caps[j].centre.y(), tray.caps[i].design, tray.caps[j].design,
                            grouped ? "grouped" : "apart");
            if (same) {
                ++tally.samePairs;
                tally.sameGrouped += grouped ? 1 : 0;
            } else {
                ++tally.otherPairs;
                tally.otherGrouped += grouped ? 1 : 0;
            }
        }
    if (verbose)
        for (size_t i = 0; i < capture.caps.size(); ++i)
            if (!taken[i])
                std::printf("  false find at %.0f,%.0f r %.1f score %.2f\n", capture.caps[i].circle.centre.x(),
                            capture.caps[i].circle.centre.y(), capture.caps[i].circle.radius, capture.caps[i].circle.score);
}

size_t designsOf(const TrayPhoto& tray)
{
    std::set<int> designs;
    for (const TrayCap& cap : tray.caps) designs.insert(cap.design);
    return designs.size();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--tray-photo") == 0) {
        TrayPhotoOptions o;
        o.width = 1500;
        o.height = 1000;
        o.caps = 40;
        o.designs = 30;
        o.seed = 2026;
        QFile out(QString::fromLocal8Bit(argv[2]));
        const QByteArray jpeg = PaintTrayPhoto(o).jpeg;
        return out.open(QIODevice::WriteOnly) && out.write(jpeg) == jpeg.size() ? 0 : 1;
    }
    const int trays = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
    const bool verbose = std::getenv("CORVANE_BENCH_VERBOSE") != nullptr;
    NullProgress quiet;

    Tally tally;
    for (int k = 0; k < trays; ++k) {
        TrayPhotoOptions o;
        o.caps = 20 + (180 * k) / std::max(1, trays - 1);
        o.width = 2400;
        o.height = 1800;
        o.designs = k % 2 == 0 ? 0 : std::max(4, o.caps / 4);   // every other tray repeats designs
        o.seed = 9100 + static_cast<uint32_t>(k);
        const TrayPhoto tray = PaintTrayPhoto(o);
        const TilelibCapture capture(tray.photo);
        const TrayCapture result = capture.Capture_Tray({}, quiet);
        Tally one;
        measure(tray, result, one, verbose);
        std::printf("tray %d: %d caps of %.0f px, found %d, matched %d, diameter %.1f, cast %.2f %.2f %.2f (lamp %.2f %.2f %.2f), "
                    "dE00 %.2f (uncorrected %.2f), %zu groups of %zu designs\n",
                    k, one.truth, 2 * tray.caps.front().radius, one.found, one.matched, result.diameter, result.light.cast[0],
                    result.light.cast[1], result.light.cast[2], tray.light[0], tray.light[1], tray.light[2],
                    one.colours ? one.corrected / one.colours : 0.0, one.colours ? one.uncorrected / one.colours : 0.0,
                    result.groups.size(), designsOf(tray));
        tally.truth += one.truth;
        tally.found += one.found;
        tally.matched += one.matched;
        tally.centreError += one.centreError;
        tally.corrected += one.corrected;
        tally.uncorrected += one.uncorrected;
        tally.colours += one.colours;
        tally.samePairs += one.samePairs;
        tally.sameGrouped += one.sameGrouped;
        tally.otherPairs += one.otherPairs;
        tally.otherGrouped += one.otherGrouped;
    }

    // The timed job: a 24-megapixel photo of 100 caps, read from its file.
    TrayPhotoOptions big;
    big.width = 6000;
    big.height = 4000;
    big.caps = 100;
    big.seed = 24;
    const TrayPhoto bigTray = PaintTrayPhoto(big);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tray.jpg"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bigTray.jpeg) != bigTray.jpeg.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    double bestMs = 1e30;
    size_t bigFound = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const TilelibCapture capture(LoadTrayPhoto(file));
        const TrayCapture result = capture.Capture_Tray({}, quiet);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        bestMs = std::min(bestMs, ms);
        bigFound = result.caps.size();
    }
    std::printf("24-megapixel tray: %zu of %zu caps found\n", bigFound, bigTray.caps.size());

    std::printf("grouping: %.1f %% of %d pairs of one design in one group, %d of %d pairs of two designs\n",
                tally.samePairs ? 100.0 * tally.sameGrouped / tally.samePairs : 100.0, tally.samePairs, tally.otherGrouped,
                tally.otherPairs);
    const double recall = tally.truth ? 100.0 * tally.matched / tally.truth : 0;
    const double precision = tally.found ? 100.0 * tally.matched / tally.found : 100;
    const double centre = tally.matched ? 100.0 * tally.centreError / tally.matched : 0;
    std::printf("capture: recall %.1f %%, precision %.1f %%, centre error %.2f %%, colour dE00 %.2f (uncorrected %.2f), %.0f ms for 100 caps\n",
                recall, precision, centre, tally.colours ? tally.corrected / tally.colours : 0.0,
                tally.colours ? tally.uncorrected / tally.colours : 0.0, bestMs);
    return 0;
}
