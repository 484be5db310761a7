// Adding the 335 photos of the supplied cap library to a new library of the same tile size, as
// the library editor's "Add Tile Sample" and `corvane-cli library add` do: with all threads and
// with one; the turned signatures against turning the full ready photo (the straightforward way:
// their difference and its time); `corvane-cli library add` against an older one given by
// --baseline FILE; metapixel-prepare on the same photos when it is on the PATH.
// Prints as its last line:
//   library: <ms> ms per photo (one thread <ms>, <x>x)[, baseline cli <ms> per photo][, metapixel-prepare <ms> per photo]
#include "content/first_run.h"
#include "core/core_state.h"
#include "base/progress.h"
#include "imaging/bitmap_ops.h"
#include "imaging/color_signature.h"
#include "tilelib/library_editing.h"
#include "tilelib/tile_library.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// Overrides nothing of ExtractionDisplay; it is handed to the first-run install, whose display
// this bench does not need.
class Silent final : public ExtractionDisplay {};

// A new, emptied library carrying every setting of model except the root, which points at folder
// with a trailing slash; the folder is created here so adding tiles can write into it.
std::unique_ptr<TTilelib> emptyLibraryLike(const TTilelib& model, const QString& folder)
{
    auto lib = std::make_unique<TTilelib>();
    lib->emptytilelib();
    // Copied after emptytilelib, so the model's settings are what remain whatever that call
    // resets.
    lib->cfg = model.cfg;
    lib->cfg.Rootpath.assign(folder + QLatin1Char('/'));
    QDir().mkpath(folder);
    return lib;
}

// Adds every photo with AddTilePhotos into a fresh library in folder and returns the milliseconds
// taken; the library is handed back through lib for later checks.
double addAll(const TTilelib& model, const QString& folder, const QStringList& photos, int workers,
              std::unique_ptr<TTilelib>& lib)
{
    lib = emptyLibraryLike(model, folder);
    NullProgress progress;
    QElapsedTimer watch;
    // Started after the library is made, so only the adding is timed.
    watch.start();
    const TilePhotoReport report = AddTilePhotos(*lib, photos, progress, workers);
    const double ms = double(watch.nsecsElapsed()) / 1e6;
    // A partial library would time less work, so the bench stops instead of reporting it.
    if (report.added != photos.size()) {
        std::fprintf(stderr, "library: only %d of %d photos were added\n", report.added, int(photos.size()));
        std::exit(1);
    }
    return ms;
}

// The turned signatures read from the full ready photos, against those the library stored.
void compareTurns(const TTilelib& lib)
{
    double total = 0, count = 0;
    int worst = 0;
    QElapsedTimer watch;
    watch.start();
    // For each tile, turns k = 1..11 give 30 to 330 degrees, compared with ICinfo[1 + k]; for
    // example k = 3 turns 90 degrees and checks ICinfo[4].
    for (int t = 0; t < lib.Count; ++t) {
        const QImage ready = QImage(lib.GetFullName(t)).convertToFormat(QImage::Format_ARGB32);
        for (int k = 1; k < 12; ++k) {
            QImage turned = ready.copy();
            RotateBitmap(turned, float(k * 30));
            TimgColorInfo reference;
            // Zeroed so no byte holds leftover stack contents before ReadImgColorInfo fills it.
            std::memset(&reference, 0, sizeof reference);
            ReadImgColorInfo(turned, TRectF{0, 0, float(turned.width()), float(turned.height())}, reference);
            const TimgColorInfo& stored = lib.items[t].ICinfo[1 + k];
            // 64 grid cells of three channels each: 192 differences per turn, 2112 per tile over
            // the 11 turns.
            for (int i = 0; i < 64; ++i) {
                const Trgba a = reference.ci64[i].rgba, b = stored.ci64[i].rgba;
                for (int d : {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) {
                    total += d;
                    worst = std::max(worst, d);
                    ++count;
                }
            }
        }
    }
    // The time covers loading, turning and reading every photo; max(1, ...) keeps an empty library
    // from dividing by zero.
    std::printf("library: turned signatures against turning the full photo (%.1f ms per photo that way): "
                "mean grid channel difference %.3f, largest %d\n",
                double(watch.nsecsElapsed()) / 1e6 / std::max(1, lib.Count), total / std::max(1.0, count), worst);
}

// Runs program to its end, with CORVANE_USER_DIR pointing at userDir, and returns its wall time in
// milliseconds; a crash or non-zero exit prints its error output and ends the bench.
double runProcess(const QString& program, const QStringList& args, const QString& userDir)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_USER_DIR"), userDir);
    process.setProcessEnvironment(env);
    QElapsedTimer watch;
    watch.start();
    process.start(program, args);
    // -1 waits with no time limit, so a slow run is never cut short.
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "library: %s failed:\n%s\n", qPrintable(program), process.readAllStandardError().constData());
        std::exit(1);
    }
    return double(watch.nsecsElapsed()) / 1e6;
}

// `corvane-cli library create` and `library add` of every photo, timed together.
double cliAdd(const QString& cli, const TTilelib& model, const QString& folder, const QStringList& photos,
              const QString& userDir)
{
    // The CLI library copies the model's size, unit and DPI, so it holds tiles the same size as
    // the in-process runs; any unit but kLibUnitInch is passed as mm.
    const QStringList create = {QStringLiteral("library"), QStringLiteral("create"), folder,
                                QStringLiteral("--name"), QStringLiteral("Bench"),
                                QStringLiteral("--width"), QString::number(model.cfg.Widthf),
                                QStringLiteral("--height"), QString::number(model.cfg.Heightf),
                                QStringLiteral("--unit"), model.cfg.SizeUnit == kLibUnitInch ? QStringLiteral("inch") : QStringLiteral("mm"),
                                QStringLiteral("--dpi"), QString::number(model.cfg.DPI)};
    // Both processes are timed, so each per-photo figure includes two process start-ups spread
    // over the photos.
    return runProcess(cli, create, userDir) +
           runProcess(cli, QStringList{QStringLiteral("library"), QStringLiteral("add"), folder} + photos, userDir);
}

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets QGuiApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Index 0 is the program itself, so only a later --baseline counts; value(at + 1) is empty
    // when the flag comes last.
    const int at = int(args.indexOf(QStringLiteral("--baseline")));
    const QString baseline = at > 0 ? args.value(at + 1) : QString();

    QTemporaryDir work;
    const QString user = work.filePath(QStringLiteral("user"));
    // Program and user folders both lie in the temporary directory, which is removed when work
    // goes out of scope.
    const CorePaths paths = CorePaths::startup(work.path(), user);
    Silent silent;
    InstallFirstRunContent(paths, ReadEmbeddedResource, silent);
    const QString supplied = joinPath(paths.UserTilelibPath, kDefaultLibraryFolder);
    auto model = std::make_unique<TTilelib>();
    model->LoadTilelib(TileLibFileName(supplied));
    QStringList photos;
    const QDir sources(joinPath(supplied, QStringLiteral("source")));
    // Sorted by name, so photos are added in the same order on every run.
    for (const QString& name : sources.entryList(QDir::Files, QDir::Name)) photos << sources.filePath(name);
    std::printf("library: %d photos into a library of %d x %d pixels, %u threads\n", int(photos.size()),
                model->cfg.widthPx, model->cfg.heightPx, std::thread::hardware_concurrency());

    std::unique_ptr<TTilelib> lib;
    // The first run also brings the photos into the file cache.
    const double one = addAll(*model, work.filePath(QStringLiteral("one")), photos, 0, lib);
    // Workers 0 and -1 are the runs reported as one thread and all threads; lib keeps the
    // all-threads library, which compareTurns reads.
    const double all = addAll(*model, work.filePath(QStringLiteral("all")), photos, -1, lib);
    const double perPhoto = all / photos.size(), perPhotoOne = one / photos.size();
    compareTurns(*lib);

    QString tail;
    const QString cli = QStringLiteral(CORVANE_CLI_PATH);
    const double cliMs = cliAdd(cli, *model, work.filePath(QStringLiteral("cli")), photos, user);
    std::printf("library: corvane-cli library create + add %.1f ms per photo\n", cliMs / photos.size());
    if (!baseline.isEmpty()) {
        const double before = cliAdd(baseline, *model, work.filePath(QStringLiteral("baseline")), photos, user);
        std::printf("library: baseline corvane-cli library create + add %.1f ms per photo\n", before / photos.size());
        // The ratio is baseline over current, so a value above 1 means the current CLI is faster.
        tail += QStringLiteral(", cli %1 per photo against baseline cli %2 (%3x)")
                    .arg(cliMs / photos.size(), 0, 'f', 1).arg(before / photos.size(), 0, 'f', 1).arg(before / cliMs, 0, 'f', 1);
    }
    const QString prepare = QStandardPaths::findExecutable(QStringLiteral("metapixel-prepare"));
    if (!prepare.isEmpty()) {
        const QString table = work.filePath(QStringLiteral("metapixel"));
        QDir().mkpath(table);
        // Tiles of 32 x 32 pixels, read from the same source photos.
        const double ms = runProcess(prepare, {QStringLiteral("--width=32"), QStringLiteral("--height=32"), sources.path(), table}, user);
        tail += QStringLiteral(", metapixel-prepare %1 per photo").arg(ms / photos.size(), 0, 'f', 1);
    }
    // The speed-up is the one-thread time over the all-threads time.
    std::printf("library: %.1f ms per photo (one thread %.1f, %.1fx)%s\n", perPhoto, perPhotoOne, perPhotoOne / perPhoto,
                qPrintable(tail));
    return 0;
}
