// Editing a finished mosaic in the windows: the tile picker on a cell of the default mosaic, the
// tile pen, undo and redo from the Edit menu and the keyboard, the grout colour and the project
// information; the commands' gate before a mosaic exists.
#include "app/cell_editing.h"
#include "app/grout_color_window.h"
#include "app/new_project_wizard.h"
#include "app/project_info_window.h"
#include "app/tile_pen_window.h"
#include "app/tile_picker_window.h"
#include "app/wizard_render_page.h"
#include "core/cell_repaint.h"
#include "core/project_info.h"
#include "core/render_view.h"
#include "core/tile_picker.h"
#include "window_support/program_world.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QLineF>
#include <QSet>
#include <QUndoStack>
#include <cmath>
#include <memory>

namespace {

// How many cells in use hold each tile, against the library's use counts.
bool useCountsMatchCells(const CoreState& st)
{
    std::vector<int> holding(size_t(st.mtilelib->Count), 0);
    st.mproject->forEachCell([&](const TCell& c) {
        if (c.TileID >= 0 && c.TileID < st.mtilelib->Count) ++holding[size_t(c.TileID)];
    });
    for (int t = 0; t < st.mtilelib->Count; ++t)
        if (st.mtilelib->items[t].UseCount != holding[size_t(t)]) return false;
    return true;
}

// Pixels that differ between two pictures of one size, and the rectangle holding them.
struct Difference {
    int pixels = 0;
    QRect bounds;
};
Difference difference(const QImage& a, const QImage& b)
{
    Difference d;
    if (a.size() != b.size()) return {-1, {}};
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (p[x] != q[x]) {
                ++d.pixels;
                d.bounds |= QRect(x, y, 1, 1);
            }
    }
    return d;
}

// The photo mosaic of the current cells drawn whole, as the main window draws it.
QImage fullRedraw(const CoreState& st)
{
    ImagePictureTarget target;
    NullProgress none;
    RenderView(renderContextOf(st), kDrawTilePhotos, target, st.mproject->cfg.PreviewScale, none);
    return target.bitmap();
}

// Every cell's tile and rotation, in the order forEachCell visits them.
std::vector<CellTile> cellTiles(const TMosaicProject& project)
{
    std::vector<CellTile> out;
    project.forEachCell([&](const TCell& c) { out.push_back(cellTileOf(c)); });
    return out;
}

} // namespace

class TestEditing : public QObject {
    Q_OBJECT

    // The first start installs the embedded library; the default mosaic is made once and edited
    // by the tests in turn, each checking what it changes against the cells as they are.
    QTemporaryDir user_;
    std::unique_ptr<ProgramWorld> world_;

    CoreState& core() { return world_->core(); }
    MainWindow& main() { return world_->main(); }
    CellEditing* editing() { return main().findChild<CellEditing*>(QStringLiteral("CellEditing")); }
    TCell& cell(QPoint p) { return cellAt(*core().mproject, p); }

    // A press on the main window's mosaic at a point of the picture (zoom 1).
    void pressMosaic(QPointF p)
    {
        QTest::mouseClick(main().Image1, Qt::LeftButton, {}, p.toPoint());
    }
    QPointF centreOf(QPoint place)
    {
        const TCell& c = cell(place);
        const double s = core().mproject->cfg.PreviewScale;
        return QPointF(c.CellCenterReal.X * s, c.CellCenterReal.Y * s);
    }

    // A point of the picture that no cell's rectangle holds, and that no cell's round tile covers:
    // the grout or main picture between the caps, found along a row of cells.
    QPointF pointBetweenCells()
    {
        const TMosaicProject& project = *core().mproject;
        const double s = project.cfg.PreviewScale;
        const double radius = project.cfg.CellWdf / 2 * s + 2;
        const TCell& start = project.Cells[10][10];
        for (double x = start.CellRectReal.Left * s; x < start.CellRectReal.Left * s + 400; x += 0.5)
            for (double y = start.CellRectReal.Top * s; y < start.CellRectReal.Top * s + 400; y += 0.5) {
                if (project.Cell_GetIdByMouse(float(x), float(y), float(s)).x() >= 0) continue;
                bool covered = false;
                project.forEachCell([&](const TCell& c) {
                    covered = covered || std::hypot(c.CellCenterReal.X * s - x, c.CellCenterReal.Y * s - y) < radius;
                });
                if (!covered) return QPointF(x, y);
            }
        return QPointF(-1, -1);
    }

    // The window the keyboard's shortcuts go to.
    static bool activate(QWidget* window)
    {
        window->activateWindow();
        // The offscreen platform does not always pass the activation on to the application.
        QApplication::setActiveWindow(window);
        return QTest::qWaitForWindowActive(window) && QApplication::activeWindow() == window;
    }

    void createDefaultMosaic(ProgramWorld& world)
    {
        world.core().random.seed(4242);
        // A mosaic made or edited before is unsaved: it goes.
        if (world.ctx().document.isModified()) world.messages.answer(QMessageBox::Discard);
        QVERIFY(pressCommand(&world.main(), "btNew"));
        world.windows().fnewprojectADV->renderPage()->ButtonStartMosaic->click();
        QVERIFY(world.core().mproject->Rendered);
        world.windows().fnewprojectADV->hide();
        world.messages.clear();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(user_.isValid());
        world_ = std::make_unique<ProgramWorld>(QStringList{}, user_.path());
        QVERIFY(world_->start());
        createDefaultMosaic(*world_);
        main().setZoomValue(100);
        QVERIFY(editing());
    }

    // Each test starts with the editing windows closed, whatever the last one left.
    void cleanup()
    {
        const AppWindows& w = world_->windows();
        for (QWidget* window : {static_cast<QWidget*>(w.fCellEditor), static_cast<QWidget*>(w.ftilepen),
                                static_cast<QWidget*>(w.fChangeGrout), static_cast<QWidget*>(w.fprojectInfo)})
            window->hide();
        QVERIFY(!main().PickMode && !main().PenMode);
    }

    void commandsWaitForAMosaicButProjectInfoDoesNot()
    {
        ProgramWorld fresh({}, user_.path());
        QVERIFY(fresh.start());
        for (const char* command : {"btSelect", "btPen", "btGroutColor"}) {
            fresh.messages.clear();
            QVERIFY2(pressCommand(&fresh.main(), command), command);
            QCOMPARE(fresh.messages.texts(), QStringList({"Mosaic project not rendered yet!"}));
        }
        QVERIFY(!fresh.windows().fCellEditor->isVisible());
        QVERIFY(!fresh.main().PickMode && !fresh.main().PenMode);

        // Before any mosaic the lines show the wizard's last size update: the default grid.
        fresh.messages.clear();
        QVERIFY(pressCommand(&fresh.main(), "btProjectInfo"));
        ProjectInfoWindow* info = fresh.windows().fprojectInfo;
        QVERIFY(info->isVisible());
        QCOMPARE(info->windowTitle(), QStringLiteral("Project Info"));
        const QStringList lines = info->Memo1->toPlainText().split('\n');
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[3], QStringLiteral("Mosaic contains 60 x 60 = 3600 Tiles."));
        QCOMPARE(lines[4], QStringLiteral("Tile Size: 2.50x2.50 inch"));
        QCOMPARE(lines[5], QStringLiteral("Gap Size: 0.50x0.50 mm"));
        QVERIFY(fresh.messages.texts().isEmpty());
    }

    void thePickerPutsTheChosenCandidateIntoTheCellAndRepaintsOnlyIt()
    {
        TilePickerWindow* picker = world_->windows().fCellEditor;
        QVERIFY(pressCommand(&main(), "btSelect"));
        QVERIFY(picker->isVisible());
        QVERIFY(main().PickMode);

        const QPoint place(17, 23);
        const QImage before = main().Image1->bitmap().copy();
        pressMosaic(centreOf(place));
        QCOMPARE(picker->PickerCell, place);
        QCOMPARE(picker->GroupBoxMatches->title(), QStringLiteral("Images Match the Cell: 50"));
        QCOMPARE(picker->cellEditTileList.Count, 100);
        QCOMPARE(picker->ScrollBar_cellpicker->maximum(), 5888);
        QCOMPARE(picker->ScrollBar_cellpicker->value(), 0);
        QCOMPARE(picker->Label1->text(), pickerPositionText(cell(place).CellCenterReal));
        QCOMPARE(picker->Label3->text(), QStringLiteral("Tile ID: %1").arg(cell(place).TileID));
        QVERIFY(picker->windowTitle().startsWith("Current Diff= "));
        QCOMPARE(picker->Image2->bitmap().size(), QSize(512, 192));

        picker->ScrollBar_cellpicker->setValue(256);
        const TGoodTileList::Entry chosen = picker->cellEditTileList.Tiles[2];
        QTest::mouseClick(picker->Image2, Qt::LeftButton, {}, QPoint(10, 96));
        QCOMPARE(cell(place).TileID, chosen.tileid);
        QCOMPARE(cell(place).Rotate, RotationRadians(chosen.RotateID));
        QCOMPARE(picker->Label3->text(), QStringLiteral("Tile ID: %1").arg(chosen.tileid));
        QVERIFY(useCountsMatchCells(core()));

        const QImage after = main().Image1->bitmap().copy();
        const Difference changed = difference(before, after);
        const double scale = core().mproject->cfg.PreviewScale;
        const QRect reach = cellReach(core().mproject->cfg, cell(place), scale).toAlignedRect();
        QVERIFY(changed.pixels > 0);
        QVERIFY2(reach.contains(changed.bounds), "pixels outside the chosen cell changed");
        QCOMPARE(difference(after, fullRedraw(core())).pixels, 0);

        // One press, one step; undone and redone from the Edit menu and the keyboard.
        CellEditing* e = editing();
        QCOMPARE(e->stack().count(), 1);
        QVERIFY(e->EditUndo->isEnabled());
        QCOMPARE(e->EditMenu->title(), QStringLiteral("Edit"));
        QVERIFY(main().menuBar()->actions().contains(e->EditMenu->menuAction()));
        QVERIFY(activate(&main()));
        QTest::keyClick(&main(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(difference(main().Image1->bitmap(), before).pixels, 0);
        QVERIFY(useCountsMatchCells(core()));
        QTest::keyClick(&main(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(difference(main().Image1->bitmap(), after).pixels, 0);
        QCOMPARE(cell(place).TileID, chosen.tileid);
        e->EditUndo->trigger();
        QCOMPARE(difference(main().Image1->bitmap(), before).pixels, 0);
        QTest::keyClick(&main(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(difference(main().Image1->bitmap(), after).pixels, 0);

        // The picked cell is outlined on the mosaic while the picker shows it.
        const QRectF outlined = main().Image1->outline().boundingRect();
        QVERIFY(!outlined.isEmpty());
        QVERIFY(reach.adjusted(-1, -1, 1, 1).contains(outlined.toAlignedRect()));
        QVERIFY(outlined.contains(centreOf(place)));

        // Closing the picker ends pick mode: a press on the mosaic changes nothing.
        picker->close();
        QVERIFY(!main().PickMode);
        QVERIFY(main().Image1->outline().isEmpty());
        pressMosaic(centreOf({2, 2}));
        QCOMPARE(picker->PickerCell, place);
        QCOMPARE(e->stack().count(), 1);
    }

    void thePenPaintsTileZeroFirstKeepsRotationsAndIgnoresTheGaps()
    {
        TilePenWindow* pen = world_->windows().ftilepen;
        QVERIFY(pressCommand(&main(), "btPen"));
        QVERIFY(pen->isVisible());
        QVERIFY(main().PenMode);
        QCOMPARE(pen->ListView1->count(), core().mtilelib->Count);
        QCOMPARE(pen->ListView1->item(0)->text(), QStringLiteral("0"));
        QCOMPARE(pen->ListView1->item(334)->text(), QStringLiteral("334"));
        QCOMPARE(pen->ListView1->item(7)->icon().availableSizes().value(0), QSize(32, 32));

        // A turned cell that does not hold tile 0.
        QPoint turned(-1, -1);
        for (int r = 0; r < core().mproject->cfg.Vcc && turned.x() < 0; ++r)
            for (int c = 0; c < core().mproject->cfg.Hcc; ++c)
                if (core().mproject->Cells[r][c].Rotate >= 0.01 && core().mproject->Cells[r][c].TileID != 0) {
                    turned = QPoint(c, r);
                    break;
                }
        QVERIFY(turned.x() >= 0);
        const double rotation = cell(turned).Rotate;
        const int steps = editing()->stack().count();
        pressMosaic(centreOf(turned));
        QCOMPARE(cell(turned).TileID, 0);
        QCOMPARE(cell(turned).Rotate, rotation);
        QVERIFY(useCountsMatchCells(core()));
        QCOMPARE(editing()->stack().count(), steps + 1);
        QCOMPARE(difference(main().Image1->bitmap(), fullRedraw(core())).pixels, 0);

        // A press between the cells changes nothing.
        const std::vector<CellTile> cells = cellTiles(*core().mproject);
        const QImage shown = main().Image1->bitmap().copy();
        const QPointF between = pointBetweenCells();
        QVERIFY(between.x() >= 0);
        pressMosaic(between);
        QVERIFY(cellTiles(*core().mproject) == cells);
        QCOMPARE(difference(main().Image1->bitmap(), shown).pixels, 0);
        QCOMPARE(editing()->stack().count(), steps + 1);

        // A chosen tile shows its card and goes into the next cell pressed.
        const QRect item = pen->ListView1->visualItemRect(pen->ListView1->item(5));
        QTest::mouseClick(pen->ListView1->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(pen->PenTileID, 5);
        QVERIFY(!pen->Image1->bitmap().isNull());
        pressMosaic(centreOf({6, 5}));
        QCOMPARE(cell({6, 5}).TileID, 5);
        QVERIFY(activate(pen));
        QTest::keyClick(pen, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(cellTiles(*core().mproject) == cells);
        QVERIFY(useCountsMatchCells(core()));

        pen->ButtonClose->click();
        QVERIFY(!main().PenMode);
        pressMosaic(centreOf({6, 5}));
        QVERIFY(cellTiles(*core().mproject) == cells);
    }

    void aPenDragPaintsEveryCellPassedOverAsOneStep()
    {
        TilePenWindow* pen = world_->windows().ftilepen;
        QVERIFY(pressCommand(&main(), "btPen"));
        pen->chooseTile(9);
        const std::vector<CellTile> before = cellTiles(*core().mproject);
        const QImage shown = main().Image1->bitmap().copy();
        QUndoStack& steps = editing()->stack();
        const int done = steps.index();   // steps undone before are dropped by the next
        const TMosaicProject& project = *core().mproject;
        QList<int> heldBefore;   // row by row
        for (int r = 0; r < project.cfg.Vcc; ++r)
            for (int c = 0; c < project.cfg.Hcc; ++c) heldBefore << project.Cells[r][c].TileID;

        // The cells under the way from one cell's centre to another's, looked up every half pixel.
        const QPointF from = centreOf({2, 5}), to = centreOf({12, 9});
        const float scale = float(project.cfg.PreviewScale);
        QSet<QPoint> passed;
        for (double t = 0; t <= 1; t += 0.5 / QLineF(from, to).length()) {
            const QPointF p = from + (to - from) * t;
            const QPoint c = project.Cell_GetIdByMouse(float(p.x()), float(p.y()), scale);
            if (c.x() >= 0) passed.insert(c);
        }
        passed.insert(project.Cell_GetIdByMouse(float(to.x()), float(to.y()), scale));
        QVERIFY(passed.size() >= 10);

        // One fast move: no cell on the way is skipped, no other is touched.
        QTest::mousePress(main().Image1, Qt::LeftButton, {}, from.toPoint());
        QTest::mouseMove(main().Image1, to.toPoint());
        QTest::mouseRelease(main().Image1, Qt::LeftButton, {}, to.toPoint());
        int painted = 0;
        for (int r = 0; r < project.cfg.Vcc; ++r)
            for (int c = 0; c < project.cfg.Hcc; ++c) {
                const bool onTheWay = passed.contains(QPoint(c, r));
                QCOMPARE(project.Cells[r][c].TileID, onTheWay ? 9 : heldBefore[r * project.cfg.Hcc + c]);
                painted += onTheWay;
            }
        QCOMPARE(painted, int(passed.size()));
        QCOMPARE(steps.index(), done + 1);
        QCOMPARE(steps.count(), done + 1);
        QCOMPARE(editing()->EditUndo->text(), QStringLiteral("Undo Tile 9 into %1 cells").arg(passed.size()));
        QVERIFY(useCountsMatchCells(core()));
        QCOMPARE(difference(main().Image1->bitmap(), fullRedraw(core())).pixels, 0);

        // The next press is a step of its own; one undo takes back the whole drag.
        pressMosaic(centreOf({20, 5}));
        QCOMPARE(steps.index(), done + 2);
        editing()->EditUndo->trigger();
        editing()->EditUndo->trigger();
        QVERIFY(cellTiles(*core().mproject) == before);
        QCOMPARE(difference(main().Image1->bitmap(), shown).pixels, 0);
        QVERIFY(useCountsMatchCells(core()));
        pen->ButtonClose->click();
    }

    void applyingPureRedDrawsTheGroutInsteadOfTheMainPicture()
    {
        // The wizard's choice of the main picture as background.
        core().RenderOption.MainImageBackground = true;
        main().SetMainViewMode(kDrawTilePhotos);
        const QPoint gap = pointBetweenCells().toPoint();
        QVERIFY(gap.x() >= 0);
        QVERIFY(main().Image1->bitmap().pixel(gap) != 0xFFFF0000u);

        GroutColorWindow* grout = world_->windows().fChangeGrout;
        QVERIFY(pressCommand(&main(), "btGroutColor"));
        QVERIFY(grout->isVisible());
        QCOMPARE(grout->colour(), core().RenderOption.GroutColor);
        grout->colorpicker1->setCurrentIndex(grout->colorpicker1->findText("red"));
        QCOMPARE(grout->Label_rgb->text(), QStringLiteral("R255 G0 B0"));
        grout->ButtonApply->click();
        QCOMPARE(core().RenderOption.GroutColor, 0xFFFF0000u);
        QVERIFY(!core().RenderOption.MainImageBackground);
        QCOMPARE(main().Image1->bitmap().pixel(gap), 0xFFFF0000u);
        QCOMPARE(main().ProgressBar_mainform->value(), 0);
        grout->ButtonClose->click();
        QVERIFY(!grout->isVisible());
    }

    void anyColourOfTheDialogIsAppliedAndUndoneLikeANamedOne()
    {
        GroutColorWindow* grout = world_->windows().fChangeGrout;
        ScriptedColorChooser& dialog = world_->colors;
        QVERIFY(pressCommand(&main(), "btGroutColor"));
        const TAlphaColor before = core().RenderOption.GroutColor;
        const int named = grout->colorpicker1->count();

        // Cancelled: nothing changes.
        grout->ButtonAnyColor->click();
        QCOMPARE(dialog.startedFrom, QList<QColor>{QColor::fromRgba(before)});
        QCOMPARE(grout->colour(), before);

        // A colour without a name joins the box once, however often it is chosen.
        const QColor unnamed(18, 52, 86);
        for (int i = 0; i < 2; ++i) {
            dialog.choose(unnamed);
            grout->ButtonAnyColor->click();
        }
        QCOMPARE(grout->colour(), TAlphaColor(0xFF123456u));
        QCOMPARE(grout->Label_rgb->text(), QStringLiteral("R18 G52 B86"));
        QCOMPARE(grout->colorpicker1->count(), named + 1);
        QCOMPARE(core().RenderOption.GroutColor, before);

        const QPoint gap = pointBetweenCells().toPoint();
        QUndoStack& steps = world_->ctx().document.undoStack();
        const int stepsBefore = steps.count();
        grout->ButtonApply->click();
        QCOMPARE(core().RenderOption.GroutColor, TAlphaColor(0xFF123456u));
        QCOMPARE(main().Image1->bitmap().pixel(gap), 0xFF123456u);
        QCOMPARE(steps.count(), stepsBefore + 1);
        steps.undo();
        QCOMPARE(core().RenderOption.GroutColor, before);
        QVERIFY(main().Image1->bitmap().pixel(gap) != 0xFF123456u);
    }

    void theProjectInfoOfTheDefaultMosaic()
    {
        QVERIFY(pressCommand(&main(), "btProjectInfo"));
        const QStringList lines = world_->windows().fprojectInfo->Memo1->toPlainText().split('\n');
        QCOMPARE(lines, FillProjectInfo(*core().mproject, core().mtilelib->cfg));
        QCOMPARE(lines.value(3), QStringLiteral("Mosaic contains 60 x 60 = 3600 Tiles."));
        QCOMPARE(lines.value(4), QStringLiteral("Tile Size: 2.50x2.50 inch"));
        QCOMPARE(lines.value(5), QStringLiteral("Gap Size: 0.50x0.50 mm"));
    }

    void aNewMosaicEndsTheUndoSteps()
    {
        QVERIFY(pressCommand(&main(), "btPen"));
        pressMosaic(centreOf({3, 3}));
        QVERIFY(editing()->stack().canUndo());
        createDefaultMosaic(*world_);
        const std::vector<CellTile> made = cellTiles(*core().mproject);
        editing()->EditUndo->trigger();
        QVERIFY(cellTiles(*core().mproject) == made);
        QCOMPARE(editing()->stack().count(), 0);
        QVERIFY(!editing()->EditUndo->isEnabled());
        QVERIFY(useCountsMatchCells(core()));
    }
};

QTEST_MAIN(TestEditing)
#include "test_window_editing.moc"
