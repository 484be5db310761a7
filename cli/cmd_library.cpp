// corvane-cli library create|add|info: making and filling tile libraries without a window.
#include "cli/cli_common.h"

#include "core/errors.h"
#include "tilelib/library_creation.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <cstdio>
#include <memory>

namespace {

const std::vector<OptionSpec> kCreateOptions = {
    {"--name", "NAME", "the library's name, shown in library lists (required)"},
    {"--width", "W", "real width of one tile (0..100, default 40)"},
    {"--height", "H", "real height of one tile (0..100, default 40)"},
    {"--unit", "mm|inch", "unit of width and height (default mm)"},
    {"--dpi", "D", "resolution of the tile photos (0..600, default 200)"},
};
const std::vector<OptionSpec> kNoOptions = {};

void printUsage()
{
    std::printf("Usage: corvane-cli library create DIR --name NAME [--width W --height H --unit mm|inch --dpi D]\n"
                "       corvane-cli library add DIR PHOTO...\n"
                "       corvane-cli library info DIR\n"
                "       corvane-cli library capture DIR PHOTO... [options]\n\n"
                "create  makes DIR (missing or empty) an empty library\n"
                "add     adds photos as tiles (names already present are skipped), saves the library\n"
                "        and rebuilds its preview\n"
                "info    shows the library's header and tile count\n"
                "capture adds every cap found on photos of a tray of caps (see capture --help)\n");
}

std::unique_ptr<TTilelib> openLibrary(const QString& dir)
{
    auto lib = std::make_unique<TTilelib>();
    lib->LoadTilelib(TileLibFileName(dir));
    return lib;
}

QJsonObject describe(const TTilelib& lib)
{
    QJsonObject o;
    o[QStringLiteral("folder")] = lib.rootPath();
    o[QStringLiteral("name")] = lib.cfg.name.str();
    o[QStringLiteral("brand")] = lib.cfg.brand.str();
    o[QStringLiteral("tileWidth")] = lib.cfg.Widthf;
    o[QStringLiteral("tileHeight")] = lib.cfg.Heightf;
    o[QStringLiteral("unit")] = lib.cfg.SizeUnit == kLibUnitInch ? QStringLiteral("inch") : QStringLiteral("mm");
    o[QStringLiteral("dpi")] = lib.cfg.DPI;
    o[QStringLiteral("widthPx")] = lib.cfg.widthPx;
    o[QStringLiteral("heightPx")] = lib.cfg.heightPx;
    o[QStringLiteral("tiles")] = lib.Count;
    return o;
}

int create(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, kCreateOptions);
    if (a.helpRequested()) {
        printUsage();
        std::printf("\n%s", optionsHelp(kCreateOptions).toLocal8Bit().constData());
        return kExitOk;
    }
    if (a.positional().size() != 1) throw UsageError(QStringLiteral("library create needs one folder"));
    const QString name = a.value("--name");
    if (name.isEmpty()) throw UsageError(QStringLiteral("Please give your image lib a NAME! (--name)"));
    LibrarySize size;
    size.Widthf = static_cast<float>(a.doubleValue("--width", 40, 0, 100));
    size.Heightf = static_cast<float>(a.doubleValue("--height", 40, 0, 100));
    const QString unit = a.value("--unit", "mm");
    if (unit != QLatin1String("mm") && unit != QLatin1String("inch"))
        throw UsageError(QStringLiteral("--unit must be mm or inch, not \"%1\"").arg(unit));
    size.SizeUnit = unit == QLatin1String("inch") ? kLibUnitInch : kLibUnitMm;
    size.DPI = static_cast<float>(a.doubleValue("--dpi", 200, 0, 600));
    const QString folder = QDir(a.positional().first()).absolutePath();

    auto lib = std::make_unique<TTilelib>();
    CreateNewLibrary(*lib, folder, name, size);
    ctx.result[QStringLiteral("library")] = describe(*lib);
    ctx.addFile(TileLibFileName(folder));
    ctx.addFile(TileLibPreviewName(folder));
    ctx.say(QStringLiteral("Created library \"%1\" in %2").arg(name, folder));
    ctx.say(LibSizeText(lib->cfg));
    return kExitOk;
}

int add(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, kNoOptions);
    if (a.helpRequested()) {
        printUsage();
        return kExitOk;
    }
    if (a.positional().size() < 2) throw UsageError(QStringLiteral("library add needs a library folder and at least one photo"));
    const QString folder = QDir(a.positional().first()).absolutePath();
    auto lib = openLibrary(folder);
    const QStringList photos = a.positional().mid(1);

    QJsonArray added, skipped;
    int notAddedFull = 0;
    ctx.progress.stage(QStringLiteral("Adding photos"));
    ctx.progress.setRange(photos.size());
    for (int i = 0; i < photos.size(); ++i) {
        const QString photo = QFileInfo(photos[i]).absoluteFilePath();
        ctx.progress.setValue(i);
        ctx.progress.setLabel(QFileInfo(photo).fileName());
        if (lib->ImgFileExists(QFileInfo(photo).fileName())) {
            skipped.append(photo);
            continue;
        }
        if (!lib->AddImgFile2(photo)) {
            notAddedFull = static_cast<int>(photos.size()) - i;
            break;
        }
        added.append(photo);
    }
    ctx.progress.finish();
    // What was added stays: the library and its preview are saved before a full library is reported.
    lib->enableAll();
    lib->SaveTilelib();
    lib->BuildPreview();
    ctx.result[QStringLiteral("added")] = added;
    ctx.result[QStringLiteral("skippedExisting")] = skipped;
    ctx.result[QStringLiteral("notAddedLibraryFull")] = notAddedFull;
    ctx.result[QStringLiteral("library")] = describe(*lib);
    ctx.addFile(TileLibFileName(folder));
    ctx.addFile(TileLibPreviewName(folder));
    ctx.say(QStringLiteral("Added %1 photos, skipped %2 already present; the library holds %3 tiles.")
                .arg(added.size()).arg(skipped.size()).arg(lib->Count));
    if (notAddedFull > 0)
        throw CorvaneError(QStringLiteral("%1: %2 photos were not added: a library holds at most %3 tiles")
                               .arg(folder).arg(notAddedFull).arg(kEditorTileLimit));
    return kExitOk;
}

int info(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, kNoOptions);
    if (a.helpRequested()) {
        printUsage();
        return kExitOk;
    }
    if (a.positional().size() != 1) throw UsageError(QStringLiteral("library info needs one folder"));
    const auto lib = openLibrary(QDir(a.positional().first()).absolutePath());
    ctx.result[QStringLiteral("library")] = describe(*lib);
    const QString unit = lib->cfg.SizeUnit == kLibUnitInch ? QStringLiteral("inch") : QStringLiteral("mm");
    ctx.say(QStringLiteral("Name: %1").arg(lib->cfg.name.str()));
    ctx.say(QStringLiteral("Tile Count: %1").arg(lib->Count));
    ctx.say(QString::asprintf("Tile Size: %.2fx%.2f ", lib->cfg.Widthf, lib->cfg.Heightf) + unit);
    ctx.say(QStringLiteral("Photo size: %1 x %2 pixels at %3 DPI").arg(lib->cfg.widthPx).arg(lib->cfg.heightPx).arg(lib->cfg.DPI));
    ctx.say(QStringLiteral("Folder: %1").arg(lib->rootPath()));
    return kExitOk;
}

} // namespace

int runLibrary(CliContext& ctx, const QStringList& args)
{
    const QString verb = args.value(0);
    if (verb.isEmpty() || verb == QLatin1String("--help") || verb == QLatin1String("-h")) {
        printUsage();
        if (verb.isEmpty()) throw UsageError(QStringLiteral("library needs create, add, info or capture"));
        return kExitOk;
    }
    const QStringList rest = args.mid(1);
    if (verb == QLatin1String("create")) return create(ctx, rest);
    if (verb == QLatin1String("add")) return add(ctx, rest);
    if (verb == QLatin1String("info")) return info(ctx, rest);
    if (verb == QLatin1String("capture")) return runLibraryCapture(ctx, rest);
    throw UsageError(QStringLiteral("unknown library command \"%1\" (create, add, info or capture)").arg(verb));
}
