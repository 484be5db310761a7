// Robot control code: feeder blocks, pick slots and panel changes, the order of places, the page
// ranges, the feeders beyond four, CR LF files and a decimal point under any locale.
#include "support/file_fixtures.h"
#include "support/render_fixtures.h"

#include "base/errors.h"
#include "outputs/robot_code.h"

#include <QLocale>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

namespace {

// A grid of 10-unit cells without gaps, every cell holding tile `fill`.
struct RobotWorld : RenderWorld {
    // Every cell gets TileID `fill`, and tile n goes to feeder n + 1, so by default the whole
    // range lands in one feeder's block; tests move single cells to other tiles through cell().
    RobotWorld(int columns, int rows, int fill = 0, double cell = 10)
    {
        layOutGrid(columns, rows, cell, 0, 1000);
        project->forEachCell([fill](TCell& c) { c.TileID = fill; });
    }
    // `tiles` is the number of feeder blocks written, one per tile from 0 up, even for tiles no
    // cell uses; x1..y2 is an inclusive cell range, so a 10 x 9 mosaic is passed as 0,0,9,8.
    QStringList code(int tiles, int x1, int y1, int x2, int y2)
    {
        NullProgress quiet;
        return GenerateRobotCode(*project, tiles, x1, y1, x2, y2, quiet);
    }
};

// The lines from the header of `feeder` up to its tile count line.
QStringList feederBlock(const QStringList& code, int feeder)
{
    // The header must match character for character, the two spaces and the run of equals signs
    // included; a feeder without a header gives an empty list.
    const int from = code.indexOf(QStringLiteral("(***Feeder ID%1  ===================================***)").arg(feeder));
    if (from < 0) return {};
    int to = from;
    while (to < code.size() && !code[to].startsWith("(***Tile count:")) ++to;
    return code.mid(from, to - from + 1);
}

QStringList picks(const QStringList& block)
{
    QStringList out;
    // A move counts as a pick when the third line after it is M202, as in the pick group of the
    // first test; the bound i + 3 < size keeps that index inside the block.
    for (int i = 0; i + 3 < block.size(); ++i)
        if (block[i].startsWith("g0 ") && block[i + 3] == "M202") out << block[i];
    return out;
}

QStringList places(const QStringList& block)
{
    QStringList out;
    // Same scan as picks(), keyed on M102, the line that ends a place group's grip.
    for (int i = 0; i + 3 < block.size(); ++i)
        if (block[i].startsWith("g0 ") && block[i + 3] == "M102") out << block[i];
    return out;
}

}  // namespace

TEST(RobotCode, OnePageOfTwoCellsLineForLine)
{
    RobotWorld w(2, 1, 1);
    const QStringList pick = {"M201", "G4P 500", "M202", "G4P 500", "M101", "G4P 500"};
    const QStringList place = {"M201", "G4P 500", "M102", "G4P 500", "M101", "G4P 500"};
    QStringList expected;
    expected << "(** Page X0Y0  **)"
             << "(***Feeder ID1  ===================================***)" << "(***Tile count: 0  ***)" << "" << ""
             << "(***Feeder ID2  ===================================***)";
    // Feeder 2 sits at Y300, so pallet slot 0 is picked there; the page's first cell is placed at
    // X-400.
    expected << "g0 X0.00 Y300.00" << pick << "g0 X-400.00 Y0.00" << place << "";
    // Slot 1 is 20 units along the pallet row, and the second cell is one 10-unit cell further:
    // -400 + 10 = -390.
    expected << "g0 X20.00 Y300.00" << pick << "g0 X-390.00 Y0.00" << place << "";
    expected << "(***Tile count: 2  ***)" << "" << ""
             << "(***Finished, return to zero pos ----------------------------------***)" << "g0 X0.00 Y0.00";
    NullProgress quiet;
    // Pages of 10 x 10 cells, so the whole two-cell mosaic is page X0Y0.
    const RobotPageInfo info = UpdateRobotPageInfo(*w.project, 10, 10);
    EXPECT_EQ(SinglePageRobotCode(*w.project, 2, info, 0, 0, quiet), expected);
}

TEST(RobotCode, EightyFiveCellsChangeThePanelOnce)
{
    // Tile 2 on 85 of 90 cells; feeder 3's pallet holds 80 pieces.
    RobotWorld w(10, 9, 2);
    for (int c = 0; c < 5; ++c) w.cell(c, 8).TileID = 0;
    const QStringList code = w.code(3, 0, 0, 9, 8);
    const QStringList block = feederBlock(code, 3);
    EXPECT_EQ(places(block).size(), 85);
    EXPECT_EQ(block.count("(***change new panel! ----------------------------------***)"), 1);
    EXPECT_EQ(block.last(), "(***Tile count: 85  ***)");
    const QStringList p = picks(block);
    ASSERT_EQ(p.size(), 85);
    // Pallet slot k is picked at X = 20 x (k mod 8), Y = 20 x (k div 8) from the feeder, here
    // feeder 3 at Y0: slot 1 gives X20, slot 79 gives column 7, row 9, that is X140 Y180.
    EXPECT_EQ(p[1], "g0 X20.00 Y0.00");
    EXPECT_EQ(p[7], "g0 X140.00 Y0.00");
    EXPECT_EQ(p[8], "g0 X0.00 Y20.00");     // slot 8: pallet column 0, row 1
    EXPECT_EQ(p[79], "g0 X140.00 Y180.00");
    EXPECT_EQ(p[80], "g0 X0.00 Y0.00");     // a new pallet starts at its origin
    // The panel line follows the 80th place group.
    const int panel = block.indexOf("(***change new panel! ----------------------------------***)");
    // Exactly 80 place groups come before the panel line, so the change falls right after the
    // pallet's last slot.
    EXPECT_EQ(block.mid(0, panel).count("M102"), 80);
    // Unused tiles still get their blocks.
    EXPECT_EQ(feederBlock(code, 2), (QStringList{"(***Feeder ID2  ===================================***)",
                                                 "(***Tile count: 0  ***)"}));
    // Feeder 1 takes the five last-row cells switched to tile 0.
    EXPECT_EQ(places(feederBlock(code, 1)).size(), 5);
}

TEST(RobotCode, PlacesGoColumnByColumnRelativeToThePagesFirstCell)
{
    RobotWorld w(6, 6);
    RobotPageInfo info = UpdateRobotPageInfo(*w.project, 2, 2);
    // Pages are 2 x 2 cells, so page column 1 covers cells 2 to 3 and page row 2 covers cells 4 to
    // 5.
    const RobotPageCells cells = RobotPageRange(*w.project, info, 1, 2);
    EXPECT_EQ(cells.x1, 2);
    EXPECT_EQ(cells.y1, 4);
    EXPECT_EQ(cells.x2, 3);
    EXPECT_EQ(cells.y2, 5);
    // Y changes first within a column: cell (2,4) is placed at X-400 Y0, (2,5) at Y10, then the
    // next column at X-390; places are measured from the page's first cell, not the mosaic's.
    EXPECT_EQ(places(feederBlock(w.code(1, 2, 4, 3, 5), 1)),
              (QStringList{"g0 X-400.00 Y0.00", "g0 X-400.00 Y10.00", "g0 X-390.00 Y0.00", "g0 X-390.00 Y10.00"}));

    // The last page is cut at the mosaic's edge; a page beyond it has no cells.
    RobotWorld odd(7, 5);
    info = UpdateRobotPageInfo(*odd.project, 3, 2);
    // 7 columns in pages of 3 and 5 rows in pages of 2 both round up to 3 pages.
    EXPECT_EQ(info.pageCountLine, "Page count: 3 x 3 = 9");
    EXPECT_EQ(info.hccLine, "Horizontal Tile Count :7");
    EXPECT_EQ(info.vccLine, "Vertical Tile Count :5");
    const RobotPageCells edge = RobotPageRange(*odd.project, info, 2, 2);
    // Page (2,2) would run to column 8 and row 5; it is cut to the last column, 6, and the last
    // row, 4.
    EXPECT_EQ(edge.x2, 6);
    EXPECT_EQ(edge.y2, 4);
    NullProgress quiet;
    const QStringList beyond = SinglePageRobotCode(*odd.project, 2, info, 5, 0, quiet);
    // Page column 5 lies past the 3 pages; each empty block is its header, the zero count and two
    // blank lines, and the only move left is the return to zero.
    EXPECT_EQ(beyond.size(), 1 + 2 * 4 + 2);  // page line, two empty feeder blocks, the return
    EXPECT_EQ(beyond.filter("g0 ").size(), 1);

    // A page width of 0 cells is refused with a CorvaneError.
    EXPECT_THROW(UpdateRobotPageInfo(*odd.project, 0, 2), CorvaneError);
    EXPECT_EQ(RobotCodeFileName(3, 1), "Robot_X3Y1");
}

TEST(RobotCode, FeedersBeyondFourContinueTheSpacing)
{
    struct Case {
        int feeder;
        float y;
    };
    // Feeders 1, 3 and 4 sit at Y0 and feeder 2 at Y300; from 5 on, feeder f sits at 300 x (f -
    // 1), so 5 gives 1200 and 9 gives 2400.
    for (const Case& c : {Case{1, 0}, Case{2, 300}, Case{3, 0}, Case{4, 0}, Case{5, 1200}, Case{9, 2400}}) {
        EXPECT_EQ(FeederPos(c.feeder).X, 0.0f);
        EXPECT_EQ(FeederPos(c.feeder).Y, c.y) << c.feeder;
    }
    RobotWorld w(1, 1, 5);
    // One cell of tile 5 goes to feeder 6, whose slot 0 is picked at 300 x 5 = 1500.
    EXPECT_EQ(picks(feederBlock(w.code(6, 0, 0, 0, 0), 6)), QStringList{"g0 X0.00 Y1500.00"});
}

TEST(RobotCode, NumbersKeepADecimalPointUnderAGermanLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
    const bool cGerman = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;  // when the system has it
    RobotWorld w(3, 2, 0, 10.5);
    const QStringList code = w.code(1, 0, 0, 2, 1);
    // Both locales are put back before the first assertion, since a failing ASSERT returns early
    // and would leave them German for the tests that follow.
    std::setlocale(LC_NUMERIC, cBefore.c_str());
    QLocale::setDefault(before);
    // Confirms the German locale really writes a comma, so a generator formatting through it would
    // have shown one.
    ASSERT_EQ(QLocale(QLocale::German).decimalPoint(), QStringLiteral(","));
    // Cells of 10.5 units put the second column at -400 + 10.5 = -389.50; cGerman is printed only
    // to tell whether the C locale was switched.
    EXPECT_TRUE(places(code).contains("g0 X-389.50 Y0.00")) << places(code).join('\n').toStdString() << cGerman;
    EXPECT_TRUE(places(code).contains("g0 X-400.00 Y10.50"));
    for (const QString& line : code.filter("g0 ")) EXPECT_FALSE(line.contains(QLatin1Char(','))) << line.toStdString();
}

TEST(RobotCode, SavedLinesEndInCrLf)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Robot_X0Y0.txt");
    // Empty lines and the last line get their own CR LF too.
    SaveRobotCode({"(** Page X0Y0  **)", "", "g0 X0.00 Y0.00"}, file);
    EXPECT_EQ(readWholeFile(file), QByteArray("(** Page X0Y0  **)\r\n\r\ng0 X0.00 Y0.00\r\n"));
    // Saving into a folder that does not exist must fail; expectFileError is given the path the
    // save was asked to write.
    expectFileError([&] { SaveRobotCode({"x"}, dir.filePath("none/r.txt")); }, dir.filePath("none/r.txt"));
}
