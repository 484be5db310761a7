// The project's grid of cells: every cell reads blank until something is stored in it, and a
// mosaic takes memory only for the rows and columns it uses.
#include "core/mosaic_project.h"
#include "core/project_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Compares raw bytes against a cell that is all zero bytes except TileID -1, so any field set to
// anything else, such as PriLevel 2, makes the cell count as not blank.
bool isBlank(const TCell& cell)
{
    TCell blank;
    // Zeroing the whole object, padding included, lets the memcmp below compare every byte.
    std::memset(static_cast<void*>(&blank), 0, sizeof blank);
    blank.TileID = -1;
    return std::memcmp(&cell, &blank, sizeof cell) == 0;
}

// Lays out columns x rows grid cells of 10 mm at 100 PPI, then sets the full size from
// GetProjectSize before MainSize_Update and Cell_Reset.
void layOutGrid(TMosaicProject& p, int columns, int rows)
{
    p.cfg.ProjectPatternType = kLayoutGrid;
    p.cfg.Hcc = columns;
    p.cfg.Vcc = rows;
    p.cfg.CellWdf = p.cfg.CellHtf = 10;
    p.cfg.CanvasUnit = kUnitMm;
    p.cfg.CanvasPPI = 100;
    p.cfg.PreviewBMPsize = 1000;
    const TPointF size = p.GetProjectSize();
    p.cfg.FullWidthF = size.X;
    p.cfg.FullHeightF = size.Y;
    p.MainSize_Update();
    // Seed 7 gives the same Cell_Reset result on every run.
    RandomGenerator rng(7);
    p.Cell_Reset(rng);
}

}  // namespace

TEST(CellGrid, EveryCellReadsBlankUntilSomethingIsStoredInIt)
{
    auto p = std::make_unique<TMosaicProject>();
    // Reads go through the const view, out to (100, 100), which the place test shows is the last
    // cell of the grid.
    const TMosaicProject& seen = *p;
    struct Place { int row, column; };
    for (const Place& at : {Place{0, 0}, Place{0, 100}, Place{50, 50}, Place{100, 0}, Place{100, 100}})
        EXPECT_TRUE(isBlank(seen.Cells[at.row][at.column])) << at.row << "," << at.column;

    p->Cells[3][4].TileID = 9;
    p->Cells[3][4].PriLevel = 2;
    EXPECT_TRUE(isBlank(p->Cells[3][5]));  // a neighbour reached later is blank, not zeros
    EXPECT_TRUE(isBlank(p->Cells[3][3]));
    EXPECT_EQ(p->Cells[3][4].TileID, 9);

    // Clearing empties the cells that hold something and keeps everything else about them.
    p->clear();
    EXPECT_EQ(p->Cells[3][4].TileID, -1);
    // clear resets TileID to -1 but leaves PriLevel at the 2 stored above.
    EXPECT_EQ(p->Cells[3][4].PriLevel, 2);
    // A cell never written stays blank after clear.
    EXPECT_TRUE(isBlank(p->Cells[80][90]));
}

TEST(CellGrid, ASixtyBySixtyMosaicReachesOnlyItsOwnCells)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto p = std::make_unique<TMosaicProject>();
    layOutGrid(*p, 60, 60);
    p->clear();
    p->cell_ClearTileID();
    p->forEachCell([](TCell& cell) { cell.TileID = 1; });
    p->cfg.RootPath.assign(folder.path());
    const TRenderOption options = DefaultRenderOption();
    SaveProject(*p, options);  // writes the row after the last as well
    TRenderOption loaded = options;
    LoadProject(folder.filePath(kProjectFileName), *p, loaded, 2);

    // Rows 0 through 60 (61 rows, the extra one from saving) each reach 60 columns, and every
    // later row reaches none, so loading touched no other part of the capacity.
    for (int r = 0; r < kGridCapacity; ++r)
        ASSERT_EQ(p->Cells.reached(r), r <= 60 ? 60 : 0) << "row " << r;
}

TEST(CellGrid, ACopyHoldsTheSameCellsAndBlanksWhatOnlyTheTargetHeld)
{
    auto from = std::make_unique<TMosaicProject>();
    auto to = std::make_unique<TMosaicProject>();
    from->Cells[0][9].TileID = 4;
    from->Cells[0][9].Rotate = 0.5;
    to->Cells[0][30].TileID = 8;
    to->Cells[7][2].CellX = 2;

    // Assigning the grid makes the target hold exactly the source's cells, so the target's own (0,
    // 30) and (7, 2) come back blank.
    to->Cells = from->Cells;
    EXPECT_EQ(std::memcmp(&to->Cells[0][9], &from->Cells[0][9], sizeof(TCell)), 0);
    EXPECT_TRUE(isBlank(to->Cells[0][30]));
    EXPECT_TRUE(isBlank(to->Cells[7][2]));
    // Reading the source's untouched cell after the copy still gives blank.
    EXPECT_TRUE(isBlank(from->Cells[7][2]));
}

TEST(CellGrid, ACellsPlaceTellsGridCellsFromAddonCells)
{
    auto p = std::make_unique<TMosaicProject>();
    // A grid cell's place is row * kGridCapacity + column, e.g. (2, 5) gives 2 * kGridCapacity +
    // 5; addon cells and cells outside the grid give -1.
    EXPECT_EQ(p->Cells.placeOf(p->Cells[0][0]), 0);
    EXPECT_EQ(p->Cells.placeOf(p->Cells[2][5]), 2 * kGridCapacity + 5);
    EXPECT_EQ(p->Cells.placeOf(p->Cells[100][100]), kGridCapacity * kGridCapacity - 1);
    EXPECT_EQ(p->Cells.placeOf(p->addon(0)), -1);
    const TCell elsewhere{};
    EXPECT_EQ(p->Cells.placeOf(elsewhere), -1);
}
