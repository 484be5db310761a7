// Tile statistics: counts over every cell, the list's order and rows, picture sheets sized to their
// own rows, and the workbook and CSV read back.
#include "support/engine_world.h"
#include "support/file_fixtures.h"
#include "support/gui_application.h"
#include "support/photo_fixtures.h"
#include "support/render_fixtures.h"

#include "content/archive_extract.h"
#include "base/errors.h"
#include "outputs/tile_count_export.h"
#include "outputs/tile_counts.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A grid of `cells` cells in one row holding the tiles of `tileOfCell`, over a library of
// `tiles` one-colour photos.
struct CountWorld : RenderWorld {
    CountWorld(int tiles, const std::vector<int>& tileOfCell)
    {
        layOutGrid(static_cast<int>(tileOfCell.size()), 1, 10, 1, 500);
        for (int t = 0; t < tiles; ++t) addTilePhoto(*tilelib, capColourOf(t), 16);
        for (size_t c = 0; c < tileOfCell.size(); ++c) cell(static_cast<int>(c), 0).TileID = tileOfCell[c];
    }
    static QRgb capColourOf(int t) { return qRgb(40 + (t * 37) % 200, 30 + (t * 91) % 210, 20 + (t * 53) % 220); }
};

std::vector<int> tilesForCounts(const std::vector<int>& counts)
{
    std::vector<int> cells;
    for (size_t t = 0; t < counts.size(); ++t) cells.insert(cells.end(), static_cast<size_t>(counts[t]), int(t));
    return cells;
}

std::vector<int> ids(const std::vector<TCountID>& counts)
{
    std::vector<int> out;
    for (const TCountID& c : counts) out.push_back(c.ID);
    return out;
}

}  // namespace

TEST(TileCounts, OrderByCountFollowsTheExchangeProcedure)
{
    struct Case {
        std::vector<int> counts;
        std::vector<int> order;
    };
    const Case cases[] = {
        {{5, 1, 5, 9}, {3, 2, 0, 1}},      // equal counts do not end in ID order
        {{0, 0, 0}, {0, 1, 2}},
        {{1, 2, 3, 4}, {3, 2, 1, 0}},
        {{7}, {0}},
    };
    for (const Case& c : cases) {
        std::vector<TCountID> entries;
        for (size_t t = 0; t < c.counts.size(); ++t) entries.push_back({int(t), c.counts[t]});
        OrderTileCountsByCount(entries);
        EXPECT_EQ(ids(entries), c.order);
    }

    CountWorld w(4, tilesForCounts({5, 1, 5, 9}));
    w.cell(0, 0).TileID = -1;  // a cell without a tile counts for none
    const std::vector<TCountID> byCount = RefreshTileCounts(*w.project, *w.tilelib, TileCountOrder::ByCount);
    EXPECT_EQ(ids(byCount), (std::vector<int>{3, 2, 0, 1}));
    EXPECT_EQ(byCount[2].Count, 4);
    EXPECT_EQ(ids(RefreshTileCounts(*w.project, *w.tilelib, TileCountOrder::ById)), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(TileCountRowText(byCount[0], *w.tilelib), "ID:   3   Count:     9   <File:tile_003.png>");
}

TEST(TileCounts, EveryCellCountsGridAndAddon)
{
    // A circle mosaic holds all its cells as addon cells: its counts must not all be zero.
    EngineWorld circles;
    layoutSyntheticCircles(*circles.project, 30, 1, 4);
    QTemporaryDir dir;
    auto lib = makeEmptyLibrary(dir.path(), 16, 16);
    for (int t = 0; t < 3; ++t) addTilePhoto(*lib, CountWorld::capColourOf(t), 16);
    for (int i = 0; i < 30; ++i) circles.project->addon(i).TileID = i % 3;
    const std::vector<TCountID> counts = RefreshTileCounts(*circles.project, *lib, TileCountOrder::ById);
    ASSERT_EQ(counts.size(), 3u);
    for (const TCountID& c : counts) EXPECT_EQ(c.Count, 10);
    for (const TileCountExportRow& row : TileCountExportRows(*circles.project, *lib)) EXPECT_EQ(row.count, 10);

    // Grid and addon cells together.
    CountWorld w(2, {0, 0, 1});
    w.project->cfg.AddonTilesCount = 2;
    w.project->addon(0).TileID = 1;
    w.project->addon(1).TileID = 7;  // not a tile of the library
    EXPECT_EQ(CountCellsPerTile(*w.project, 2), (std::vector<int>{2, 2}));
}

TEST(TileCounts, SheetsHoldFiftyTilesAndAreAsHighAsTheirRows)
{
    ensureGuiApplication();
    struct Case {
        int tiles;
        std::vector<int> heights;
    };
    for (const Case& c : {Case{50, {1600}}, Case{51, {1600, 32}}, Case{0, {}}}) {
        CountWorld w(c.tiles, {0});
        QTemporaryDir dir;
        NullProgress quiet;
        const QString chosen = dir.filePath("TileCountList.jpg");
        const QStringList files = SaveTileCountSheets(*w.project, *w.tilelib, chosen, quiet);
        ASSERT_EQ(files.size(), int(c.heights.size())) << c.tiles;
        for (int p = 0; p < files.size(); ++p) {
            EXPECT_EQ(QFileInfo(files[p]).fileName(), QStringLiteral("TileCountList.jpg%1.jpg").arg(p));
            const QImage sheet(files[p]);
            EXPECT_EQ(sheet.size(), QSize(512, c.heights[p]));
            // Each row starts with its tile's picture, in ID order.
            for (int j = 0; j < sheet.height() / 32; j += 7)
                EXPECT_LE(colourDistance(sheet.pixel(16, 32 * j + 16), CountWorld::capColourOf(p * 50 + j)), 12)
                    << "sheet " << p << " row " << j;
        }
    }
}

TEST(TileCounts, WorkbookAndCsvAgreeWithTheList)
{
    CountWorld w(3, tilesForCounts({2, 0, 5}));
    w.project->cfg.AddonTilesCount = 1;
    w.project->addon(0).TileID = 1;  // counted like the list counts it
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("TileCount.xlsx");
    const std::vector<TileCountExportRow> rows = TileCountExportRows(*w.project, *w.tilelib);
    ExportTileCountsXlsx(rows, xlsx);
    ExportTileCountsCsv(rows, CsvBesideWorkbook(xlsx));

    // The workbook is a zip of XML parts.
    NullProgress quiet;
    ASSERT_TRUE(ExtractPackage(xlsx, dir.filePath("unzipped"), quiet));
    const QString sheet = QString::fromUtf8(readWholeFile(dir.filePath("unzipped/xl/worksheets/sheet1.xml")));
    const QString strings = QString::fromUtf8(readWholeFile(dir.filePath("unzipped/xl/sharedStrings.xml")));
    const QString core = QString::fromUtf8(readWholeFile(dir.filePath("unzipped/docProps/core.xml")));
    const QString styles = QString::fromUtf8(readWholeFile(dir.filePath("unzipped/xl/styles.xml")));
    for (const char* header : {"Tile ID", "Count", "File Name"}) EXPECT_TRUE(strings.contains(header)) << header;
    EXPECT_TRUE(strings.contains(w.tilelib->GetFullName(2)));
    // Tile t sits in row t + 2: ID and count as numbers, the path as a shared string.
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="A4"[^>]*><v>2</v></c>)"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="B4"[^>]*><v>5</v></c>)")));
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="B3"[^>]*><v>1</v></c>)")));
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="C2"[^>]*t="s"[^>]*>)")));
    EXPECT_FALSE(sheet.contains(R"(r="A5")"));
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<col min="3" max="3" width="\d+)"))) << "column widths";
    EXPECT_TRUE(styles.contains("<b/>")) << "bold header";
    EXPECT_TRUE(core.contains("<dc:title>Tesselund V2016 Project</dc:title>"));

    const QStringList csv = QString::fromUtf8(readWholeFile(dir.filePath("TileCount.csv"))).split("\r\n");
    ASSERT_EQ(csv.size(), 5);  // header, three tiles, the empty rest after the last line end
    EXPECT_EQ(csv[0], "Tile ID,Count,File Name");
    EXPECT_EQ(csv[1], "0,2," + w.tilelib->GetFullName(0));
    EXPECT_EQ(csv[2], "1,1," + w.tilelib->GetFullName(1));
    EXPECT_EQ(csv[3], "2,5," + w.tilelib->GetFullName(2));

    // Paths with commas are quoted; an existing workbook stays when its folder is missing.
    ExportTileCountsCsv({{0, 3, "a,\"b\""}}, dir.filePath("q.csv"));
    EXPECT_TRUE(readWholeFile(dir.filePath("q.csv")).endsWith("0,3,\"a,\"\"b\"\"\"\r\n"));
    expectFileError([&] { ExportTileCountsXlsx(rows, dir.filePath("none/TileCount.xlsx")); },
                    dir.filePath("none/TileCount.xlsx"), "folder");
    EXPECT_EQ(QDir(dir.path()).entryList(QStringList{".*TileCount*"}, QDir::Files | QDir::Hidden).size(), 0);
}
