// Editing single cells of a finished mosaic: use counts that stay equal to the cells holding each
// tile, what the picker and the pen put into a cell, undo and redo, and repainting only the edited
// cell so that the picture is the one a full redraw gives.
#include "core/candidates.h"
#include "core/cell_edit.h"
#include "core/cell_edit_command.h"
#include "core/cell_repaint.h"
#include "base/errors.h"
#include "core/render_view.h"
#include "core/search.h"
#include "support/qt_printers.h"
#include "support/engine_world.h"
#include "support/gui_application.h"
#include "support/render_fixtures.h"

#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace {

// How many cells in use hold each library tile.
std::vector<int> cellsHolding(const TMosaicProject& project, const TTilelib& lib)
{
    // One slot per library tile; a cell whose TileID is -1 (no tile) or not below lib.Count fails
    // the check below, so such cells count towards no tile.
    std::vector<int> counts(size_t(lib.Count), 0);
    project.forEachCell([&](const TCell& cell) {
        if (cell.TileID >= 0 && cell.TileID < lib.Count) ++counts[size_t(cell.TileID)];
    });
    return counts;
}

// Lists each tile's stored UseCount in tile order, so it compares element by element with
// cellsHolding, for example {2, 0, 3} against the same three slots.
std::vector<int> useCounts(const TTilelib& lib)
{
    std::vector<int> counts;
    for (int t = 0; t < lib.Count; ++t) counts.push_back(lib.items[t].UseCount);
    return counts;
}

// A searched 8 x 6 grid from 20 synthetic tiles: every cell holds a tile and the counts are true.
struct SearchedGrid : EngineWorld {
    // The search fills every cell and sets the use counts. The first test asserts that those
    // counts equal cellsHolding, and the later tests start from that state.
    SearchedGrid()
    {
        fillSyntheticLibrary(*lib, 20, 7, 256);
        layoutSyntheticGrid(*project, 8, 6, 11, 256);
        opt.LimitMaxCount = false;
        SearchContext c = ctx();
        Search_withoptions(c);
    }
};

}  // namespace

// Each case edits one place and checks three things: SetCellTile returns the cell's former tile
// and rotation, the cell then holds the new tile with rotation 0.5, and the counts still equal
// cellsHolding.
TEST(CellEdit, EveryEditMovesOneUseFromTheOldTileToTheNew)
{
    SearchedGrid w;
    ASSERT_EQ(useCounts(*w.lib), cellsHolding(*w.project, *w.lib)) << "the search leaves true counts";

    struct Case {
        const char* what;
        QPoint place;
        int tile;
    };
    // Cells is indexed [y][x], so place (3, 2) is Cells[2][3]. The first two cases both write held
    // + 1 there, so the second writes the tile the cell already holds.
    const int held = w.project->Cells[2][3].TileID;
    const Case cases[] = {
        {"another tile", {3, 2}, (held + 1) % 20},
        {"the tile the cell holds", {3, 2}, (held + 1) % 20},
        {"tile 0 into the first cell", {0, 0}, 0},
        {"no tile", {7, 5}, -1},
        {"a tile into the emptied cell", {7, 5}, 19},
    };
    for (const Case& c : cases) {
        const std::vector<int> before = useCounts(*w.lib);
        const CellTile old = cellTileOf(cellAt(*w.project, c.place));
        const CellTile returned = SetCellTile(*w.project, *w.lib, c.place, {c.tile, 0.5});
        EXPECT_EQ(returned, old) << c.what;
        EXPECT_EQ(cellAt(*w.project, c.place).TileID, c.tile) << c.what;
        EXPECT_EQ(cellAt(*w.project, c.place).Rotate, 0.5) << c.what;
        EXPECT_EQ(useCounts(*w.lib), cellsHolding(*w.project, *w.lib)) << c.what;
        // When the tile put in equals the one taken out, as in the second case, only the rotation
        // changes and no count may move.
        if (old.TileID == c.tile) {
            EXPECT_EQ(useCounts(*w.lib), before) << c.what;
        }
    }

    // Many edits in a row keep the counts true; undoing them all in reverse restores everything.
    const std::vector<int> start = useCounts(*w.lib);
    // Seed 3 makes the 300 edits repeatable. gen() % 21 - 1 gives tiles -1 to 19, so some edits
    // empty a cell and others fill an emptied one.
    std::mt19937 gen(3);
    std::vector<std::pair<QPoint, CellTile>> undo;
    for (int i = 0; i < 300; ++i) {
        const QPoint place(int(gen() % 8), int(gen() % 6));
        // The returned old tile is kept with its place, so that writing it back later undoes
        // exactly this edit.
        undo.push_back({place, SetCellTile(*w.project, *w.lib, place, {int(gen() % 21) - 1, 0})});
        ASSERT_EQ(useCounts(*w.lib), cellsHolding(*w.project, *w.lib)) << "after edit " << i;
    }
    // Replaying newest first matters when a place was edited more than once: its oldest record is
    // applied last, leaving the value it had before any edit.
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) SetCellTile(*w.project, *w.lib, it->first, it->second);
    EXPECT_EQ(useCounts(*w.lib), start);
}

TEST(CellEdit, RefusesPlacesAndTilesOutsideTheMosaicAndChangesNothing)
{
    SearchedGrid w;
    // With no addon cells there is nothing for a negative y to address, so (0, -1) is refused just
    // like the places one past the 8 x 6 grid.
    w.project->cfg.AddonTilesCount = 0;
    const std::vector<int> counts = useCounts(*w.lib);
    const TCell cell = w.project->Cells[1][1];
    for (const QPoint place : {QPoint(8, 0), QPoint(0, 6), QPoint(-1, -1), QPoint(0, -1), QPoint(-2, 3)})
        EXPECT_THROW(SetCellTile(*w.project, *w.lib, place, {0, 0}), CorvaneError) << place.x() << "," << place.y();
    // 20 is one past the library's 20 tiles and -2 lies below the -1 used for no tile; the
    // command's constructor must refuse the same tiles that SetCellTile does.
    for (const int tile : {20, -2, 5000}) {
        EXPECT_THROW(SetCellTile(*w.project, *w.lib, {1, 1}, {tile, 0}), CorvaneError) << tile;
        EXPECT_THROW(CellEditCommand(*w.project, *w.lib, {1, 1}, {tile, 0}, {}, {}), CorvaneError) << tile;
    }
    EXPECT_EQ(useCounts(*w.lib), counts);
    EXPECT_EQ(w.project->Cells[1][1].TileID, cell.TileID);

    // A count that was already wrong does not wrap below zero.
    w.lib->items[cell.TileID].UseCount = 0;
    SetCellTile(*w.project, *w.lib, {1, 1}, {-1, 0});
    EXPECT_EQ(w.lib->items[cell.TileID].UseCount, 0);
}

TEST(CellEdit, ThePickerTurnsGridCellsAndThePenKeepsEveryRotation)
{
    EngineWorld w;
    fillSyntheticLibrary(*w.lib, 5, 1, 256);
    layoutSyntheticGrid(*w.project, 3, 3, 2, 256);
    layoutSyntheticCircles(*w.project, 4, 3, 256);
    // Setting the grid to 3 x 3 keeps the grid cells addressable next to the circle cells laid out
    // just before.
    w.project->cfg.Hcc = w.project->cfg.Vcc = 3;  // grid and circle cells side by side
    w.project->Cells[1][2].Rotate = 0.7;
    w.project->addon(3).Rotate = 1.3;

    // The second field is the rotate id, as in the repaint tests below. For grid cell (2, 1) it
    // gives a turn of pi, while circle cell 3 keeps its own 1.3.
    const TGoodTileList::Entry entry{4, 6, 0};
    EXPECT_EQ(pickerChoice(*w.project, {2, 1}, entry), (CellTile{4, 3.141592653589793}));
    EXPECT_EQ(pickerChoice(*w.project, {3, -1}, entry), (CellTile{4, 1.3}));
    // The pen takes only the tile: place (2, 1) is Cells[1][2], whose 0.7 stays.
    EXPECT_EQ(penChoice(*w.project, {2, 1}, 0), (CellTile{0, 0.7}));
    EXPECT_EQ(penChoice(*w.project, {3, -1}, 2), (CellTile{2, 1.3}));
    // A circle cell the pen cannot find throws instead of returning a choice.
    EXPECT_THROW(penChoice(*w.project, {4, -1}, 0), CorvaneError);
    // A y of -1 marks a circle cell numbered by x, which is why the two places read differently.
    EXPECT_EQ(cellPlaceText({2, 1}), "cell 2, 1");
    EXPECT_EQ(cellPlaceText({3, -1}), "circle cell 3");
}

TEST(CellEdit, UndoAndRedoRestoreTheCellsAndTheCountsOneStepPerEdit)
{
    SearchedGrid w;
    const std::vector<int> counts = useCounts(*w.lib);
    std::vector<QPoint> repainted;
    QUndoStack stack;
    // QUndoStack::push runs the command's redo at once, so each push applies its edit and calls
    // the repaint callback for its place.
    const auto edit = [&](QPoint place, CellTile tile) {
        stack.push(new CellEditCommand(*w.project, *w.lib, place, tile,
                                       [&](QPoint p) { repainted.push_back(p); }, cellEditText(place, tile)));
    };
    const TCell first = w.project->Cells[0][0], second = w.project->Cells[4][5];
    edit({0, 0}, {3, 1.0});
    edit({5, 4}, {3, 0.0});
    edit({0, 0}, {9, 0.0});
    EXPECT_EQ(stack.count(), 3);
    // The undo text is the one cellEditText made for the last edit pushed.
    EXPECT_EQ(stack.undoText(), "Tile 9 into cell 0, 0");
    EXPECT_EQ(w.project->Cells[0][0].TileID, 9);
    EXPECT_EQ(repainted, (std::vector<QPoint>{{0, 0}, {5, 4}, {0, 0}}));

    stack.undo();
    // One undo takes back only the third edit, so cell (0, 0) again holds the first edit's {3,
    // 1.0}.
    EXPECT_EQ(cellTileOf(w.project->Cells[0][0]), (CellTile{3, 1.0}));
    EXPECT_EQ(useCounts(*w.lib), cellsHolding(*w.project, *w.lib));
    stack.undo();
    stack.undo();
    EXPECT_EQ(cellTileOf(w.project->Cells[0][0]), cellTileOf(first));
    EXPECT_EQ(cellTileOf(w.project->Cells[4][5]), cellTileOf(second));
    EXPECT_EQ(useCounts(*w.lib), counts);
    // Three pushes plus three undos give six repaints, one for each cell change.
    EXPECT_EQ(repainted.size(), 6u);
    EXPECT_EQ(repainted.back(), QPoint(0, 0)) << "an undo repaints the cell it changes";

    // Two redos apply the first two edits again, so cell (5, 4) once more holds {3, 0.0}.
    stack.redo();
    stack.redo();
    EXPECT_EQ(cellTileOf(w.project->Cells[4][5]), (CellTile{3, 0.0}));
    EXPECT_EQ(useCounts(*w.lib), cellsHolding(*w.project, *w.lib));
}

TEST(CellEdit, TheMosaicsFingerprintChangesWithItsCellsButNotWithTheLibrarysFolder)
{
    SearchedGrid w;
    const quint64 searched = mosaicFingerprint(*w.project, *w.lib);
    EXPECT_EQ(mosaicFingerprint(*w.project, *w.lib), searched);
    // Only the library folder changes here, and the fingerprint must stay the same.
    w.lib->cfg.Rootpath.assign(QStringLiteral("/somewhere/else/"));  // the project was saved
    EXPECT_EQ(mosaicFingerprint(*w.project, *w.lib), searched);

    // Both the tile change and the rotation change below must alter the fingerprint, and writing
    // the old values back must restore it.
    const CellTile old = SetCellTile(*w.project, *w.lib, {2, 2}, {(w.project->Cells[2][2].TileID + 1) % 20, 0});
    EXPECT_NE(mosaicFingerprint(*w.project, *w.lib), searched);
    SetCellTile(*w.project, *w.lib, {2, 2}, old);
    EXPECT_EQ(mosaicFingerprint(*w.project, *w.lib), searched);
    w.project->Cells[2][2].Rotate += 0.5;
    EXPECT_NE(mosaicFingerprint(*w.project, *w.lib), searched);
    w.project->Cells[2][2].Rotate -= 0.5;

    // Searched again from other signatures: another mosaic.
    layoutSyntheticGrid(*w.project, 8, 6, 12, 256);
    // Clearing the counts first lets the second search start from zero uses.
    w.lib->ZeroUsecount();
    SearchContext c = w.ctx();
    Search_withoptions(c);
    EXPECT_NE(mosaicFingerprint(*w.project, *w.lib), searched);
}

// ---- repainting the edited cell ----

namespace {

// Cells of 10 pixel units with gaps of 2 on a 4 x 3 grid, drawn at 4 canvas pixels a unit,
// every cell holding one of four tile photos, some turned.
class CellRepaint : public testing::Test {
protected:
    // Every test first gets the default world; the first test then rebuilds it once per case
    // through setUpWorld.
    void SetUp() override { setUpWorld(188); }

    // `preview` 188 draws a unit of cells of 10 as 4 canvas pixels, each tile as large as it was
    // prepared; smaller canvases shrink the tiles more than twice, where the render reduces them
    // before drawing.
    void setUpWorld(int preview, double cellSize = 10)
    {
        // A fresh world per call, so no case sees the settings or edits of the case before it.
        w = std::make_unique<RenderWorld>();
        w->layOutGrid(4, 3, cellSize, 2, preview, 0xFF3060A0u);
        for (const QRgb colour : {0xFFD03020u, 0xFF20B040u, 0xFFE0C020u, 0xFF8030C0u})
            addTilePhoto(*w->tilelib, colour, 64, true);
        // Tiles 0 to 3 are dealt in turn over the cells, and each UseCount is raised to match,
        // since no search runs here.
        int t = 0;
        w->project->forEachCell([&](TCell& cell) {
            cell.TileID = t++ % 4;
            ++w->tilelib->items[cell.TileID].UseCount;
            setCellColour(cell, 0xFF906050u);
        });
        w->cell(2, 1).Rotate = RotationRadians(1);
        w->cell(3, 2).Rotate = RotationRadians(3);
    }

    // Renders and repaints both take their context from here, so they see the same FillEmptyCells
    // setting.
    RenderContext context() const
    {
        RenderContext ctx = w->context();
        ctx.FillEmptyCells = fillEmptyCells;
        return ctx;
    }

    QImage render(int drawMode)
    {
        ImagePictureTarget target;
        NullProgress none;
        RenderView(context(), drawMode, target, w->project->cfg.CanvasScale, none);
        // The mode stored in the bitmap lets a later repaint know how the view was drawn.
        EXPECT_EQ(viewDrawMode(target.bitmap()), drawMode) << "the view notes how it was drawn";
        return target.bitmap();
    }

    std::unique_ptr<RenderWorld> w;
    bool fillEmptyCells = false;
};

// Pixels of a and b that differ, outside `except` (device pixels).
int differingPixels(const QImage& a, const QImage& b, const QRect& except = {})
{
    // Pictures of different size give -1, which fails both the equal-to-0 and the greater-than-0
    // checks.
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!except.contains(x, y) && a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

}  // namespace

TEST_F(CellRepaint, AnEditAndItsUndoGiveThePicturesOfAFullRedraw)
{
    ensureGuiApplication();  // the tile-number views draw text
    struct Case {
        const char* what;
        int drawMode;
        bool mainImageBackground;
        double blend;
        int rotateId;
        bool fromEmptyCell = false;
        int preview = 188;
        double cellSize = 10;
    };
    const Case cases[] = {
        {"photo mosaic on grout", kDrawTilePhotos, false, 0, 0},
        {"photo mosaic, turned, blended, on the main picture", kDrawTilePhotos, true, 0.2, 2},
        {"a turned cell turned otherwise", kDrawTilePhotos, false, 0.2, 5},
        {"a cell without a tile shown in its colour", kDrawTilePhotos, false, 0, 1, true},
        {"tiles shrunk more than twice, blended", kDrawTilePhotos, true, 0.2, 4, false, 120, 39},
        {"tile colours", kDrawTileColor, false, 0, 0},
        {"tile numbers", kDrawTileIdColor, false, 0, 0},
    };
    for (const Case& c : cases) {
        setUpWorld(c.preview, c.cellSize);
        fillEmptyCells = c.fromEmptyCell;
        // The cell is emptied before the first render, so the edit fills a cell that had no tile.
        if (c.fromEmptyCell) SetCellTile(*w->project, *w->tilelib, {1, 1}, {-1, 0});
        w->option.MainImageBackground = c.mainImageBackground;
        w->option.AlphaBlend = w->option.ColorAdjust = c.blend;
        // With rotate id 5 the edit goes to (2, 1), the cell the setup already turned; every other
        // case edits (1, 1).
        const QPoint place = c.rotateId == 5 ? QPoint(2, 1) : QPoint(1, 1);
        const double scale = w->project->cfg.CanvasScale;
        QImage picture = render(c.drawMode);
        const QImage original = picture;
        QRect touched;
        // touched is the union of all areas repainted for this case. It is checked after the first
        // edit, before the undo adds to it.
        const auto repaint = [&](QPoint p) {
            touched |= RepaintViewArea(context(), picture, c.drawMode, scale,
                                       cellReach(w->project->cfg, cellAt(*w->project, p), scale));
        };
        QUndoStack stack;
        const CellTile after = pickerChoice(*w->project, place, {3, c.rotateId, 0});
        stack.push(new CellEditCommand(*w->project, *w->tilelib, place, after, repaint, {}));

        // The three checks below require the same picture as a full redraw, some change, and no
        // change outside the repainted area.
        EXPECT_EQ(differingPixels(picture, render(c.drawMode)), 0) << c.what;
        EXPECT_GT(differingPixels(picture, original), 0) << c.what;
        EXPECT_EQ(differingPixels(picture, original, touched), 0) << c.what << ": only the cell's part changes";
        const QRectF reach = cellReach(w->project->cfg, cellAt(*w->project, place), scale);
        // The repainted width may exceed the cell's reach by at most 2 pixels.
        EXPECT_LE(touched.width(), int(reach.width()) + 2) << c.what;

        // Undo repaints the same cell, and the picture must come back pixel for pixel.
        stack.undo();
        EXPECT_EQ(differingPixels(picture, original), 0) << c.what << ": undone";
        stack.redo();
        EXPECT_EQ(differingPixels(picture, render(c.drawMode)), 0) << c.what << ": redone";
    }
}

TEST_F(CellRepaint, ACircleCellTurnedByItsCircleRepaintsLikeAFullRedraw)
{
    // Three circles of round cells of 10 pixel units, turned along their circles.
    TprojectCFG& c = w->project->cfg;
    c.ProjectPatternType = kLayoutCircles;
    c.BaseTileShape = 20;
    c.CircleCount = 3;
    c.Rstart = 20;
    c.Rinc = 11;
    c.CellSpace = 11;
    c.Commondivisor = 0;
    c.RotateStart = 0.3;
    c.RotateStep = 0.2;
    c.PreviewBMPsize = 300;
    // The size the circle layout needs is copied into FullWidthF and FullHeightF before
    // MainSize_Update runs.
    const TPointF size = w->project->GetProjectSize();
    c.FullWidthF = size.X;
    c.FullHeightF = size.Y;
    w->project->MainSize_Update();
    // A seeded generator makes Cell_Reset give the same cells on every run.
    RandomGenerator rng(5);
    w->project->Cell_Reset(rng);
    // More than 20 addon cells guarantees that circle cell 7 exists.
    ASSERT_GT(c.AddonTilesCount, 20);
    for (int i = 0; i < c.AddonTilesCount; ++i) {
        TCell& cell = w->project->addon(i);
        cell.TileID = i % 4;
        // A zero turn becomes 0.4, so every circle cell is turned and a lost turn would show in
        // the picture.
        if (cell.Rotate == 0) cell.Rotate = 0.4;
    }
    const double scale = c.CanvasScale;
    QImage picture = render(kDrawTilePhotos);
    const QImage original = picture;
    QUndoStack stack;
    // Circle cell 7; rotate id 6 is asked for below, which gives a grid cell a turn of pi.
    const QPoint place(7, -1);
    const double rotation = w->project->addon(7).Rotate;
    stack.push(new CellEditCommand(*w->project, *w->tilelib, place,
                                   pickerChoice(*w->project, place, {(w->project->addon(7).TileID + 1) % 4, 6, 0}),
                                   [&](QPoint p) {
                                       RepaintViewArea(context(), picture, kDrawTilePhotos, scale,
                                                       cellReach(c, cellAt(*w->project, p), scale));
                                   },
                                   {}));
    EXPECT_EQ(w->project->addon(7).Rotate, rotation) << "a circle cell keeps the turn its circle gave it";
    EXPECT_EQ(differingPixels(picture, render(kDrawTilePhotos)), 0);
    EXPECT_GT(differingPixels(picture, original), 0);
    stack.undo();
    EXPECT_EQ(differingPixels(picture, original), 0);
}

TEST_F(CellRepaint, ACellThatReachesNoPixelOrAnEmptyPictureRepaintsNothing)
{
    QImage picture = render(kDrawTilePhotos);
    // This area lies far outside the picture, so no pixel is repainted and the returned rectangle
    // is empty.
    const QRect none = RepaintViewArea(context(), picture, kDrawTilePhotos, 4, QRectF(5000, 5000, 10, 10));
    EXPECT_TRUE(none.isEmpty());
    QImage empty;
    // A null image stores no mode, yet viewDrawMode returns kDrawTilePhotos for it.
    EXPECT_EQ(viewDrawMode(empty), kDrawTilePhotos) << "a picture that notes no mode";
    EXPECT_TRUE(RepaintViewArea(context(), empty, kDrawTilePhotos, 4, QRectF(0, 0, 10, 10)).isEmpty());
}
