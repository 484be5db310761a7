// Work plans: pages of equal real size, cells on a border drawn on both pages, the page files, the
// refused settings, and the printable PDF with its sheets and pick lists.
#include "support/file_fixtures.h"
#include "support/gui_application.h"
#include "support/render_fixtures.h"

#include "base/errors.h"
#include "outputs/work_plan.h"
#include "outputs/work_plan_pdf.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

TEST(WorkPlan, PdfHasOverviewPagesAndCountsAndEachPickListMatchesItsPage)
{
    PlanWorld w;
    // Tiles by position, so every page holds a different mix.
    for (int r = 0; r < 31; ++r)
        for (int c = 0; c < 47; ++c) w.cell(c, r).TileID = (c / 7 + r / 5) % 3;
    const TWorkplanCfg cfg = w.plan(3, 3);
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.pdf");
    NullProgress quiet;
    EXPECT_EQ(WriteWorkPlanPdf(w.context(), cfg, kDrawTileIdColor, path, quiet, QPageSize(QPageSize::A4)), 11);

    const QByteArray pdf = readWholeFile(path);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    const QString text = QString::fromLatin1(pdf);
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))), 11);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("/MediaBox\\s*\\[0 0 595(\\.0+)? 842(\\.0+)?\\]"))));  // A4 in points
    EXPECT_LT(pdf.size(), 1500000);  // vectors and a few small pictures

    int overall = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const TRectF page = WorkPlanPageRect(cfg, c, r);
            int drawn = 0;
            for (int y = 0; y < 31; ++y)
                for (int x = 0; x < 47; ++x) drawn += w.cell(x, y).CellRectReal.intersects(page);
            int listed = 0;
            for (const TCountID& e : WorkPlanPickList(*w.project, 3, &page)) listed += e.Count;
            EXPECT_EQ(listed, drawn) << "page Y" << r << "X" << c;
            overall += listed;
        }
    // Border cells appear on both of their pages; the whole-mosaic list counts each cell once.
    int whole = 0;
    for (const TCountID& e : WorkPlanPickList(*w.project, 3, nullptr)) whole += e.Count;
    EXPECT_EQ(whole, 47 * 31);
    EXPECT_GT(overall, whole);

    // An existing file stays as it was when writing is refused.
    writeWholeFile(dir.filePath("keep.pdf"), "old");
    TWorkplanCfg unset;
    EXPECT_THROW(WriteWorkPlanPdf(w.context(), unset, 30, dir.filePath("keep.pdf"), quiet), CorvaneError);
    EXPECT_EQ(readWholeFile(dir.filePath("keep.pdf")), QByteArray("old"));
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
