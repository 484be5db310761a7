// Builds the content embedded in the program from the sources in data/:
//   Resource_1.zip  the default cap library "Caps Lib" (335 drawn caps, built with the library code)
//   Resource_2.zip  the five supplied patterns with their previews
// Usage: corvane_make_content --out DIR --inputs FILE...
// The inputs are the sources whose content decides the output; when their digest matches the
// one stored beside the archives, nothing is redrawn.
#include "content/archive_extract.h"
#include "base/atomic_file.h"
#include "base/errors.h"
#include "data/tools/cap_painter.h"
#include "data/tools/pattern_preview.h"
#include "patterns/pattern.h"
#include "patterns/supplied_patterns.h"
#include "base/progress.h"
#include "tilelib/library_editing.h"
#include "tilelib/tile_library.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

constexpr int kDefaultCapCount = 335;
// 560 pixels is larger than the library's 500 x 500 tiles (2.5 inch at 200 DPI set below).
constexpr int kSourcePhotoSize = 560;  // the "photo as taken"; the library cuts 500 x 500 from it

QByteArray inputsDigest(const QStringList& inputs)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The fixed prefix is hashed into every digest, so a stamp made with a different prefix never
    // matches.
    hash.addData(QByteArrayLiteral("corvane-content-1"));
    for (const QString& path : inputs) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) throwFileError(path, f.errorString());
        // The file name is hashed with the contents, so renaming or reordering the inputs changes
        // the digest; an input that cannot be opened throws rather than being skipped.
        hash.addData(QFileInfo(path).fileName().toUtf8());
        hash.addData(f.readAll());
    }
    return hash.result().toHex();
}

void buildCapLibrary(const QString& work, const QString& archive)
{
    // The work folder is emptied first, so nothing left from an earlier run ends up in the library
    // folder that gets archived.
    QDir(work).removeRecursively();
    const QString libDir = work + QStringLiteral("/lib");
    const QString photoDir = work + QStringLiteral("/photos");
    for (const QString& d : {libDir + "/source", libDir + "/ready", photoDir})
        if (!QDir().mkpath(d)) throwFileError(d, QStringLiteral("the folder cannot be created"));

    auto lib = std::make_unique<TTilelib>();
    lib->emptytilelib();
    lib->cfg.Rootpath.assign(libDir + QLatin1Char('/'));
    lib->cfg.name.assign(QStringLiteral("Caps Lib"));
    lib->cfg.brand.assign(QStringLiteral("N/A"));
    lib->cfg.Widthf = 2.5f;
    lib->cfg.Heightf = 2.5f;
    lib->cfg.SizeUnit = kLibUnitInch;
    lib->cfg.DPI = 200;
    lib->cfg.widthPx = 500;
    lib->cfg.heightPx = 500;
    lib->cfg.shape = 0;

    QStringList photos;
    for (int i = 0; i < kDefaultCapCount; ++i) {
        const CapStyle style = CapStyleFor(i, kDefaultCapCount);
        const QString photo = photoDir + QLatin1Char('/') + CapFileName(i, style);
        // Saved as JPEG at quality 88; a failed save stops the build.
        if (!PaintCap(style, kSourcePhotoSize).save(photo, "JPEG", 88)) throwFileError(photo, QStringLiteral("cannot be written"));
        photos << photo;
    }
    NullProgress quiet;
    const TilePhotoReport report = AddTilePhotos(*lib, photos, quiet);
    // Any count short of all 335 is an error, since the library must hold every drawn cap.
    if (report.added != kDefaultCapCount) throwFileError(libDir, QStringLiteral("not every cap photo became a tile"));
    // The tiles are enabled, the preview built and the library saved before archiving, so the
    // archive holds the finished library files.
    lib->enableAll();
    lib->BuildPreview();
    lib->SaveTilelib();
    CreateArchiveFromFolder(libDir, archive);
}

void buildPatterns(const QString& work, const QString& archive)
{
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work)) throwFileError(work, QStringLiteral("the folder cannot be created"));
    for (const SuppliedPattern& pattern : SuppliedPatterns()) {
        const QString path = work + QLatin1Char('/') + pattern.fileName;
        SavePatternCfg(path, pattern.cfg);
        const QString preview = path + QStringLiteral(".jpg");
        if (!DrawPatternPreview(pattern.cfg).save(preview, "JPEG", 92)) throwFileError(preview, QStringLiteral("cannot be written"));
    }
    CreateArchiveFromFolder(work, archive);
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QGuiApplication is created, so the program starts without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // text on the caps needs the font system
    QStringList args = app.arguments().mid(1);
    QString out;
    QStringList inputs;
    for (int i = 0; i < args.size(); ++i) {
        // --out takes the next argument and --inputs takes every argument after it, so --inputs
        // must come last.
        if (args[i] == QLatin1String("--out") && i + 1 < args.size()) out = args[++i];
        else if (args[i] == QLatin1String("--inputs")) { inputs = args.mid(i + 1); break; }
    }
    if (out.isEmpty()) {
        std::fprintf(stderr, "usage: corvane_make_content --out DIR --inputs FILE...\n");
        // Exit status 2 marks a usage error, apart from the 1 of a failed build.
        return 2;
    }
    try {
        const QDir dir(out);
        const QString lib = dir.filePath(QStringLiteral("Resource_1.zip"));
        const QString patterns = dir.filePath(QStringLiteral("Resource_2.zip"));
        const QString stampPath = dir.filePath(QStringLiteral("content.stamp"));
        const QByteArray digest = inputsDigest(inputs);
        QFile stamp(stampPath);
        // The stamp counts only when both archives exist; a missing archive or a different digest
        // rebuilds both.
        if (QFileInfo::exists(lib) && QFileInfo::exists(patterns) && stamp.open(QIODevice::ReadOnly) &&
            stamp.readAll() == digest) {
            return 0;  // the sources did not change: keep the archives (and their time stamps)
        }
        stamp.close();
        std::fprintf(stderr, "Drawing the default cap library and patterns...\n");
        // Patterns are built before caps, and each builder clears its own work folder before it
        // starts.
        buildPatterns(dir.filePath(QStringLiteral("work-patterns")), patterns);
        buildCapLibrary(dir.filePath(QStringLiteral("work-caps")), lib);
        QDir(dir.filePath(QStringLiteral("work-patterns"))).removeRecursively();
        QDir(dir.filePath(QStringLiteral("work-caps"))).removeRecursively();
        // The stamp is written only after both archives are made, so a run that throws leaves the
        // old stamp and the next run rebuilds.
        WriteFileAtomically(stampPath, digest);
        return 0;
    } catch (const std::exception& e) {
        // Any exception, such as the file errors thrown by the builders, is reported with its
        // message and ends with status 1.
        std::fprintf(stderr, "corvane_make_content: %s\n", e.what());
        return 1;
    }
}
