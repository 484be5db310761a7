// corvane-cli library capture: every cap of one or more tray photos added to a library, one tile
// per design, with the lamp's cast taken out.
#include "cli/cli_common.h"

#include "base/errors.h"
#include "tilelib/tile_library.h"
#include "tilelib/tile_stock.h"
#include "tilelib/tray_adding.h"
#include "tilelib/tray_capture.h"
#include "tilelib/tray_preview.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <cstdio>
#include <memory>

namespace {

// Runs the library capture command. It parses the options into a TrayCaptureOptions, loads the
// library named by the first positional argument, and loads that library's stock unless this is a
// dry run. For each photo in turn it finds the caps, adds them to the library as tiles, counts
// them into the stock, and records a JSON result with every cap and every group and the tile name
// of each. It can also write a circled preview and prints one summary line per photo. After all
// photos the library is saved with a new preview and then the stock is saved; caps refused for the
// tile limit raise an error only after all of this is done.
const std::vector<OptionSpec> kCaptureOptions = {
    {"--diameter", "PX", "the caps' diameter in photo pixels (default: found from the photo)"},
    {"--reference", "X,Y,W,H", "a white card on the photo to take the light's colour from (default: the tray)"},
    {"--preview", "OUT.jpg", "writes the photo with every cap found circled and numbered"},
    {"--dry-run", "", "finds and reports the caps, adds nothing"},
    {"--no-groups", "", "every cap its own tile, even caps of one design"},
};

// Prints the usage text followed by the option table built from kCaptureOptions, to standard
// output.
void printUsage()
{
    std::printf("Usage: corvane-cli library capture LIB PHOTO... [--diameter PX] [--reference X,Y,W,H]\n"
                "                                   [--preview OUT.jpg] [--dry-run] [--no-groups] [--json]\n\n"
                "Finds every cap on photos of caps laid out on a plain tray, cuts each out, takes the lamp's\n"
                "colour cast out (the tray, or the white card, is taken as neutral) and adds one tile per\n"
                "design to the library LIB, which is then saved with a new preview. The caps are counted\n"
                "into the library's stock.csv: a design gains as many pieces as the photos show of it.\n\n%s",
                optionsHelp(kCaptureOptions).toLocal8Bit().constData());
}

// OUT.jpg for the only photo; OUT_<photo>.jpg for each of several.
QString previewName(const QString& out, const QString& photo, bool several)
{
    if (!several) return out;
    const QFileInfo o(out);
    // completeBaseName keeps everything before the last dot. For example, out "/tmp/p.jpg" with
    // photo "trays/tray.v2.png" gives "/tmp/p_tray.v2.jpg".
    return o.dir().filePath(QStringLiteral("%1_%2.%3").arg(o.completeBaseName(), QFileInfo(photo).completeBaseName(), o.suffix()));
}

QJsonObject colourOf(const std::array<double, 3>& c)
{
    // The three components are read in the order red, green, blue.
    return QJsonObject{{QStringLiteral("red"), c[0]}, {QStringLiteral("green"), c[1]}, {QStringLiteral("blue"), c[2]}};
}

}  // namespace

int runLibraryCapture(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, kCaptureOptions);
    if (a.helpRequested()) {
        printUsage();
        return kExitOk;
    }
    // The first positional argument is the library folder and every later one is a photo, so two
    // is the least that makes sense.
    if (a.positional().size() < 2) throw UsageError(QStringLiteral("library capture needs a library folder and at least one photo"));
    TrayCaptureOptions options;
    // With no --diameter the default 0 is passed on, which the option help describes as finding
    // the diameter from the photo; a given value is bounded by kTrayMinDiameter and 100000.
    options.diameter = a.doubleValue("--diameter", 0, kTrayMinDiameter, 100000);
    if (const auto card = a.numberList("--reference", 4)) {
        const std::vector<double>& v = *card;
        // Fractional values are truncated by the int casts below, so a width of 0.5 is refused
        // here, while 1.9 passes and becomes 1.
        if (v[2] < 1 || v[3] < 1) throw UsageError(QStringLiteral("--reference needs a width and height of at least 1 pixel"));
        options.reference = QRect(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]));
    }
    const bool dryRun = a.has("--dry-run");
    const bool groups = !a.has("--no-groups");
    // An absolute path, so the folder reported in the JSON result does not depend on the working
    // directory.
    const QString folder = QDir(a.positional().first()).absolutePath();
    auto lib = std::make_unique<TTilelib>();
    lib->LoadTilelib(TileLibFileName(folder));
    // The stock is read first: a refused stock file stops the capture before anything is added.
    TileStock stock = dryRun ? TileStock{} : LoadLibraryStock(*lib);
    const QStringList photos = a.positional().mid(1);

    QJsonArray photoResults;
    // These totals run across all photos and decide the final summary and the closing error.
    int added = 0, notAddedFull = 0;
    for (const QString& given : photos) {
        const QString photo = QFileInfo(given).absoluteFilePath();
        ctx.progress.stage(QFileInfo(photo).fileName());
        const TilelibCapture capture(LoadTrayPhoto(photo));
        // The library is passed in, and each found group may carry a libraryTile index into
        // lib->items, which tileOf uses below.
        const TrayCapture found = capture.Capture_Tray(options, ctx.progress, lib.get());
        ctx.progress.finish();

        // In a dry run the report stays default-constructed, so its tiles list is empty and tileOf
        // falls through to the later sources.
        TrayAddReport report;
        if (!dryRun) {
            // Photos are added one after another, so a design added from an earlier photo is
            // already in the library when the next photo is captured.
            report = AddTrayCaps(*lib, found, photo, groups, ctx.progress);
            ctx.progress.finish();
            added += report.added;
            notAddedFull += report.notAddedFull;
            CountTrayCaps(stock, *lib, report);
        }
        // Each cap's tile: the tile of its group, or its own when caps are not grouped.
        auto tileOf = [&](int cap) -> QString {
            // g indexes report.tiles by group when caps are grouped and by cap when they are not.
            const int g = groups ? found.caps[static_cast<size_t>(cap)].group : cap;
            if (g >= 0 && g < static_cast<int>(report.tiles.size())) return report.tiles[static_cast<size_t>(g)].fileName;
            // Used when the report has no tile for g, as in a dry run, and the group matched a
            // tile already in the library.
            if (groups && g >= 0 && found.groups[static_cast<size_t>(g)].libraryTile >= 0)
                return lib->items[found.groups[static_cast<size_t>(g)].libraryTile].FileName.str();
            // Falls back to the name derived from the photo and the group's first cap. For
            // example, a group holding caps 5 and 9 is named after cap 5; an ungrouped cap, or one
            // with a negative group, is named after itself.
            return TrayCapFileName(photo, groups && g >= 0 ? found.groups[static_cast<size_t>(g)].caps.front() : cap);
        };
        QJsonArray caps;
        for (size_t i = 0; i < found.caps.size(); ++i) {
            const CapturedCap& c = found.caps[i];
            // Group numbers are one-based: a grouped cap reports c.group + 1, so a cap with group
            // -1 reports 0, and an ungrouped cap reports its own index + 1.
            caps.append(QJsonObject{{QStringLiteral("x"), c.circle.centre.x()},
                                    {QStringLiteral("y"), c.circle.centre.y()},
                                    {QStringLiteral("radius"), c.circle.radius},
                                    {QStringLiteral("tile"), tileOf(static_cast<int>(i))},
                                    {QStringLiteral("group"), groups ? c.group + 1 : static_cast<int>(i) + 1},
                                    {QStringLiteral("overexposed"), c.overexposed},
                                    {QStringLiteral("blurred"), c.blurred}});
        }
        QJsonArray groupList;
        // Without grouping every cap counts as its own design, so this is also the design count
        // printed in the summary.
        const int groupCount = groups ? static_cast<int>(found.groups.size()) : static_cast<int>(found.caps.size());
        for (int g = 0; g < groupCount; ++g) {
            const int count = groups ? static_cast<int>(found.groups[static_cast<size_t>(g)].caps.size()) : 1;
            const int first = groups ? found.groups[static_cast<size_t>(g)].caps.front() : g;
            // Only a tile the report marks as newly added counts, so this is always false in a dry
            // run.
            const bool isNew = g < static_cast<int>(report.tiles.size()) && report.tiles[static_cast<size_t>(g)].added;
            QJsonObject group{{QStringLiteral("group"), g + 1},
                              {QStringLiteral("tile"), tileOf(first)},
                              {QStringLiteral("count"), count},
                              {QStringLiteral("added"), isNew}};
            // The tile's pieces in stock once this photo is counted.
            if (!dryRun) {
                // CountTrayCaps has already run for this photo. A tile absent from the stock gives
                // a JSON null.
                const std::optional<int> owned = stock.count(tileOf(first));
                group[QStringLiteral("stock")] = owned ? QJsonValue(*owned) : QJsonValue();
            }
            groupList.append(group);
        }
        QJsonObject result{{QStringLiteral("photo"), photo},
                           {QStringLiteral("width"), capture.photo().width()},
                           {QStringLiteral("height"), capture.photo().height()},
                           {QStringLiteral("diameter"), found.diameter},
                           {QStringLiteral("light"), found.light.fromReference ? QStringLiteral("card") : QStringLiteral("tray")},
                           {QStringLiteral("cast"), colourOf(found.light.cast)},
                           {QStringLiteral("caps"), caps},
                           {QStringLiteral("groups"), groupList}};
        // Each photo writes its own preview. With several photos the names get the photo's base
        // name, so they do not overwrite one another.
        if (a.has("--preview")) {
            const QString out = previewName(QFileInfo(a.value("--preview")).absoluteFilePath(), photo, photos.size() > 1);
            if (!DrawTrayPreview(capture.photo(), found).save(out))
                throwFileError(out, QStringLiteral("the preview cannot be written"));
            result[QStringLiteral("preview")] = out;
            ctx.addFile(out);
        }
        photoResults.append(result);
        int flagged = 0;
        // A cap that is both overexposed and blurred is counted once.
        for (const CapturedCap& c : found.caps) flagged += (c.overexposed || c.blurred) ? 1 : 0;
        // The diameter is printed with no decimals and the cast components with two.
        ctx.say(QStringLiteral("%1: %2 caps of %3 pixels, %4 designs; light cast red %5, green %6, blue %7%8")
                    .arg(QFileInfo(photo).fileName())
                    .arg(found.caps.size())
                    .arg(found.diameter, 0, 'f', 0)
                    .arg(groupCount)
                    .arg(found.light.cast[0], 0, 'f', 2)
                    .arg(found.light.cast[1], 0, 'f', 2)
                    .arg(found.light.cast[2], 0, 'f', 2)
                    .arg(flagged ? QStringLiteral("; %1 overexposed or blurred").arg(flagged) : QString()));
    }
    if (!dryRun) {
        // The save, the preview and the stock must follow this call, in this order, once every
        // photo has been added.
        lib->enableAll();
        lib->SaveTilelib();
        lib->BuildPreview();
        SaveLibraryStock(stock, *lib);  // after the library: every cap it counts is listed there
        ctx.addFile(TileLibFileName(folder));
        ctx.addFile(TileLibPreviewName(folder));
        ctx.addFile(TileStockFileName(folder));
        ctx.say(QStringLiteral("Added %1 tiles; the library holds %2 tiles; %3.")
                    .arg(added).arg(lib->Count).arg(StockTotalsText(stock.countedCaps(), stock.totalPieces())));
        // Only reported when the stock was loaded; a dry run has no pieces.
        ctx.result[QStringLiteral("pieces")] = stock.totalPieces();
    }
    ctx.result[QStringLiteral("photos")] = photoResults;
    ctx.result[QStringLiteral("added")] = added;
    ctx.result[QStringLiteral("tiles")] = lib->Count;
    ctx.result[QStringLiteral("folder")] = folder;
    // Thrown after the library and stock were saved and ctx.result filled, so the caps that fitted
    // stay added and the run ends with this error.
    if (notAddedFull > 0)
        throw CorvaneError(QStringLiteral("%1: %2 caps were not added: a library holds at most %3 tiles")
                               .arg(folder).arg(notAddedFull).arg(kEditorTileLimit));
    return kExitOk;
}
