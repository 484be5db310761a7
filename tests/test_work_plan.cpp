// Work plans: pages of equal real size, cells on a border drawn on both page pictures, the page
// files, the refused settings; every cell on exactly one page of the printable PDF, whose pick
// lists add up to the mosaic, the page's own cells drawn whole and its neighbours' greyed.
#include "support/file_fixtures.h"
#include "support/gui_application.h"
#include "support/pdf_text.h"
#include "support/render_fixtures.h"

#include "base/errors.h"
#include "core/mosaic_project.h"
#include "outputs/work_plan.h"
#include "outputs/work_plan_pages.h"
#include "outputs/work_plan_pdf.h"
#include "outputs/work_plan_pdf_cells.h"
#include "outputs/work_plan_symbols.h"
#include "patterns/cell_shapes.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr QRgb kGrey = 0xFF909090u, kRed = 0xFFE02020u, kBlue = 0xFF2040E0u;

// A 47 x 31 grid of 10-pixel cells with 2-pixel gaps; every cell holds tile 0 (grey) except those
// given tile 1 (red) or 2 (blue) by the test.
struct PlanWorld : RenderWorld {
    PlanWorld()
    {
        ensureGuiApplication();
        layOutGrid(47, 31, 10, 2, 1000);
        addTilePhoto(*tilelib, kGrey, 16);
        addTilePhoto(*tilelib, kRed, 16);
        addTilePhoto(*tilelib, kBlue, 16);
        project->forEachCell([](TCell& c) {
            c.TileID = 0;
            setCellColour(c, 0xFFF0F0F0u);  // light source colours: numbers in black
        });
    }

    TWorkplanCfg plan(int h, int v, int pixels = 1000)
    {
        TWorkplanCfg cfg;
        UpdateWorkplanCfg(*project, {h, v, pixels, 18, true}, cfg);
        return cfg;
    }

    // Colour of the page picture at the real-unit point (x, y) of the mosaic.
    static QRgb at(const QImage& page, const TWorkplanCfg& cfg, int column, int row, double x, double y)
    {
        const TRectF r = WorkPlanPageRect(cfg, column, row);
        return page.pixel(int((x - r.Left) * cfg.Scale), int((y - r.Top) * cfg.Scale));
    }
};

// Small round cells sitting on every 4th grid crossing, as a pattern's addon cells do.
void addAddonCells(PlanWorld& w)
{
    int n = 0;
    for (int r = 4; r < 31; r += 4)
        for (int c = 4; c < 47; c += 4) {
            TCell& addon = w.project->addon(n);
            addon.CellShape = kShapeEllipse;
            addon.TileID = n % 3;
            const TRectF& corner = w.cell(c, r).CellRectReal;
            placeCell(addon, {corner.Left - 4, corner.Top - 4, corner.Left + 2, corner.Top + 2}, w.project->cfg.CanvasScale, 6, 6);
            ++n;
        }
    w.project->cfg.AddonTilesCount = n;
}

// Circles of round cells in place of the grid, every cell holding a tile.
void makeCircles(PlanWorld& w)
{
    w.layOutCircles(12, 20, 11, 10, 1000);
    int i = 0;
    w.project->forEachCell([&](TCell& cell) { cell.TileID = i++ % 3; });
}

int filledCells(const TMosaicProject& project)
{
    int n = 0;
    project.forEachCell([&](const TCell& cell) { n += cell.TileID >= 0; });
    return n;
}

}  // namespace

TEST(WorkPlan, PagesShareOneRealSizeAndFitTheirPicture)
{
    PlanWorld w;
    const TWorkplanCfg cfg = w.plan(3, 3);
    const double fullW = w.project->cfg.FullWidthF, fullH = w.project->cfg.FullHeightF;
    ASSERT_GT(fullW, fullH);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const TRectF page = WorkPlanPageRect(cfg, c, r);
            EXPECT_NEAR(page.width(), fullW / 3, 1e-3) << c << "," << r;
            EXPECT_NEAR(page.height(), fullH / 3, 1e-3) << c << "," << r;
            EXPECT_FLOAT_EQ(page.Left, float(fullW / 3 * c));
        }
    EXPECT_NEAR(WorkPlanPageRect(cfg, 2, 2).Right, fullW, 1e-3);
    EXPECT_NEAR(WorkPlanPageRect(cfg, 2, 2).Bottom, fullH, 1e-3);
    // A page wider than tall fills the picture's width and leaves white at the bottom.
    EXPECT_DOUBLE_EQ(cfg.Scale, 1000 / (fullW / 3));
    EXPECT_EQ(cfg.PageWidthPx, 1000);
    EXPECT_EQ(cfg.PageHeightPx, 1000);
    NullProgress quiet;
    const QImage page = DrawWorkPlanPage(w.context(), cfg, 0, 0, WorkPlanDrawMode(true), quiet);
    EXPECT_EQ(page.size(), QSize(1000, 1000));
    EXPECT_EQ(page.pixel(500, 995), 0xFFFFFFFFu);

    EXPECT_EQ(WorkPlanPageFileName(2, 1), "WorkPlan_Page Y2X1.jpg");
    EXPECT_EQ(ClampWorkPlanPageIndex(7, 3), 2);
    EXPECT_EQ(ClampWorkPlanPageIndex(-1, 3), -1);
}

TEST(WorkPlan, RefusedSettingsLeaveTheConfigurationAlone)
{
    PlanWorld w;
    struct Case {
        WorkPlanSettings settings;
        const char* says;
    };
    const Case cases[] = {
        {{0, 3, 1000, 18, true}, "page count"},
        {{3, 0, 1000, 18, true}, "page count"},
        {{3, 101, 1000, 18, true}, "page count"},
        {{3, 3, 1500, 18, true}, "1000, 2000 or 4000"},
        {{3, 3, 1000, 0, true}, "number size"},
    };
    TWorkplanCfg cfg = w.plan(2, 2);
    const TWorkplanCfg before = cfg;
    for (const Case& c : cases) {
        try {
            UpdateWorkplanCfg(*w.project, c.settings, cfg);
            ADD_FAILURE() << c.says;
        } catch (const CorvaneError& e) {
            EXPECT_TRUE(e.message().contains(c.says)) << e.what();
        }
        EXPECT_EQ(cfg.HorzPageCount, before.HorzPageCount);
        EXPECT_EQ(cfg.Scale, before.Scale);
    }
}

TEST(WorkPlan, ACellOnAPageBorderIsDrawnOnBothPages)
{
    PlanWorld w;
    const TWorkplanCfg cfg = w.plan(3, 3);
    // The cell that straddles the border between page columns 0 and 1 in row 5 turns red.
    const double border = cfg.PageWidthF;
    int straddler = -1;
    for (int c = 0; c < 47; ++c)
        if (w.cell(c, 5).CellRectReal.Left < border && w.cell(c, 5).CellRectReal.Right > border) straddler = c;
    ASSERT_GE(straddler, 0);
    TCell& cell = w.cell(straddler, 5);
    cell.TileID = 1;
    const double y = cell.CellRectReal.Top + 2, left = cell.CellRectReal.Left + 0.8, right = cell.CellRectReal.Right - 0.8;
    NullProgress quiet;

    const QImage page0 = DrawWorkPlanPage(w.context(), cfg, 0, 0, kDrawTileIdColor, quiet);
    const QImage page1 = DrawWorkPlanPage(w.context(), cfg, 1, 0, kDrawTileIdColor, quiet);
    EXPECT_LE(colourDistance(PlanWorld::at(page0, cfg, 0, 0, left, y), kRed), 8);
    EXPECT_LE(colourDistance(PlanWorld::at(page1, cfg, 1, 0, right, y), kRed), 8);
    // Its neighbour on the far side of page 1 is grey, and the one before it only on page 0.
    EXPECT_LE(colourDistance(PlanWorld::at(page1, cfg, 1, 0, right + 12, y), kGrey), 8);

    // Without fill the pages show outlines and numbers only.
    const QImage plain = DrawWorkPlanPage(w.context(), cfg, 1, 0, WorkPlanDrawMode(false), quiet);
    EXPECT_EQ(PlanWorld::at(plain, cfg, 1, 0, right, y), 0xFFFFFFFFu);

    // A bigger text size draws bigger numbers: more dark pixels on the same page.
    auto darkPixels = [](const QImage& image) {
        int n = 0;
        for (int yy = 0; yy < image.height(); ++yy)
            for (int xx = 0; xx < image.width(); ++xx) n += qGray(image.pixel(xx, yy)) < 80;
        return n;
    };
    TWorkplanCfg big = cfg;
    big.FontSize = 36;
    EXPECT_GT(darkPixels(DrawWorkPlanPage(w.context(), big, 1, 0, kDrawTileIdOutline, quiet)), darkPixels(plain) * 5 / 4);
}

TEST(WorkPlan, OutputAllPagesWritesEveryPageRowByRow)
{
    PlanWorld w;
    const TWorkplanCfg cfg = w.plan(2, 3);
    QTemporaryDir dir;
    NullProgress quiet;
    QImage last;
    const QStringList files = OutputAllWorkPlanPages(w.context(), cfg, kDrawTileIdColor, dir.path(), quiet, &last);
    const QStringList expected = {"WorkPlan_Page Y0X0.jpg", "WorkPlan_Page Y0X1.jpg", "WorkPlan_Page Y1X0.jpg",
                                  "WorkPlan_Page Y1X1.jpg", "WorkPlan_Page Y2X0.jpg", "WorkPlan_Page Y2X1.jpg"};
    ASSERT_EQ(files.size(), expected.size());
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_EQ(QFileInfo(files[i]).fileName(), expected[i]);
        EXPECT_EQ(QImage(files[i]).size(), QSize(1000, 1000));
    }
    EXPECT_EQ(last.size(), QSize(1000, 1000));
    expectFileError([&] { OutputAllWorkPlanPages(w.context(), cfg, 30, dir.filePath("nowhere"), quiet); },
                    dir.filePath("nowhere"), "does not exist");
}

TEST(WorkPlan, ACellBelongsToThePageHoldingItsCentre)
{
    TWorkplanCfg cfg;
    cfg.HorzPageCount = cfg.VertPageCount = 3;
    cfg.PageWidthF = 10;
    cfg.PageHeightF = 20;
    struct Case {
        double x, y;
        QPoint page;
    };
    const Case cases[] = {
        {0, 0, {0, 0}},         {9.999, 19.999, {0, 0}}, {10, 0, {1, 0}},  // a border belongs to the page after it
        {15, 40, {1, 2}},       {30, 60, {2, 2}},        {31, 75, {2, 2}}, // beyond the mosaic: the nearest page
        {-2, -1, {0, 0}},       {29.5, 20, {2, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(WorkPlanPageOfPoint(cfg, c.x, c.y), c.page) << c.x << "," << c.y;
    EXPECT_EQ(WorkPlanPageName(1, 0), "Y0 X1");
}

TEST(WorkPlan, EveryCellIsOnExactlyOnePageAndThePageListsAddUpToTheMosaic)
{
    struct Layout {
        const char* name;
        std::function<void(PlanWorld&)> make;
    };
    const Layout layouts[] = {{"grid", [](PlanWorld&) {}}, {"grid and addon cells", addAddonCells}, {"circles", makeCircles}};
    const QSize splits[] = {{1, 1}, {3, 3}, {10, 10}, {7, 2}, {1, 13}, {100, 100}};
    for (const Layout& layout : layouts) {
        PlanWorld w;
        layout.make(w);
        int i = 0;
        w.project->forEachCell([&](TCell& c) { if (i++ % 5 == 2) c.TileID = -1; });  // some cells hold no tile
        const int filled = filledCells(*w.project);
        ASSERT_GT(filled, 100) << layout.name;
        for (const QSize split : splits) {
            const TWorkplanCfg cfg = w.plan(split.width(), split.height());
            const std::vector<WorkPlanPageCount> pages = WorkPlanPageCounts(*w.project, 3, cfg);
            ASSERT_EQ(int(pages.size()), split.width() * split.height());
            // Recount page by page from each cell's own page: the lists hold exactly those cells.
            std::map<std::pair<int, int>, std::map<int, int>> expected;
            w.project->forEachCell([&](const TCell& cell) {
                const QPoint page = WorkPlanPageOfCell(cfg, cell);
                const TPointF centre = cell.CellRectReal.center();
                EXPECT_TRUE(page.x() >= 0 && page.x() < split.width() && page.y() >= 0 && page.y() < split.height());
                EXPECT_NEAR(centre.X, std::clamp<double>(centre.X, cfg.PageWidthF * page.x(), cfg.PageWidthF * (page.x() + 1)), 1e-3);
                EXPECT_NEAR(centre.Y, std::clamp<double>(centre.Y, cfg.PageHeightF * page.y(), cfg.PageHeightF * (page.y() + 1)), 1e-3);
                if (cell.TileID >= 0) ++expected[{page.x(), page.y()}][cell.TileID];
            });
            int listed = 0;
            for (const WorkPlanPageCount& page : pages) {
                std::map<int, int> got;
                int sum = 0;
                for (const TCountID& t : page.tiles) {
                    got[t.ID] = t.Count;
                    sum += t.Count;
                }
                EXPECT_EQ(sum, page.cells);
                EXPECT_EQ(got, (expected[{page.column, page.row}])) << layout.name << " page " << page.column << "," << page.row;
                listed += page.cells;
            }
            EXPECT_EQ(listed, filled) << layout.name << " " << split.width() << "x" << split.height();
        }
    }
}

TEST(WorkPlan, PdfSheetsHoldTheMapThePagesAndTheTotals)
{
    PlanWorld w;
    // Tiles by position, so every page holds a different mix.
    for (int r = 0; r < 31; ++r)
        for (int c = 0; c < 47; ++c) w.cell(c, r).TileID = (c / 7 + r / 5) % 3;
    const TWorkplanCfg cfg = w.plan(3, 3);
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.pdf");
    NullProgress quiet;
    for (const bool symbols : {false, true}) {
        WorkPlanPdfOptions options;
        options.symbols = symbols;
        const WorkPlanPdfOutput out = WriteWorkPlanPdf(w.context(), cfg, options, path, quiet, QPageSize(QPageSize::A4));
        EXPECT_EQ(out.sheets, 11);
        EXPECT_EQ(out.pages.HorzPageCount, 3);
        const QByteArray pdf = readWholeFile(path);
        ASSERT_TRUE(pdf.startsWith("%PDF-"));
        const QString text = QString::fromLatin1(pdf);
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))), 11);
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("/MediaBox\\s*\\[0 0 595(\\.0+)? 842(\\.0+)?\\]"))));  // A4 in points
        EXPECT_LT(pdf.size(), 1500000);  // vectors and a few small pictures
    }

    // At 1 : 1 the mosaic (here pixels at 96 per inch) is tiled over as many sheets as it needs.
    WorkPlanPdfOptions real;
    real.realSize = true;
    w.project->cfg.CanvasPPI = 10;  // 564 x 372 pixels = 1433 x 945 mm
    const WorkPlanPdfOutput tiled = WriteWorkPlanPdf(w.context(), cfg, real, path, quiet, QPageSize(QPageSize::A4));
    EXPECT_GE(tiled.pages.HorzPageCount, 1433 / 186 + 1);
    EXPECT_GE(tiled.pages.VertPageCount, 945 / 273 + 1);
    EXPECT_GE(tiled.sheets, tiled.pages.HorzPageCount * tiled.pages.VertPageCount + 2);
    int listed = 0;
    for (const WorkPlanPageCount& page : WorkPlanPageCounts(*w.project, 3, tiled.pages)) listed += page.cells;
    EXPECT_EQ(listed, 47 * 31);

    // An existing file stays as it was when writing is refused.
    writeWholeFile(dir.filePath("keep.pdf"), "old");
    TWorkplanCfg unset;
    EXPECT_THROW(WriteWorkPlanPdf(w.context(), unset, {}, dir.filePath("keep.pdf"), quiet), CorvaneError);
    EXPECT_EQ(readWholeFile(dir.filePath("keep.pdf")), QByteArray("old"));
}

TEST(WorkPlan, PdfEndsWithTheBuyListOfShortCapsOnAsManySheetsAsItNeeds)
{
    PlanWorld w;
    const TWorkplanCfg cfg = w.plan(3, 3);
    // 60 rows, every other one short; each row's "needed" is its own number, to find it in the text.
    std::vector<ShortageRow> rows;
    std::set<int> shortNeeds, coveredNeeds;
    for (int i = 0; i < 60; ++i) {
        ShortageRow row;
        row.id = i % 3;
        row.needed = 1000 + i;
        row.owned = i % 4 == 0 ? -1 : 7;
        row.shortBy = i % 2 == 0 ? 3 : 0;
        if (row.shortBy > 0) row.substitutes = {(i + 1) % 3, (i + 2) % 3};
        (row.shortBy > 0 ? shortNeeds : coveredNeeds).insert(row.needed);
        rows.push_back(row);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.pdf");
    NullProgress quiet;
    WorkPlanPdfOptions options;
    options.shortage = rows;
    const WorkPlanPdfOutput out = WriteWorkPlanPdf(w.context(), cfg, options, path, quiet, QPageSize(QPageSize::A4));
    // Map, nine pages, totals, then 30 lines of the buy list over two sheets.
    ASSERT_EQ(out.sheets, 13);
    const QStringList sheets = pdfText(path).split(QLatin1Char('\f'));
    ASSERT_GE(sheets.size(), 13) << "pdftotext (poppler-utils) reads the PDF";
    EXPECT_TRUE(sheets[11].contains("Shortage: what to buy")) << sheets[11].left(300).toStdString();
    EXPECT_TRUE(sheets[11].contains("30 caps short, 90 pieces to buy"));
    EXPECT_TRUE(sheets[12].contains("Shortage: what to buy (continued)"));
    EXPECT_TRUE(sheets[12].contains("Instead, from your stock"));  // the heads again
    std::set<int> printed;
    static const QRegularExpression need(QStringLiteral("(?<!\\d)1\\d{3}(?!\\d)"));
    for (int s = 11; s <= 12; ++s)
        for (auto it = need.globalMatch(sheets[s]); it.hasNext();) printed.insert(it.next().captured().toInt());
    EXPECT_EQ(printed, shortNeeds);

    // A stock that covers the mosaic still ends the plan with a sheet that says so.
    for (ShortageRow& row : *options.shortage) row.shortBy = 0;
    EXPECT_EQ(WriteWorkPlanPdf(w.context(), cfg, options, path, quiet, QPageSize(QPageSize::A4)).sheets, 12);
    EXPECT_TRUE(pdfText(path).contains("Nothing is short"));
}

TEST(WorkPlan, APageDrawsItsOwnCellsWholeAndItsNeighboursGreyed)
{
    PlanWorld w;
    const TWorkplanCfg cfg = w.plan(3, 3);
    // The cell straddling the border between page columns 0 and 1 in row 2, its centre on page 0.
    const double border = cfg.PageWidthF;
    int straddler = -1;
    for (int c = 0; c < 47; ++c) {
        const TRectF& r = w.cell(c, 2).CellRectReal;
        if (r.Left < border && r.Right > border && r.center().X < border) straddler = c;
    }
    ASSERT_GE(straddler, 0);
    TCell& cell = w.cell(straddler, 2);
    cell.TileID = 1;
    ASSERT_EQ(WorkPlanPageOfCell(cfg, cell), QPoint(0, 0));

    // Each page drawn into a picture at 4 pixels per real unit, as a sheet places it.
    WorkPlanPdfLayout layout;
    layout.pages = cfg;
    layout.margin = 8;
    layout.k = 4;
    const auto draw = [&](int column, WorkPlanPdfOptions options) {
        PlanPlacement at;
        at.shown = layout.shownArea(column, 0);
        at.k = layout.k;
        QImage page(int(at.shown.width() * at.k) + 1, int(at.shown.height() * at.k) + 1, QImage::Format_ARGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        DrawWorkPlanPageCells(painter, w.context(), layout, options, {{0, "A"}, {1, "B"}, {2, "C"}}, column, 0, at);
        return std::pair{page, at};
    };
    // A point of the cell beyond the border, near its right edge, and one near its left edge.
    const double y = cell.CellRectReal.Top + 1.5;
    const QPointF beyond(cell.CellRectReal.Right - 1.2, y), before(cell.CellRectReal.Left + 1.2, y);
    const auto colourAt = [](const std::pair<QImage, PlanPlacement>& drawn, QPointF p) {
        return drawn.first.pixel(drawn.second.toDevice(p.x(), p.y()).toPoint());
    };

    const auto own = draw(0, {});
    EXPECT_LE(colourDistance(colourAt(own, beyond), kRed), 8) << "whole on its own page, over the border too";
    EXPECT_LE(colourDistance(colourAt(own, before), kRed), 8);
    const auto neighbour = draw(1, {});
    EXPECT_LE(colourDistance(colourAt(neighbour, beyond), 0xFFECECECu), 8) << "greyed on the neighbour";
    // The neighbour's own cell next to it keeps its tile colour.
    EXPECT_LE(colourDistance(colourAt(neighbour, beyond + QPointF(12, 0)), kGrey), 8);

    // With symbols the cells are white for black-and-white printing.
    WorkPlanPdfOptions symbols;
    symbols.symbols = true;
    EXPECT_EQ(colourAt(draw(0, symbols), before), 0xFFFFFFFFu);
}

TEST(WorkPlan, DigitsGrowWithThePrintedCellAndTakeTheColourThatReads)
{
    // Readable from 8 mm to 40 mm cells: at least 8 points for three digits in 8 mm, and growing.
    double last = 0;
    for (const double mm : {8.0, 12.0, 20.0, 40.0}) {
        const double points = WorkPlanCellTextPoints(mm, mm, 3);
        EXPECT_GE(points, 8.0) << mm;
        EXPECT_GT(points, last) << mm;
        last = points;
    }
    EXPECT_LT(WorkPlanCellTextPoints(8, 8, 4), WorkPlanCellTextPoints(8, 8, 2)) << "longer numbers fit the same width";
    struct Case {
        QColor background;
        bool black;
    };
    const Case cases[] = {{Qt::white, true}, {Qt::black, false}, {QColor(255, 230, 0), true}, {QColor(0, 0, 180), false},
                          {QColor(200, 30, 30), false}, {QColor(150, 220, 150), true}};
    for (const Case& c : cases) EXPECT_EQ(WorkPlanBlackTextOn(c.background), c.black) << c.background.name().toStdString();
}

TEST(WorkPlan, SymbolsAreDistinctAndGoToTheMostUsedTilesFirst)
{
    std::set<QString> seen;
    for (int k = 0; k < 1100; ++k) EXPECT_TRUE(seen.insert(WorkPlanSymbol(k)).second) << k;
    const std::map<int, QString> symbols = WorkPlanSymbols({{4, 10}, {7, 30}, {9, 10}, {2, 1}});
    EXPECT_EQ(symbols.at(7), WorkPlanSymbol(0));
    EXPECT_EQ(symbols.at(4), WorkPlanSymbol(1));  // equal counts by ID
    EXPECT_EQ(symbols.at(9), WorkPlanSymbol(2));
    EXPECT_EQ(symbols.at(2), WorkPlanSymbol(3));
}

TEST(WorkPlan, PdfSheetsAreLetterWhereTheLocaleMeasuresInTheUsSystem)
{
    EXPECT_EQ(WorkPlanPdfPageSize(QLocale(QLocale::English, QLocale::UnitedStates)).id(), QPageSize::Letter);
    EXPECT_EQ(WorkPlanPdfPageSize(QLocale(QLocale::German, QLocale::Germany)).id(), QPageSize::A4);
    EXPECT_EQ(WorkPlanPdfPageSize(QLocale(QLocale::English, QLocale::UnitedKingdom)).id(), QPageSize::A4);
}

TEST(WorkPlan, MosaicSizeLineUsesTheLocalesDecimalSeparatorWithoutGrouping)
{
    PlanWorld w;
    w.project->cfg.FullWidthF = 1054.5;
    w.project->cfg.FullHeightF = 930.704;
    w.project->SizeUnitStr.assign("mm");
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString german = MosaicSizeLine(*w.project);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString english = MosaicSizeLine(*w.project);
    QLocale::setDefault(before);
    EXPECT_EQ(german, "Mosaic size: 1054,50 x 930,70mm");
    EXPECT_EQ(english, "Mosaic size: 1054.50 x 930.70mm");
    // An opened project has no unit text of its own: its unit code names it.
    w.project->SizeUnitStr.assign("");
    EXPECT_TRUE(MosaicSizeLine(*w.project).endsWith("pixel"));
}
