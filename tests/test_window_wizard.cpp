// The "Create Mosaic Project" wizard: a default creation equal to corvane-cli's, the size memo,
// layouts made again after size changes, the crop frame under the pointer, loading pictures
// (unreadable files, TIFF, drops), the hidden priority page with its quick save, the option
// labels and the colour range viewer.
#include "window_support/program_world.h"

#include "app/color_range_viewer.h"
#include "app/new_project_wizard.h"
#include "app/value_track_bar.h"
#include "app/wizard_cap_lib_page.h"
#include "app/wizard_cell_preview_page.h"
#include "app/wizard_crop_page.h"
#include "app/wizard_main_image_page.h"
#include "app/wizard_priority_page.h"
#include "app/wizard_render_page.h"
#include "app/wizard_size_page.h"
#include "content/first_run.h"
#include "core/render_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <cstring>

namespace {

// A picture of w x h with a gradient, so that every crop differs.
QImage gradientPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) line[x] = qRgb(x * 255 / w, y * 255 / h, 128);
    }
    return img;
}

// A pointer event on the crop view in its own coordinates; sent directly, so the drag does not
// depend on where a window system puts the cursor.
void pointer(QWidget* view, QEvent::Type type, QPointF p)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, p, view->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

void drag(QWidget* view, QPointF from, QPointF to)
{
    pointer(view, QEvent::MouseButtonPress, from);
    pointer(view, QEvent::MouseMove, to);
    pointer(view, QEvent::MouseButtonRelease, to);
}

// Each pixel equal (alpha included), after both are put into one format.
bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return false;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    for (int r = 0; r < x.height(); ++r)
        if (std::memcmp(x.constScanLine(r), y.constScanLine(r), size_t(x.width()) * 4) != 0) return false;
    return true;
}

bool near(double a, double b, double tolerance = 0.01) { return std::abs(a - b) <= tolerance; }

} // namespace

class TestWizard : public QObject {
    Q_OBJECT

    // The first start installs the embedded library and patterns; later programs reuse them.
    QTemporaryDir user_;
    QTemporaryDir scratch_;

    std::unique_ptr<ProgramWorld> startProgram()
    {
        auto world = std::make_unique<ProgramWorld>(QStringList{}, user_.path());
        if (!world->start()) return nullptr;
        return world;
    }

    static NewProjectWizard* wizardOf(ProgramWorld& world) { return world.windows().fnewprojectADV; }

    QString writePicture(const QString& name, const QImage& img)
    {
        const QString path = scratch_.filePath(name);
        if (!img.save(path)) return {};
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(user_.isValid());
        QVERIFY(scratch_.isValid());
    }

    void defaultCreationEqualsTheCommandLineMosaic()
    {
        auto world = startProgram();
        QVERIFY(world);
        NewProjectWizard* wizard = wizardOf(*world);
        QVERIFY(wizard);
        QVERIFY(wizard->listsFilled());
        QVERIFY(!world->core().mi_org.isNull());   // a random embedded picture
        QVERIFY(pressCommand(&world->main(), "btNew"));
        QVERIFY(wizard->isVisible());
        QCOMPARE(wizard->windowTitle(), QStringLiteral("Create Mosaic Project"));
        QCOMPARE(wizard->PageControl->currentIndex(), int(NewProjectWizard::kPageCellPreview));

        // The picture start-up chose, as the bytes the command-line tool will read.
        QString pictureFile;
        for (int n = 1; n <= 3; ++n) {
            const QByteArray bytes = ReadEmbeddedResource(QStringLiteral("pngimage_%1").arg(n));
            if (QImage::fromData(bytes) == world->core().mi_org) {
                pictureFile = scratch_.filePath(QStringLiteral("start_picture.png"));
                QFile f(pictureFile);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
        }
        QVERIFY(!pictureFile.isEmpty());

        world->core().random.seed(4242);
        // While the mosaic is made the window handles its events, the bar moves, and
        // " Create Mosaic >>>" cannot be pressed again.
        QSignalSpy barMoves(wizard->renderPage()->pbar1, &QProgressBar::valueChanged);
        bool pressableDuring = true;
        QTimer::singleShot(0, wizard, [&] { pressableDuring = wizard->renderPage()->ButtonStartMosaic->isEnabled(); });
        wizard->renderPage()->ButtonStartMosaic->click();
        QVERIFY(!pressableDuring);
        QVERIFY(barMoves.count() > 10);
        QCOMPARE(world->messages.texts(), QStringList({"Project rendered successfully!"}));
        QVERIFY(world->core().mproject->Rendered);
        QVERIFY(wizard->renderPage()->ButtonStartMosaic->isEnabled());
        QVERIFY(wizard->renderPage()->Label_timecost2->text().startsWith("ReadColor"));
        QVERIFY(wizard->renderPage()->Label_timecost2->text().contains("  Render"));
        QVERIFY(wizard->renderPage()->Label_timecost2->text().contains("  Draw"));
        qInfo().noquote() << "stage times:" << wizard->cellPreviewPage()->Label_timecost1->text() << "|" << wizard->renderPage()->Label_timecost2->text();
        const QImage mosaic = world->main().Image1->bitmap();
        QCOMPARE(qMax(mosaic.width(), mosaic.height()), 4000);

        const QString out = scratch_.filePath("cli_default.png");
        QByteArray errors;
        QVERIFY2(runCli(CORVANE_CLI, user_.path(), {"mosaic", "--picture", pictureFile, "--seed", "4242", "--out", out},
                        &errors) == 0,
                 errors.constData());
        QVERIFY(samePixels(mosaic, QImage(out)));

        // Once the mosaic is shown nothing shows the decoded picture: it is dropped, and the next
        // creation decodes it again from the bytes it came from, to the same mosaic.
        QVERIFY(world->core().mi_org.isNull());
        world->core().random.seed(4242);
        world->messages.answer(QMessageBox::Discard);
        wizard->renderPage()->ButtonStartMosaic->click();
        QCOMPARE(world->messages.lastText(), NewProjectWizard::kRenderedMessage);
        QVERIFY(world->core().mi_org.isNull());
        QVERIFY(samePixels(world->main().Image1->bitmap(), QImage(out)));
    }

    void sizeMemoFollowsTheControls()
    {
        auto world = startProgram();
        QVERIFY(world);
        NewProjectWizard* w = wizardOf(*world);
        const QStringList grid = w->sizePage()->Memo_sizeinfo->toPlainText().split('\n');
        QCOMPARE(grid.size(), 8);
        QCOMPARE(grid[0], QStringLiteral("Tile Size 10.00 x 10.00mm"));
        QCOMPARE(grid[1], QStringLiteral("Gap Size 0.50 x 0.50mm"));
        QCOMPARE(grid[2], QStringLiteral("Tile Count 3600"));
        // The third pattern, "20_Ellipse_12.pat": columns 0.88 cells apart, every other one half a
        // cell lower. 59 x (8.8 + 0.5) + 10 wide, 60 x 10.5 - 0.5 + 5 high; 100 pixels an inch.
        QCOMPARE(grid[3], QStringLiteral("Mosaic Size 558.70 x 634.50mm"));
        QCOMPARE(grid[4], QStringLiteral("-------"));
        QCOMPARE(grid[5], QStringLiteral("Full Image Size 2199 x 2498Pixels"));
        QCOMPARE(grid[6], QStringLiteral("Preview Canvas Size 3522 x 4000Pixels"));
        QCOMPARE(grid[7], QStringLiteral("Max Pixel Size is limited to 8192; // According DirectX 10 specification. "));
        // The crop page shows the real size in its unit.
        QCOMPARE(w->cropPage()->lb_mosaicSize->text(), QStringLiteral("Mosaic Size 558.70 x 634.50mm"));
        // The plain grid of "20_Ellipse.pat": 60 cells of 10 with 59 gaps of 0.5 each way.
        w->sizePage()->lbPatterns->setCurrentRow(0);
        QCOMPARE(w->cropPage()->lb_mosaicSize->text(), QStringLiteral("Mosaic Size 629.50 x 629.50mm"));

        w->sizePage()->C_MosaicUnit->setCurrentIndex(kUnitPixel);
        QCOMPARE(w->sizePage()->Memo_sizeinfo->toPlainText().split('\n').first(), QStringLiteral("Tile Size 10.00 x 10.00pixel"));
        QCOMPARE(world->core().mproject->SizeUnitStr.str(), QStringLiteral("pixel"));

        w->sizePage()->sb_rotateStart->setValue(90);
        w->sizePage()->sb_rotatestep->setValue(15);
        w->sizePage()->TabPattern->setCurrentIndex(1);
        const TprojectCFG& cfg = world->core().mproject->cfg;
        QCOMPARE(cfg.ProjectPatternType, int(kLayoutCircles));
        QCOMPARE(cfg.Hcc, 0);
        QCOMPARE(cfg.Vcc, 0);
        QCOMPARE(cfg.CircleCount, 40);
        QCOMPARE(cfg.BaseTileShape, w->CurrentTileShape);
        QVERIFY(near(cfg.RotateStart, 1.5707963, 1e-7));
        QVERIFY(near(cfg.RotateStep, 0.2617994, 1e-7));
        QVERIFY(w->sizePage()->Memo_sizeinfo->toPlainText().split('\n')[2].startsWith("Tile Count "));
        QVERIFY(world->core().mproject->SizeChanged);
    }

    void sizeChangesLayTheCellsOutAgainOnCreation()
    {
        auto world = startProgram();
        QVERIFY(world);
        NewProjectWizard* w = wizardOf(*world);
        TMosaicProject& project = *world->core().mproject;
        w->sizePage()->sbhcc->setValue(24);
        w->sizePage()->sbvcc->setValue(18);
        // Behind the closing message the commands are live again.
        bool liveBehindMessage = false;
        world->messages.whileShown = [&](const ScriptedMessages::Shown&) {
            liveBehindMessage = w->renderPage()->ButtonStartMosaic->isEnabled();
        };
        w->renderPage()->ButtonStartMosaic->click();
        world->messages.whileShown = nullptr;
        QCOMPARE(world->messages.lastText(), NewProjectWizard::kRenderedMessage);
        QVERIFY(liveBehindMessage);
        QCOMPARE(project.cfg.Hcc, 24);
        QVERIFY(project.Cells[17][23].TileID >= 0);
        QVERIFY(w->cellPreviewPage()->Label_timecost1->text().startsWith("Cell"));
        // Every creation runs SizeUpdate, so the next one lays the cells out again.
        QVERIFY(project.SizeChanged);

        // A preview clears the mark: the next creation keeps the cells and only searches.
        w->cellPreviewPage()->bt_cellPreview->click();
        QVERIFY(!project.SizeChanged);
        w->cellPreviewPage()->Label_timecost1->setText("untouched");
        // Each creation replaces an unsaved mosaic.
        world->messages.answer(QMessageBox::Discard);
        w->renderPage()->ButtonStartMosaic->click();
        QCOMPARE(w->cellPreviewPage()->Label_timecost1->text(), QStringLiteral("untouched"));
        // A size change marks the layout again.
        w->sizePage()->sbhcc->setValue(30);
        world->messages.answer(QMessageBox::Discard);
        w->renderPage()->ButtonStartMosaic->click();
        QCOMPARE(project.cfg.Hcc, 30);
        QVERIFY(project.Cells[0][29].TileID >= 0);
        QVERIFY(w->cellPreviewPage()->Label_timecost1->text().startsWith("Cell"));
        const QImage& shown = world->main().Image1->bitmap();
        QVERIFY(shown.width() > shown.height());   // 30 x 18 cells
    }

    void cropFrameFollowsThePointer()
    {
        auto world = startProgram();
        QVERIFY(world);
        NewProjectWizard* w = wizardOf(*world);
        w->sizePage()->lbPatterns->setCurrentRow(0);   // the plain grid: a square mosaic
        const QString file = writePicture("big.jpg", gradientPicture(4000, 3000));
        QVERIFY(!file.isEmpty());
        world->files.choose(file);
        w->cropPage()->bt_loadPicture->click();
        QCOMPARE(world->files.asked.last().filter, NewProjectWizard::kOpenFilter);
        QCOMPARE(w->cropPage()->mi_Zoom.size(), QSize(541, 406));
        QCOMPARE(w->cropPage()->lb_miSize->text(), QStringLiteral("File Size 4000x3000 pixels"));

        // The square mosaic's automatic frame: 0.9 x 406 units, centred.
        TRectF f = w->cropPage()->CropRect;
        QVERIFY(near(f.width(), 365.4) && near(f.height(), 365.4));
        QVERIFY(near(f.Left, (541 - 365.4) / 2) && near(f.Top, (406 - 365.4) / 2));
        QCOMPARE(w->cropPage()->Img_maincrop->overlay().frame, f.toQRectF());
        QVERIFY(!w->cropPage()->Img_maincrop->overlay().ellipseVisible);

        // A frame of 30 units: a press between corners 0 and 3 takes corner 3, the higher index,
        // which moves the bottom-left corner while the top-right one stays.
        drag(w->cropPage()->Img_maincrop, QPointF(f.Right, f.Bottom), QPointF(f.Left + 30, f.Top + 30));
        TRectF r = w->cropPage()->CropRect;
        QVERIFY(near(r.width(), 30, 1));
        drag(w->cropPage()->Img_maincrop, QPointF(r.Left, r.Top + 15), QPointF(r.Left - 40, r.Top + 80));
        QCOMPARE(w->cropPage()->CropRect.Top, r.Top);
        QCOMPARE(w->cropPage()->CropRect.Right, r.Right);
        QVERIFY(near(w->cropPage()->CropRect.width(), 70));
        QCOMPARE(w->cropPage()->Img_maincrop->overlay().handles[3], QPointF(w->cropPage()->CropRect.Left - 13, w->cropPage()->CropRect.Bottom - 13));

        // The top-left corner dragged past the left edge stops there; the bottom-right corner
        // stays and the frame stays square. First a smaller frame near the left edge.
        w->cropPage()->bt_autoCrop->click();
        f = w->cropPage()->CropRect;
        drag(w->cropPage()->Img_maincrop, QPointF(f.Left, f.Top), QPointF(f.Left + 100, f.Top + 100));
        drag(w->cropPage()->Img_maincrop, QPointF(300, 250), QPointF(120, 250));
        f = w->cropPage()->CropRect;
        QVERIFY(near(f.Left, 7.8) && f.Right < f.Bottom);
        drag(w->cropPage()->Img_maincrop, QPointF(f.Left, f.Top), QPointF(-60, 100));
        r = w->cropPage()->CropRect;
        QCOMPARE(r.Left, 0.0f);
        QCOMPARE(r.Right, f.Right);
        QCOMPARE(r.Bottom, f.Bottom);
        QVERIFY(near(r.width(), r.height(), 1));

        // A diagonal drag into the left edge: the frame stops on x and slides down.
        w->cropPage()->bt_autoCrop->click();
        f = w->cropPage()->CropRect;
        drag(w->cropPage()->Img_maincrop, QPointF(270, 200), QPointF(150, 210));
        r = w->cropPage()->CropRect;
        QCOMPARE(r.Left, f.Left);
        QVERIFY(near(r.Top, f.Top + 10));

        // The cut for a square mosaic on the 4000-pixel canvas.
        w->cropPage()->bt_cropPreview->click();
        QCOMPARE(world->core().mi_crop.size(), QSize(2000, 2000));
        QVERIFY(near(world->core().mi_cropScale, 0.5, 1e-6));
        QCOMPARE(w->PageControl->currentIndex(), int(NewProjectWizard::kPageCellPreview));
        QVERIFY(!w->cellPreviewPage()->Image_CellPreview->bitmap().isNull());
        QVERIFY(w->cellPreviewPage()->Label_timecost1->text().startsWith("Cell"));

        // Circles show the ellipse inscribed in the frame.
        w->sizePage()->TabPattern->setCurrentIndex(1);
        QVERIFY(w->cropPage()->Img_maincrop->overlay().ellipseVisible);
    }

    void picturesLoadFromFilesTiffAndDrops()
    {
        auto world = startProgram();
        QVERIFY(world);
        NewProjectWizard* w = wizardOf(*world);
        CoreState& st = world->core();
        const QImage before = st.mi_org;
        const TRectF frameBefore = w->cropPage()->CropRect;

        const QString junk = scratch_.filePath("junk.png");
        {
            QFile f(junk);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("this is not a picture");
        }
        world->files.choose(junk);
        w->mainImagePage()->bt_pickImage->click();
        QCOMPARE(world->messages.shown.size(), 1);
        QCOMPARE(world->messages.shown.last().kind, MessageKind::Error);
        QVERIFY(world->messages.lastText().startsWith(junk));
        QVERIFY(st.mi_org == before);
        QCOMPARE(w->cropPage()->CropRect.Left, frameBefore.Left);
        QCOMPARE(w->cropPage()->CropRect.Right, frameBefore.Right);

        // A missing file is ignored without a message.
        world->files.choose(scratch_.filePath("gone.png"));
        w->mainImagePage()->bt_pickImage->click();
        QCOMPARE(world->messages.shown.size(), 1);

        const QString tiff = writePicture("wide.tif", gradientPicture(300, 100));
        QVERIFY(!tiff.isEmpty());
        world->files.choose(tiff);
        w->cropPage()->bt_loadPicture->click();
        QCOMPARE(st.mi_org.size(), QSize(300, 100));
        QCOMPARE(w->cropPage()->mi_Zoom.size(), QSize(617, 205));
        QCOMPARE(w->mainImagePage()->npa_mainimageOV->bitmap().size(), QSize(617, 205));

        // A picture file dropped on the main window becomes the main picture.
        const QString dropped = writePicture("dropped.png", gradientPicture(200, 400));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dropped)});
        QWidget* main = &world->main();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main, &drop);
        QCOMPARE(st.mi_org.size(), QSize(200, 400));
        QCOMPARE(w->cropPage()->mi_Zoom.size(), QSize(203, 406));
    }

    void priorityPageAndQuickSaveWorkWhileHidden()
    {
        auto world = startProgram();
        QVERIFY(world);
        NewProjectWizard* w = wizardOf(*world);
        QCOMPARE(w->PageControl->tabText(NewProjectWizard::kPagePriority), QStringLiteral("Priority"));
        QVERIFY(!w->PageControl->isTabVisible(NewProjectWizard::kPagePriority));
        QVERIFY(!w->cellPreviewPage()->bt_cellpreview_QS->isVisibleTo(w));

        TMosaicProject& project = *world->core().mproject;
        w->cellPreviewPage()->bt_cellPreview->click();
        w->priorityPage()->bt_priorityReset->click();   // draws the map
        QVERIFY(!w->priorityPage()->Image_Priority->bitmap().isNull());
        w->priorityPage()->priorityLevels->button(3)->click();   // "Do Not Fill Me!"
        QCOMPARE(w->priorityPage()->selectedPriorityLevel(), 3);
        const TCell& cell = project.Cells[2][3];
        const QPointF centre((cell.CellRectReal.Left + cell.CellRectReal.Right) / 2 * project.cfg.CellPlanScale,
                             (cell.CellRectReal.Top + cell.CellRectReal.Bottom) / 2 * project.cfg.CellPlanScale);
        {
            // A press while a long operation runs leaves the levels the search reads alone.
            CommandLock::Hold hold(world->ctx().commands);
            pointer(w->priorityPage()->Image_Priority, QEvent::MouseButtonPress, centre);
            QCOMPARE(project.Cells[2][3].PriLevel, 1);
        }
        pointer(w->priorityPage()->Image_Priority, QEvent::MouseButtonPress, centre);
        QCOMPARE(project.Cells[2][3].PriLevel, 3);

        w->priorityPage()->bt_quickSave->click();
        QVERIFY(QFileInfo::exists(QDir(world->userPath()).filePath("TempMosaic.Prj")));
        project.Cells[2][3].PriLevel = 1;
        w->sizePage()->sbhcc->setValue(20);
        w->priorityPage()->bt_quickLoad->click();
        QCOMPARE(project.cfg.Hcc, 60);
        QCOMPARE(project.Cells[2][3].PriLevel, 3);
        QVERIFY(!w->cellPreviewPage()->Image_CellPreview->bitmap().isNull());
        QVERIFY(world->messages.shown.isEmpty());

        // "Show Color" draws the shaded map.
        w->priorityPage()->rb_showColor->setChecked(true);
        QCOMPARE(w->priorityPage()->PriorityDrawMode, int(kDrawPriorityShade));

        // A quick-save whose cells name tiles beyond the library loaded now is refused whole.
        project.Cells[0][0].TileID = world->core().mtilelib->Count;
        w->priorityPage()->bt_quickSave->click();
        project.Cells[0][0].TileID = -1;
        project.Cells[2][3].PriLevel = 1;
        w->priorityPage()->bt_quickLoad->click();
        QCOMPARE(world->messages.shown.size(), 1);
        QVERIFY2(world->messages.lastText().contains(QStringLiteral("TempMosaic.Prj")) &&
                     world->messages.lastText().contains(QStringLiteral("TileID")),
                 qPrintable(world->messages.lastText()));
        QCOMPARE(project.Cells[0][0].TileID, -1);
        QCOMPARE(project.Cells[2][3].PriLevel, 1);
    }

    void optionLabelsAndTheColourRangeViewer()
    {
        auto world = startProgram();
        QVERIFY(world);
        NewProjectWizard* w = wizardOf(*world);
        QCOMPARE(w->renderPage()->lb_randomlevel->text(), QStringLiteral("10"));
        QCOMPARE(w->renderPage()->Label_ditherLevel->text(), QStringLiteral("100%"));
        w->renderPage()->tb_randomLevel->setValue(36);   // the handle moved by the user
        QCOMPARE(w->renderPage()->lb_randomlevel->text(), QStringLiteral("37.00"));
        w->renderPage()->TrackBar_dither->setValue(42);
        QCOMPARE(w->renderPage()->Label_ditherLevel->text(), QStringLiteral("42%"));
        QCOMPARE(w->renderPage()->tb_labWeight->exactValue(), 0.7950819730758667);
        w->renderPage()->colorpicker1->setCurrentIndex(w->renderPage()->colorpicker1->findText("black"));
        QCOMPARE(world->core().RenderOption.GroutColor, 0xFF000000u);

        // Before a preview the project's cells do not match its size: only the library is charted.
        ColorRangeViewer* viewer = world->windows().fColorRangeViewer;
        QVERIFY(viewer);
        w->capLibPage()->bt_checkColorRange->click();
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Color Range Viewer"));
        QCOMPARE(viewer->Image2->bitmap().size(), QSize(1080, 360));
        QCOMPARE(viewer->Image4->bitmap().size(), QSize(360, 360));
        QVERIFY(viewer->Image1->bitmap().isNull());
        w->cellPreviewPage()->bt_cellPreview->click();
        w->cellPreviewPage()->bt_colorRange->click();
        QCOMPARE(viewer->Image1->bitmap().size(), QSize(1080, 360));
        QCOMPARE(viewer->Image3->bitmap().size(), QSize(360, 360));
    }

    void unCheckedEnableBoxesCellFillingAndMatchingReachTheRender()
    {
        auto world = startProgram();
        QVERIFY(world);
        NewProjectWizard* w = wizardOf(*world);
        w->sizePage()->sbhcc->setValue(12);
        w->sizePage()->sbvcc->setValue(12);
        RenderPage* page = w->renderPage();
        page->cb_enableColorEnhance->setChecked(false);
        page->cb_enableAlphaBlend->setChecked(false);
        page->rb_fillCellColor->setChecked(true);
        QVERIFY(page->rb_matchSignature->isChecked() && page->rb_ditherRightDown->isChecked());
        QCOMPARE(page->rb_matchLook->text(), QStringLiteral("Look from afar"));
        page->rb_matchLook->setChecked(true);
        page->rb_ditherOpen->setChecked(true);
        page->ButtonStartMosaic->click();
        const CoreState& st = world->core();
        QCOMPARE(st.RenderOption.ColorAdjust, 0.0);
        QCOMPARE(st.RenderOption.AlphaBlend, 0.0);
        QVERIFY(st.FillEmptyCells);
        QCOMPARE(st.RenderOption.RandomLevel, 10);
        QVERIFY(st.Matching == (MatchSettings{MatchBy::Look, DitherSpread::OpenNeighbours}));
        QVERIFY(st.mproject->Rendered);
    }

    void aValueIsGreyedWhileItsBoxIsOff()
    {
        RenderPage page;
        const std::pair<QCheckBox*, QList<QWidget*>> switched[] = {
            {page.cb_dither, {page.TrackBar_dither, page.Label_ditherLevel}},
            {page.cb_limitMaxCount, {page.SpinBox_RepeatMax}},
            {page.cb_limitRepeatRadius, {page.SpinBox_repeatRadius}},
            {page.cb_enableColorEnhance, {page.tb_coloradj, page.Lb_colorenhance}},
            {page.cb_enableAlphaBlend, {page.tb_alphablend, page.lb_alphablend}},
        };
        for (const auto& [box, values] : switched)
            for (bool on : {!box->isChecked(), box->isChecked()}) {
                box->setChecked(on);
                for (QWidget* value : values) QVERIFY2(value->isEnabled() == on, qPrintable(box->text()));
            }
        // What no box switches stays usable.
        QVERIFY(page.tb_randomLevel->isEnabled() && page.tb_labWeight->isEnabled());
    }

    void backAndNextStepThroughTheShownPages_data()
    {
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<QStringList>("pages");
        const QStringList ordinary{"Main Image",   "Cap Lib",      "Size and Pattern", "Mainimage Crop",
                                   "Cell Preview", "Render Option"};
        QTest::newRow("ordinary") << false << ordinary;
        QTest::newRow("--advanced") << true << (ordinary + QStringList{"Priority"});
    }
    void backAndNextStepThroughTheShownPages()
    {
        QFETCH(bool, advanced);
        QFETCH(QStringList, pages);
        ProgramWorld world(advanced ? QStringList{"--advanced"} : QStringList{}, user_.path());
        NewProjectWizard* w = wizardOf(world);
        QCOMPARE(w->ButtonBack->text(), QStringLiteral("< Back"));
        QCOMPARE(w->ButtonNext->text(), QStringLiteral("Next >"));
        const auto shown = [w] { return w->PageControl->tabText(w->PageControl->currentIndex()); };

        w->PageControl->setCurrentIndex(NewProjectWizard::kPageMainImage);
        QVERIFY(!w->ButtonBack->isEnabled());
        QStringList forward{shown()};
        while (w->ButtonNext->isEnabled()) {
            w->ButtonNext->click();
            forward << shown();
        }
        QCOMPARE(forward, pages);
        QStringList backward{shown()};
        while (w->ButtonBack->isEnabled()) {
            w->ButtonBack->click();
            backward << shown();
        }
        std::reverse(pages.begin(), pages.end());
        QCOMPARE(backward, pages);

        // The tabs still switch freely, and the steps go on from where they lead.
        w->PageControl->setCurrentIndex(NewProjectWizard::kPageCrop);
        QVERIFY(w->ButtonBack->isEnabled() && w->ButtonNext->isEnabled());
        w->ButtonNext->click();
        QCOMPARE(shown(), QStringLiteral("Cell Preview"));
    }
};

QTEST_MAIN(TestWizard)
#include "test_window_wizard.moc"
