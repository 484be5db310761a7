// corvane-cli library create|add|info: making and filling tile libraries without a window.
#include "cli/cli_common.h"

#include "base/errors.h"
#include "tilelib/library_creation.h"
#include "tilelib/library_editing.h"
#include "tilelib/tile_stock.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <cstdio>
#include <optional>
#include <memory>

namespace {

// The ranges in the help text are the ones create enforces through doubleValue; a value of 0 is
// within them.
const std::vector<OptionSpec> kCreateOptions = {
    {"--name", "NAME", "the library's name, shown in library lists (required)"},
    {"--width", "W", "real width of one tile (0..100, default 40)"},
    {"--height", "H", "real height of one tile (0..100, default 40)"},
    {"--unit", "mm|inch", "unit of width and height (default mm)"},
    {"--dpi", "D", "resolution of the tile photos (0..600, default 200)"},
};
// add and info take no options, so any "--name" argument given to them is a usage error.
const std::vector<OptionSpec> kNoOptions = {};
// --set is read through values(), so every repetition counts, in order.
const std::vector<OptionSpec> kStockOptions = {
    {"--set", "NAME=N", "own N pieces of the cap whose photo is NAME (N empty: not counted); may repeat"},
    {"--import", "FILE.csv", "take the counts of a stock file (\"file,count\") over the library's"},
    {"--export", "FILE.csv", "write the library's stock to a file"},
};

// Printed for every verb's help, and also just before the error for a missing verb.
void printUsage()
{
    std::printf("Usage: corvane-cli library create DIR --name NAME [--width W --height H --unit mm|inch --dpi D]\n"
                "       corvane-cli library add DIR PHOTO...\n"
                "       corvane-cli library info DIR\n"
                "       corvane-cli library stock DIR [--set NAME=N]... [--import FILE.csv] [--export FILE.csv]\n"
                "       corvane-cli library capture DIR PHOTO... [options]\n\n"
                "create  makes DIR (missing or empty) an empty library\n"
                "add     adds photos as tiles (names already present are skipped), saves the library\n"
                "        and rebuilds its preview\n"
                "info    shows the library's header and tile count\n"
                "stock   shows how many pieces of each cap you own (stock.csv in DIR); --import and\n"
                "        --set change it (all or nothing) and save it, --export writes it elsewhere\n"
                "capture adds every cap found on photos of a tray of caps (see capture --help)\n");
}

// The library is opened from the library file in dir, so dir must be a library folder made by
// create.
std::unique_ptr<TTilelib> openLibrary(const QString& dir)
{
    auto lib = std::make_unique<TTilelib>();
    lib->LoadTilelib(TileLibFileName(dir));
    return lib;
}

// The same description goes into the result of create, add, info and stock.
QJsonObject describe(const TTilelib& lib)
{
    QJsonObject o;
    o[QStringLiteral("folder")] = lib.rootPath();
    o[QStringLiteral("name")] = lib.cfg.name.str();
    o[QStringLiteral("brand")] = lib.cfg.brand.str();
    o[QStringLiteral("tileWidth")] = lib.cfg.Widthf;
    o[QStringLiteral("tileHeight")] = lib.cfg.Heightf;
    // Any unit other than inch is reported as mm.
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
    // A missing and an empty --name both fail, and before any folder is touched.
    const QString name = a.value("--name");
    if (name.isEmpty()) throw UsageError(QStringLiteral("Please give your image lib a NAME! (--name)"));
    LibrarySize size;
    // The value is narrowed to float only after doubleValue has checked the 0..100 range.
    size.Widthf = static_cast<float>(a.doubleValue("--width", 40, 0, 100));
    size.Heightf = static_cast<float>(a.doubleValue("--height", 40, 0, 100));
    const QString unit = a.value("--unit", "mm");
    if (unit != QLatin1String("mm") && unit != QLatin1String("inch"))
        throw UsageError(QStringLiteral("--unit must be mm or inch, not \"%1\"").arg(unit));
    size.SizeUnit = unit == QLatin1String("inch") ? kLibUnitInch : kLibUnitMm;
    size.DPI = static_cast<float>(a.doubleValue("--dpi", 200, 0, 600));
    // A relative folder is made absolute against the working directory, and that absolute path is
    // what the result and messages show.
    const QString folder = QDir(a.positional().first()).absolutePath();

    auto lib = std::make_unique<TTilelib>();
    CreateNewLibrary(*lib, folder, name, size);
    ctx.result[QStringLiteral("library")] = describe(*lib);
    // Both the library file and its preview are recorded as written right after CreateNewLibrary
    // returns.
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
    // The first positional argument is the library folder; every argument after it is a photo.
    if (a.positional().size() < 2) throw UsageError(QStringLiteral("library add needs a library folder and at least one photo"));
    const QString folder = QDir(a.positional().first()).absolutePath();
    auto lib = openLibrary(folder);
    const QStringList photos = a.positional().mid(1);

    QStringList absolute;
    // The photos are made absolute against the working directory before they are handed to
    // AddTilePhotos.
    for (const QString& photo : photos) absolute.append(QFileInfo(photo).absoluteFilePath());
    ctx.progress.stage(QStringLiteral("Adding photos"));
    const TilePhotoReport report = AddTilePhotos(*lib, absolute, ctx.progress);
    // The report's figures are copied out before the progress bar is finished and the library is
    // saved.
    const int notAddedFull = report.notAddedFull;
    const QJsonArray added = QJsonArray::fromStringList(report.addedPhotos);
    const QJsonArray skipped = QJsonArray::fromStringList(report.skippedPhotos);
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
    // Throwing last lets everything above run first. For example, if 10 photos are offered and 3
    // are reported as not added, 7 are saved and the command still fails naming 3.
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
    // info takes exactly one folder.
    if (a.positional().size() != 1) throw UsageError(QStringLiteral("library info needs one folder"));
    const auto lib = openLibrary(QDir(a.positional().first()).absolutePath());
    ctx.result[QStringLiteral("library")] = describe(*lib);
    // The same rule as describe: anything but inch is shown as mm.
    const QString unit = lib->cfg.SizeUnit == kLibUnitInch ? QStringLiteral("inch") : QStringLiteral("mm");
    ctx.say(QStringLiteral("Name: %1").arg(lib->cfg.name.str()));
    ctx.say(QStringLiteral("Tile Count: %1").arg(lib->Count));
    // Width and height are shown with two decimals, followed by the unit word.
    ctx.say(QString::asprintf("Tile Size: %.2fx%.2f ", lib->cfg.Widthf, lib->cfg.Heightf) + unit);
    ctx.say(QStringLiteral("Photo size: %1 x %2 pixels at %3 DPI").arg(lib->cfg.widthPx).arg(lib->cfg.heightPx).arg(lib->cfg.DPI));
    ctx.say(QStringLiteral("Folder: %1").arg(lib->rootPath()));
    return kExitOk;
}

// "NAME=N": the cap's file name and its count, nothing for "NAME=" (not counted).
std::pair<QString, std::optional<int>> parseStockSetting(const QString& setting)
{
    // Splitting at the last '=' lets a name contain '=': "a=b=3" gives name "a=b" and count 3. An
    // eq of 0 or less rejects "=3" and text with no '='.
    const qsizetype eq = setting.lastIndexOf(QLatin1Char('='));
    if (eq <= 0) throw UsageError(QStringLiteral("--set needs NAME=N, not \"%1\"").arg(setting));
    const QString name = setting.left(eq);
    const QString countText = setting.mid(eq + 1).trimmed();
    // After trimming, "cap.jpg=" and "cap.jpg= " both mean not counted.
    if (countText.isEmpty()) return {name, std::nullopt};
    bool ok = false;
    const int n = countText.toInt(&ok);
    // "-1" and "2.5" both throw; 0 is accepted as owning none.
    if (!ok || n < 0) throw UsageError(QStringLiteral("--set %1: the count must be a whole number of 0 or more").arg(setting));
    return {name, n};
}

int stock(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, kStockOptions);
    if (a.helpRequested()) {
        printUsage();
        std::printf("\n%s", optionsHelp(kStockOptions).toLocal8Bit().constData());
        return kExitOk;
    }
    if (a.positional().size() != 1) throw UsageError(QStringLiteral("library stock needs one library folder"));
    const QString folder = QDir(a.positional().first()).absolutePath();
    const auto lib = openLibrary(folder);
    std::vector<std::pair<QString, std::optional<int>>> settings;
    // Every --set is parsed before the stock is loaded or changed, so one malformed setting stops
    // the command with nothing written.
    for (const QString& setting : a.values("--set")) settings.push_back(parseStockSetting(setting));

    // Every change is made on a copy and checked before the library's stock file is replaced.
    TileStock stock = LoadLibraryStock(*lib);
    // Only --import or --set count as changes, so --export alone never rewrites the library's
    // stock file.
    const bool changes = a.has("--import") || !settings.empty();
    // The import is merged first and the --set values are applied after it, so a --set wins over
    // the imported count for the same cap.
    if (a.has("--import")) stock.merge(ReadTileStock(QFileInfo(a.value("--import")).absoluteFilePath(), *lib));
    for (const auto& [name, count] : settings) {
        // An unknown cap name throws before SaveLibraryStock, so the import and the earlier --set
        // values are dropped with it, all or nothing.
        if (!lib->ImgFileExists(name)) throw CorvaneError(QStringLiteral("%1: the library has no cap \"%2\"").arg(folder, name));
        stock.set(name, count);
    }
    if (changes) {
        SaveLibraryStock(stock, *lib);
        ctx.addFile(TileStockFileName(folder));
    }
    if (a.has("--export")) {
        const QString file = QFileInfo(a.value("--export")).absoluteFilePath();
        // The export is written after the changes, so it holds the imported and set counts.
        WriteTileStock(stock, *lib, file);
        ctx.addFile(file);
    }

    QJsonArray rows;
    // One row per tile index. A negative count means the cap is not counted: it shows as "-" and
    // as null in the JSON.
    for (int t = 0; t < lib->Count; ++t) {
        const QString name = lib->items[t].FileName.str();
        const int owned = stock.countOfTile(*lib, t);
        QJsonObject row{{"id", t}, {"file", name}};
        row[QStringLiteral("count")] = owned >= 0 ? QJsonValue(owned) : QJsonValue();
        rows.append(row);
        // A field width of 5 right-aligns the count so the names line up.
        ctx.say(QStringLiteral("%1  %2").arg(owned >= 0 ? QString::number(owned) : QStringLiteral("-"), 5).arg(name));
    }
    ctx.result[QStringLiteral("library")] = describe(*lib);
    ctx.result[QStringLiteral("stock")] = rows;
    ctx.result[QStringLiteral("countedCaps")] = stock.countedCaps();
    ctx.result[QStringLiteral("pieces")] = stock.totalPieces();
    ctx.say(StockTotalsText(lib->Count, stock.totalPieces()) +
            QStringLiteral(" (%1 caps counted)").arg(stock.countedCaps()));
    return kExitOk;
}

} // namespace

int runLibrary(CliContext& ctx, const QStringList& args)
{
    // value(0) gives an empty string when no arguments were given.
    const QString verb = args.value(0);
    // No verb prints the usage and then fails with exit code 2; an explicit help request prints it
    // and succeeds.
    if (verb.isEmpty() || verb == QLatin1String("--help") || verb == QLatin1String("-h")) {
        printUsage();
        if (verb.isEmpty()) throw UsageError(QStringLiteral("library needs create, add, info, stock or capture"));
        return kExitOk;
    }
    // Each verb parses the rest of the arguments against its own options.
    const QStringList rest = args.mid(1);
    if (verb == QLatin1String("create")) return create(ctx, rest);
    if (verb == QLatin1String("add")) return add(ctx, rest);
    if (verb == QLatin1String("info")) return info(ctx, rest);
    if (verb == QLatin1String("stock")) return stock(ctx, rest);
    if (verb == QLatin1String("capture")) return runLibraryCapture(ctx, rest);
    // An unknown verb is a usage error that lists the accepted verbs.
    throw UsageError(QStringLiteral("unknown library command \"%1\" (create, add, info, stock or capture)").arg(verb));
}
