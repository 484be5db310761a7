/*
 * Shared pieces of the fuzz harnesses: a per-process scratch folder, the overlay that turns an
 * input into a file over a real base file, and sample files made by the program's own writers. The
 * samples serve twice, as the bases a harness lays its input over and, through overlaySeed, as
 * seed inputs that reproduce those files. Failing to make or read a sample throws
 * std::runtime_error, not FuzzViolation, so a broken setup is not reported as a reader's broken
 * promise.
 */
#include "fuzz/fuzz_support.h"

#include "content/archive_extract.h"
#include "content/ini_file.h"
#include "core/core_state.h"
#include "core/match_settings.h"
#include "core/mosaic_project.h"
#include "core/project_files.h"
#include "core/tile_base_store.h"
#include "base/random.h"
#include "patterns/pattern.h"
#include "patterns/supplied_patterns.h"
#include "tilelib/tile_library.h"
#include "tilelib/tile_stock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

void fuzzExpect(bool holds, const QString& what)
{
    if (!holds) throw FuzzViolation(what.toStdString());
}

QString fuzzScratch()
{
    // Static, so the folder is made on the first call and every later call in the process returns
    // the same path; QTemporaryDir removes it when the process ends.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isDir() ? QStringLiteral("/dev/shm/corvane-fuzz-XXXXXX")
                                                                           : QDir::tempPath() + QStringLiteral("/corvane-fuzz-XXXXXX"));
    if (!dir.isValid()) throw std::runtime_error("no scratch folder for the fuzz harnesses");
    return dir.path();
}

OverlaidFile overlay(const uint8_t* data, size_t size, const QByteArray& base, qint64 maxLength)
{
    OverlaidFile file{base, base.size()};
    // Fewer than 4 bytes cannot choose a length, so the base is used unchanged at its own size.
    if (size < 4) return file;
    uint32_t chosen = 0;
    // memcpy reads the 4 bytes in the machine's byte order.
    std::memcpy(&chosen, data, 4);
    // The modulo keeps the length within 0..maxLength; chosen 25 with maxLength 20 gives 4.
    file.length = qint64(chosen) % (maxLength + 1);
    const QByteArray laid(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    // The first min(n, base size) bytes are replaced by all n input bytes, so the rest of the base
    // follows unchanged, and an input longer than the base becomes the whole head.
    file.head.replace(0, std::min(laid.size(), file.head.size()), laid);
    // Example: a 10-byte base, 3 laid bytes and length 4 leave the 3 input bytes plus base byte 3.
    if (file.head.size() > file.length) file.head.truncate(qsizetype(file.length));
    return file;
}

void writeOverlaid(const QString& path, const OverlaidFile& file)
{
    QFile out(path);
    // The file is lengthened with zero bytes only when the chosen length passes the head; overlay
    // has already cut a head that was longer.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file.head) != file.head.size() ||
        (file.length > file.head.size() && !out.resize(file.length)))
        throw std::runtime_error("the fuzz input cannot be written to " + path.toStdString());
}

// The inverse of overlay: with length at most the harness's maxLength the modulo leaves it as is,
// and bytes laid over the same base change nothing, so the harness writes this file back; keeping
// only a prefix keeps the seed small, the rest coming from the base.
QByteArray overlaySeed(const QByteArray& file, qint64 length, qsizetype keep)
{
    // Stored in the machine's byte order, as overlay reads it; a length beyond 32 bits would lose
    // its top bits.
    const uint32_t l = uint32_t(length);
    return QByteArray(reinterpret_cast<const char*>(&l), 4) + file.left(keep);
}

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

// A small project laid out by the program itself, three tiles used in turn.
std::unique_ptr<TMosaicProject> sampleProject(bool circles)
{
    auto p = std::make_unique<TMosaicProject>();
    TprojectCFG& c = p->cfg;
    c.ProjectPatternType = circles ? kLayoutCircles : kLayoutGrid;
    if (circles) {
        c.CircleCount = 2;
        c.Rstart = 20;
        c.Rinc = 11;
        c.CellSpace = 11;
        c.Commondivisor = 2;
        c.BaseTileShape = 20;
    } else {
        c.Hcc = 3;
        c.Vcc = 2;
    }
    c.CellWdf = c.CellHtf = 10;
    c.CellgapwdF = c.CellgaphtF = 0.5;
    c.CanvasUnit = kUnitMm;
    c.CanvasPPI = 100;
    c.SrcColorEnhance = 1.2;
    c.PreviewBMPsize = 4000;
    c.CellPlanBMPsizeWD = c.CellPlanBMPsizeHT = 400;
    const TPointF size = p->GetProjectSize();
    c.FullWidthF = size.X;
    c.FullHeightF = size.Y;
    p->MainSize_Update();
    // A fixed seed, so each run builds the same sample and the same seed files.
    RandomGenerator rng(7);
    p->Cell_Reset(rng);
    // Tile IDs 0, 1, 2 in turn, counting on from the grid cells into the add-on tiles; a 3 x 2
    // grid gets 0, 1, 2, 0, 1, 2.
    int tile = 0;
    for (int r = 0; r < c.Vcc; ++r)
        for (int col = 0; col < c.Hcc; ++col) p->Cells[r][col].TileID = tile++ % 3;
    for (int i = 0; i < c.AddonTilesCount; ++i) p->addon(i).TileID = tile++ % 3;
    return p;
}

QString sampleFolder(const QString& name)
{
    // Under the scratch folder, so samples live only as long as the process.
    const QString folder = joinPath(fuzzScratch(), QStringLiteral("samples/") + name);
    QDir().mkpath(folder);
    return folder;
}

} // namespace

QByteArray SampleProjectFile(bool circles)
{
    auto p = sampleProject(circles);
    p->cfg.RootPath.assign(sampleFolder(circles ? QStringLiteral("circles") : QStringLiteral("grid")));
    // The project is saved into its RootPath, and the project file written there is read back.
    SaveProject(*p, DefaultRenderOption());
    return fileBytes(joinPath(p->cfg.RootPath.str(), kProjectFileName));
}

QByteArray SampleQuickSaveHead()
{
    auto p = sampleProject(false);
    const QString path = joinPath(sampleFolder(QStringLiteral("quick")), kQuickSaveFileName);
    // The whole quick-save file is written, but only its first ProjectFileSize(Vcc, Hcc, 0) bytes
    // are kept; the file is then removed.
    SaveProjectFile(path, *p, DefaultRenderOption());
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the sample quick-save file");
    const QByteArray head = f.read(ProjectFileSize(p->cfg.Vcc, p->cfg.Hcc, 0));
    f.close();
    QFile::remove(path);
    return head;
}

// 2 rows by 3 columns, the grid of sampleProject(false), given in the same order as the
// ProjectFileSize call above.
qint64 SampleQuickSaveLength() { return QuickSaveFileSize(2, 3); }

QByteArray SampleLibraryFile()
{
    auto lib = std::make_unique<TTilelib>();
    lib->emptytilelib();
    lib->cfg.name.assign(QStringLiteral("Fuzz Caps"));
    lib->cfg.Widthf = lib->cfg.Heightf = 2.5f;
    lib->cfg.SizeUnit = kLibUnitInch;
    lib->cfg.DPI = 200;
    lib->cfg.widthPx = lib->cfg.heightPx = 500;
    lib->Count = 3;
    for (int i = 0; i < lib->Count; ++i) lib->items[i].FileName.assign(QStringLiteral("cap%1.jpg").arg(i + 1));
    // Every tile slot is marked enabled before the library is saved.
    lib->enableAll();
    lib->cfg.Rootpath.assign(sampleFolder(QStringLiteral("library")));
    lib->SaveTilelib();
    return fileBytes(TileLibFileName(lib->rootPath()));
}

int WriteFuzzSeeds(const QString& dir)
{
    int written = 0;
    // Writes one seed file into dir/<harness>/, making the folder as needed, and counts it; a
    // failed write throws.
    auto seed = [&](const char* harness, const QString& name, const QByteArray& bytes) {
        const QString folder = joinPath(dir, QLatin1String(harness));
        QDir().mkpath(folder);
        QFile f(joinPath(folder, name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) throw std::runtime_error("cannot write a seed");
        ++written;
    };

    const QByteArray grid = SampleProjectFile(false), circles = SampleProjectFile(true);
    // Whole files at their own length, so each seed reproduces the saved project exactly.
    seed("project", QStringLiteral("grid-3x2"), overlaySeed(grid, grid.size(), grid.size()));
    seed("project", QStringLiteral("circles-2"), overlaySeed(circles, circles.size(), circles.size()));

    const QByteArray quick = SampleQuickSaveHead();
    // The head alone with the full quick-save length, so the file the harness writes ends in zero
    // bytes.
    seed("quick_save", QStringLiteral("grid-3x2"), overlaySeed(quick, SampleQuickSaveLength(), quick.size()));

    const QByteArray library = SampleLibraryFile();
    // Only the first 2048 bytes are kept; the rest of the library comes from the base the harness
    // overlays.
    seed("library", QStringLiteral("three-tiles"), overlaySeed(library, library.size(), 2048));
    // Cut to kTileLibFileSizeNoEnable bytes, so the reader sees a library that ends before its
    // enable block.
    seed("library", QStringLiteral("without-enable-block"), overlaySeed(library, kTileLibFileSizeNoEnable, 1100));

    for (const SuppliedPattern& p : SuppliedPatterns()) {
        const QString path = joinPath(sampleFolder(QStringLiteral("patterns")), p.fileName);
        // Saved through the program's writer and read back, so each seed holds exactly the bytes
        // that writer produces.
        SavePatternCfg(path, p.cfg);
        seed("pattern", p.fileName, fileBytes(path));
    }

    // Pack lists as "packs make" writes them.
    IniFile list;
    list.setValue(QStringLiteral("Main"), QStringLiteral("ver"), QStringLiteral("3"));
    list.setValue(QStringLiteral("Main"), QStringLiteral("Count"), QStringLiteral("2"));
    // The second entry's name has spaces at both ends and its content lies in a subfolder.
    const QStringList values[] = {{QStringLiteral("Club Caps"), QStringLiteral("Club Caps.zip"), QStringLiteral("41234"), QStringLiteral("Tilelibs")},
                                  {QStringLiteral(" Spaced "), QStringLiteral("sub/p.zip"), QStringLiteral("10"), QStringLiteral("Patterns")}};
    for (int i = 0; i < 2; ++i) {
        const QString section = QStringLiteral("Item%1").arg(i);
        list.setValue(section, QStringLiteral("name"), values[i][0]);
        list.setValue(section, QStringLiteral("content"), values[i][1]);
        list.setValue(section, QStringLiteral("size"), values[i][2]);
        list.setValue(section, QStringLiteral("target"), values[i][3]);
    }
    seed("pack_list", QStringLiteral("two-packs.lst"), list.toText());

    // Archives as "packs make" and the first-run content make them.
    const QString packed = sampleFolder(QStringLiteral("packed"));
    QDir().mkpath(joinPath(packed, QStringLiteral("sub")));
    SavePatternCfg(joinPath(packed, QStringLiteral("a.pat")), DefaultPatternCfg());
    QFile readme(joinPath(packed, QStringLiteral("sub/readme.txt")));
    if (!readme.open(QIODevice::WriteOnly) || readme.write("caps\n") != 5) throw std::runtime_error("cannot write a sample");
    readme.close();
    const QString archives = sampleFolder(QStringLiteral("archives"));
    CreateArchiveFromFolder(packed, joinPath(archives, QStringLiteral("flat.zip")));
    // The same folder packed again, this time under the prefix "Club Caps".
    CreateArchiveFromFolder(packed, joinPath(archives, QStringLiteral("prefixed.zip")), QStringLiteral("Club Caps"));
    seed("zip", QStringLiteral("flat.zip"), fileBytes(joinPath(archives, QStringLiteral("flat.zip"))));
    seed("zip", QStringLiteral("prefixed.zip"), fileBytes(joinPath(archives, QStringLiteral("prefixed.zip"))));

    // A stock list and match settings as the program writes them.
    const QString lists = sampleFolder(QStringLiteral("lists"));
    const auto caps = std::make_unique<TTilelib>();  // a large record: not on the stack
    // One name holds a comma, and green.png gets no stock count.
    for (const char* name : {"red.jpg", "blue, dark.jpg", "green.png"})
        caps->items[caps->Count++].FileName.assign(QString::fromUtf8(name));
    TileStock stock;
    stock.set(QStringLiteral("red.jpg"), 3);
    stock.set(QStringLiteral("blue, dark.jpg"), 0);
    WriteTileStock(stock, *caps, TileStockFileName(lists));
    seed("stock", QStringLiteral("two-counted.csv"), fileBytes(TileStockFileName(lists)));
    SaveMatchSettings(lists, {MatchBy::Look, DitherSpread::OpenNeighbours});
    seed("matching", QStringLiteral("look-open.ini"), fileBytes(joinPath(lists, kMatchSettingsFileName)));

    // Decoded tile photos as the store keeps them, opaque and not.
    const TileBaseStore tiles(sampleFolder(QStringLiteral("tile photos")));
    const TileBaseKey key = FuzzTileBaseKey();
    for (const bool opaque : {true, false}) {
        QImage pixels(key.width, key.height, QImage::Format_ARGB32);
        // Alpha FF against 80, so the store holds one opaque and one see-through photo.
        pixels.fill(opaque ? 0xFF3366CCu : 0x803366CCu);
        tiles.write(key, {pixels, opaque});
        seed("tile_base", QLatin1String(opaque ? "opaque.tile" : "see-through.tile"), fileBytes(tiles.fileOf(key)));
    }
    return written;
}
