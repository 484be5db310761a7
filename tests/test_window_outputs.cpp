// The assembly output windows: work plans, tile counts, robot code and guide cards, each command
// through its window on a project opened from the command line, the rendered gate, and the
// controls only --advanced shows.
#include "window_support/program_world.h"

#include "app/new_project_wizard.h"
#include "app/wizard_render_page.h"
#include "app/wizard_size_page.h"
#include "outputs/guide_cards.h"
#include "outputs/pos_card_window.h"
#include "outputs/robot_code_window.h"
#include "outputs/tile_count_window.h"
#include "outputs/work_plan_window.h"
#include "support/file_fixtures.h"
#include "support/pdf_text.h"
#include "support/photo_fixtures.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Reads the number after "Count:" in a tile count row, so "ID:   0   Count: 7" gives 7. A row
// without that text gives -1, which breaks the descending-order and total checks instead of
// passing them silently.
int countOfRow(const QListWidgetItem* row)
{
    const QRegularExpressionMatch m = QRegularExpression(R"(Count:\s*(\d+))").match(row->text());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

// Every test starts its own ProgramWorld. They share the user folder and the project that
// initTestCase saved, so nothing runs before initTestCase has set project_.
class TestOutputWindows : public QObject {
    Q_OBJECT

    QTemporaryDir user_, scratch_;
    // Path of the Mosaic.Prj that initTestCase had the command-line tool write; openedWorld passes
    // it as the program's first argument.
    QString project_;

    // A program started with the saved project on its command line, so it opens at first show.
    std::unique_ptr<ProgramWorld> openedWorld(bool advanced = false)
    {
        // The project path comes first and "--advanced" only after it, which matches the argument
        // order the other tests in this file use.
        QStringList arguments{project_};
        if (advanced) arguments << "--advanced";
        auto world = std::make_unique<ProgramWorld>(arguments, user_.path());
        // Gives null when start fails or the project did not open rendered, so callers only need
        // QVERIFY(world). Messages from the opening are cleared, so each test sees only what its
        // own clicks produced.
        if (!world->start() || !world->core().mproject->Rendered) return nullptr;
        world->messages.clear();
        return world;
    }

private slots:
    // Runs the command-line tool with the shared user folder and the offscreen platform. It makes
    // a 12 x 10 mosaic with seed 5, so every later test sees the same 120 cells. The wait allows
    // up to 300000 ms, which is five minutes.
    void initTestCase()
    {
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CORVANE_USER_DIR", user_.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        cli.setProcessEnvironment(env);
        const QString folder = scratch_.filePath("Saved");
        cli.start(CORVANE_CLI, {"mosaic", "--cols", "12", "--rows", "10", "--seed", "5", "--project", folder});
        QVERIFY(cli.waitForFinished(300000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        // The tool writes the project as Mosaic.Prj inside the folder given to --project.
        project_ = QDir(folder).filePath("Mosaic.Prj");
    }

    // With no project open, both commands only show the not-rendered message and leave their
    // windows hidden. The command names are used exactly as the main window defines them.
    void outputsWaitForAMosaicAndHiddenControlsNeedAdvanced()
    {
        ProgramWorld world({}, user_.path());
        for (const char* command : {"btWorkPlan", "btTileStastics"}) {
            world.messages.clear();
            QVERIFY2(pressCommand(&world.main(), command), command);
            QCOMPARE(world.messages.texts(), QStringList{"Mosaic project not rendered yet!"});
        }
        QVERIFY(!world.windows().fworkplan2->isVisible());
        QVERIFY(!world.windows().ftilecount->isVisible());

        // "Pos Card" and the robot page belong to the hidden layout; "Pos Card" needs no mosaic.
        QVERIFY(child<QToolButton>(&world.main(), "btPosCard")->isHidden());
        // A second program started with only "--advanced" shows the button. Pos Card opens its
        // window without a mosaic, but the robot code command still refuses.
        ProgramWorld advanced({"--advanced"}, user_.path());
        QToolButton* posCard = child<QToolButton>(&advanced.main(), "btPosCard");
        QVERIFY(!posCard->isHidden());
        posCard->click();
        QVERIFY(advanced.windows().fPosCard->isVisible());
        advanced.messages.clear();
        QVERIFY(pressCommand(&advanced.main(), "btControlCode"));
        QCOMPARE(advanced.messages.texts(), QStringList{"Mosaic project not rendered yet!"});
    }

    // Exercises the work plan window: page-count limits, the preview, page images, PDF output and
    // zoom.
    void workPlanPagesPreviewFilesAndPdf()
    {
        auto world = openedWorld();
        QVERIFY(world);
        QVERIFY(pressCommand(&world->main(), "btWorkPlan"));
        WorkPlanWindow* w = world->windows().fworkplan2;
        QVERIFY(w->isVisible());
        // The shortage box is enabled only for stock-limited projects, as the stock test below
        // checks.
        QVERIFY(!w->CheckBox_shortage->isEnabled());  // a mosaic made without stock limits has no buy list
        w->sbhpc->setValue(0);
        // Setting 0 is clamped to the spin box minimum of 1, not rejected with a message.
        QCOMPARE(w->sbhpc->value(), 1);   // the boxes take no page count below 1
        w->sbhpc->setValue(2);
        w->sbvpc->setValue(2);
        w->Edit2->setText("7");            // beyond the last column: the last one is drawn
        // Page1 draws the preview. It shows no message even for a column index past the last one.
        w->Page1->click();
        QVERIFY2(world->messages.shown.isEmpty(), qPrintable(world->messages.texts().join('\n')));
        QVERIFY(w->Label_msize->text().startsWith("Mosaic size: "));
        QCOMPARE(w->Image1->bitmap().size(), QSize(1000, 1000));
        // The font size used for the plan labels is 18 here; the project tests show that it
        // follows the main window's Edit_IDheight.
        QCOMPARE(world->core().WorkplanCfg.FontSize, 18.0f);

        w->Edit1->setText("one");
        w->Page1->click();
        // A non-numeric page index is reported by the window. Edit1 is then set back to "0" so
        // that the later clicks do not fail on it.
        QCOMPARE(world->messages.lastText(), QStringLiteral("'one' is not a valid integer value"));
        w->Edit1->setText("0");

        const QString pages = scratch_.filePath("pages");
        QDir().mkpath(pages);
        // No file answer has been queued yet, so the picker counts as cancelled.
        w->Button3->click();   // the folder picker cancelled: nothing written
        QCOMPARE(QDir(pages).entryList(QDir::Files).size(), 0);
        world->files.choose(pages);
        w->rb_pgsize2->setChecked(true);
        // With 2 x 2 pages chosen, one JPEG is written per page, named "WorkPlan_Page Y*X*", which
        // makes 4 files. The second page size also makes the preview 2000 x 2000.
        w->Button3->click();
        QCOMPARE(world->files.asked.last().title, QStringLiteral("picker"));
        QCOMPARE(QDir(pages).entryList({"WorkPlan_Page Y*X*.jpg"}, QDir::Files).size(), 4);
        QCOMPARE(w->Image1->bitmap().size(), QSize(2000, 2000));

        const QString pdf = scratch_.filePath("plan.pdf");
        world->files.choose(pdf);
        w->ButtonPdf->click();
        QVERIFY2(world->messages.shown.size() == 1, qPrintable(world->messages.texts().join('\n')));
        // The one message expected is the one shown after the PDF is written. Six pages are the
        // map, the 2 x 2 pages and the totals; a stock-limited project adds a buy-list page.
        QCOMPARE(pdfPages(pdf), 6);
        // With symbols for black-and-white printing: the same sheets.
        w->CheckBox_symbols->setChecked(true);
        world->files.choose(scratch_.filePath("symbols.pdf"));
        w->ButtonPdf->click();
        QCOMPARE(pdfPages(scratch_.filePath("symbols.pdf")), 6);
        w->CheckBox_symbols->setChecked(false);

        // The slider value is divided by 100 for the scale, so 50 gives "Scale: 0.50". The bitmap
        // size stays the same.
        w->TrackBar1->setValue(50);
        QCOMPARE(w->Label_mainscale->text(), QStringLiteral("Scale: 0.50"));
        QCOMPARE(w->Image1->bitmap().size(), QSize(2000, 2000));   // the zoom changes only the view
    }

    // Exercises the tile count window: row order, totals, the list pictures and the workbook
    // export.
    void tileCountListSheetsAndWorkbook()
    {
        auto world = openedWorld();
        QVERIFY(world);
        QVERIFY(pressCommand(&world->main(), "btTileStastics"));
        TileCountWindow* w = world->windows().ftilecount;
        QVERIFY(w->isVisible());
        // 335 rows is the tile count of the library used by these tests; the guide card progress
        // below reaches the same 335.
        QCOMPARE(w->ListView1->count(), 335);
        QVERIFY(w->ListView1->item(0)->text().startsWith("ID:   0   Count:"));
        // Ordering by count must give non-increasing counts. TileCounts must follow the same order
        // as the rows, index for index. The counts must add up to 120, the 12 x 10 cells.
        w->radiobutton_orderbycount->setChecked(true);
        int total = 0;
        for (int k = 0; k < w->ListView1->count(); ++k) {
            total += countOfRow(w->ListView1->item(k));
            if (k > 0) QVERIFY(countOfRow(w->ListView1->item(k - 1)) >= countOfRow(w->ListView1->item(k)));
            QCOMPARE(w->TileCounts[k].Count, countOfRow(w->ListView1->item(k)));
        }
        QCOMPARE(total, 120);

        world->files.choose(scratch_.filePath("TileCountList.jpg"));
        // The chosen name is used as a prefix. The list is split into 7 JPEGs whose names start
        // with "TileCountList.jpg" and end in ".jpg".
        w->Button3->click();
        QCOMPARE(QDir(scratch_.path()).entryList({"TileCountList.jpg*.jpg"}, QDir::Files).size(), 7);

        const QString workbook = scratch_.filePath("TileCount.xlsx");
        world->files.choose(workbook);
        // Exporting writes the workbook and a CSV with the same base name next to it, then opens
        // the workbook in the shell.
        w->Button4->click();
        QVERIFY2(world->messages.shown.isEmpty(), qPrintable(world->messages.texts().join('\n')));
        QVERIFY(QFileInfo(workbook).size() > 0);
        QVERIFY(QFileInfo::exists(scratch_.filePath("TileCount.csv")));
        QCOMPARE(world->openedInShell, QStringList{workbook});
        // The dialog suggested "TileCount.xlsx" in the project's folder.
        QCOMPARE(QFileInfo(world->files.asked.last().start).fileName(), QStringLiteral("TileCount.xlsx"));
        QCOMPARE(QFileInfo(world->files.asked.last().start).absolutePath(), QFileInfo(project_).absolutePath());
    }

    // Fixing the random seed before the wizard renders makes the mosaic, and so its most used
    // tile, the same on every run.
    void renderMosaicWithoutAnUncheckedTile()
    {
        ProgramWorld world({}, user_.path());
        QVERIFY(world.start());
        world.core().random.seed(77);
        NewProjectWizard* wizard = world.windows().fnewprojectADV;
        QVERIFY(pressCommand(&world.main(), "btNew"));
        wizard->sizePage()->sbhcc->setValue(12);
        wizard->sizePage()->sbvcc->setValue(10);
        wizard->renderPage()->ButtonStartMosaic->click();
        QVERIFY(world.core().mproject->Rendered);
        wizard->hide();
        world.messages.clear();

        QVERIFY(pressCommand(&world.main(), "btTileStastics"));
        TileCountWindow* w = world.windows().ftilecount;
        w->radiobutton_orderbycount->setChecked(true);
        // After ordering by count, row 0 holds the most used tile. The test checks that it has a
        // positive count, so unchecking it must change the mosaic.
        const int most = w->TileCounts[0].ID;
        QVERIFY(w->TileCounts[0].Count > 0);
        w->ListView1->item(0)->setCheckState(Qt::Unchecked);
        // The mosaic it replaces was never saved.
        world.messages.answer(QMessageBox::Discard);
        w->Button5->click();
        QCOMPARE(world.messages.texts(), QStringList{ProjectDocument::kSaveChangesQuestion});
        // IDs are searched again because the new counts may reorder the rows. The unchecked tile
        // must keep its unchecked row, have count 0 and be disabled in the library.
        for (int k = 0; k < w->ListView1->count(); ++k)
            if (w->TileCounts[k].ID == most) {
                QCOMPARE(w->TileCounts[k].Count, 0);
                QCOMPARE(w->ListView1->item(k)->checkState(), Qt::Unchecked);
            }
        QVERIFY(!world.core().mtilelib->ItemEnable[most]);
    }

    // Projects made within a stock by corvane-cli, opened from disk (the wizard never shown): the
    // work plan PDF ends with their buy list, and "Render Mosaic" keeps their stock limits, their
    // size and the answer given about the cells the stock could not fill.
    void stockProjectsFromDiskAreSearchedAgainWithTheirOwnLimitsAndAnswer()
    {
        QTemporaryDir dir;
        const QString user = user_.path(), lib = dir.filePath("caps");
        // Logs the arguments and standard error whenever the tool fails, so a failing QCOMPARE on
        // the exit code shows why.
        auto cli = [&](const QStringList& arguments) {
            QByteArray errors;
            const int code = runCli(CORVANE_CLI, user, arguments, &errors);
            if (code != 0) qWarning() << arguments << errors;
            return code;
        };
        // A library of four 80 x 80 cap photos, each one inch square at 60 dpi.
        QCOMPARE(cli({"library", "create", lib, "--name", "Caps", "--width", "1", "--height", "1", "--unit", "inch",
                      "--dpi", "60"}), 0);
        QCOMPARE(cli(QStringList{"library", "add", lib} + writeCapPhotos(dir.filePath("photos"), 4, 80, 80)), 0);
        // 9 pieces for 30 cells: the rest left empty, or filled from the two caps not counted.
        QCOMPARE(cli({"library", "stock", lib, "--set", "cap_000.png=5", "--set", "cap_001.png=4"}), 0);
        const QStringList mosaic{"mosaic", "--library", lib, "--cols", "6", "--rows", "5", "--seed", "4", "--stock"};
        QCOMPARE(cli(mosaic + QStringList{"--project", dir.filePath("leave")}), 0);
        QCOMPARE(cli(mosaic + QStringList{"--fill-rest", "--project", dir.filePath("fill")}), 0);
        // 40 pieces: the stock was never short.
        QCOMPARE(cli({"library", "stock", lib, "--set", "cap_000.png=20", "--set", "cap_001.png=20"}), 0);
        QCOMPARE(cli(mosaic + QStringList{"--project", dir.filePath("enough")}), 0);

        // Counts empty cells, which have TileID < 0, and cells per tile ID. The of array assumes
        // IDs 0 to 3, the four photos added above.
        struct Tally {
            int empty = 0, uncounted = 0;
            int of[4] = {0, 0, 0, 0};
        };
        auto tally = [](const CoreState& st) {
            Tally t;
            st.mproject->forEachCell([&](const TCell& c) {
                if (c.TileID < 0) ++t.empty;
                else ++t.of[c.TileID];
            });
            // Tiles 2 and 3 have no stock entry, so they count as uncounted fill.
            t.uncounted = t.of[2] + t.of[3];
            return t;
        };
        // Gives null unless the project opened rendered, with stock limits active and with the
        // rest answer saved by the tool. A wrong answer therefore fails QVERIFY(world).
        auto open = [&](const QString& name, StockRestAnswer answer) {
            auto world = std::make_unique<ProgramWorld>(QStringList{dir.filePath(name + "/Mosaic.Prj")}, user);
            if (!world->start() || !world->core().mproject->Rendered || !world->core().stockLimits.active ||
                world->core().stockLimits.rest != answer)
                return std::unique_ptr<ProgramWorld>();
            world->messages.clear();
            return world;
        };
        // "Render Mosaic" with the tile `off` unchecked.
        auto renderWithout = [](ProgramWorld& world, int off) {
            QVERIFY(pressCommand(&world.main(), "btTileStastics"));
            TileCountWindow* w = world.windows().ftilecount;
            for (int k = 0; k < w->ListView1->count(); ++k)
                if (w->TileCounts[k].ID == off) w->ListView1->item(k)->setCheckState(Qt::Unchecked);
            w->Button5->click();
        };

        {
            auto world = open("leave", StockRestAnswer::LeaveEmpty);
            QVERIFY(world);
            // 30 cells less the 9 pieces in stock leaves 21 empty cells.
            QCOMPARE(tally(world->core()).empty, 21);

            QVERIFY(pressCommand(&world->main(), "btWorkPlan"));
            WorkPlanWindow* plan = world->windows().fworkplan2;
            QVERIFY(plan->CheckBox_shortage->isEnabled());
            plan->CheckBox_shortage->setChecked(true);
            const QString pdf = dir.filePath("leave.pdf");
            world->files.choose(pdf);
            plan->ButtonPdf->click();
            QVERIFY2(world->messages.shown.isEmpty(), qPrintable(world->messages.texts().join('\n')));
            // The map, 3 x 3 pages, the totals and the buy list make 12 pages. The text is split
            // on form feeds, so sheets[11] is the buy-list page.
            QCOMPARE(pdfPages(pdf), 12);  // the map, 3 x 3 pages, the totals, the buy list
            const QStringList sheets = pdfText(pdf).split(QLatin1Char('\f'));
            QVERIFY2(sheets.size() >= 12 && sheets[11].contains("Shortage: what to buy"), qPrintable(sheets.last()));
            QVERIFY(sheets[11].contains(QRegularExpression(R"(\d+ caps short, \d+ pieces to buy)")));

            // The project came from disk unmodified, so the render asks nothing. Only the 5 pieces
            // of cap 0 remain, so 30 - 5 = 25 cells stay empty. The 6 x 5 size is kept without
            // showing the wizard, and the result is unsaved.
            renderWithout(*world, 1);
            QVERIFY2(world->messages.shown.isEmpty(), qPrintable(world->messages.texts().join('\n')));
            QVERIFY(!world->windows().fnewprojectADV->isVisible());
            QCOMPARE(world->core().mproject->cfg.Hcc, 6);
            QCOMPARE(world->core().mproject->cfg.Vcc, 5);
            const Tally t = tally(world->core());
            QCOMPARE(t.of[0], 5);
            QCOMPARE(t.of[1], 0);
            QCOMPARE(t.uncounted, 0);
            QCOMPARE(t.empty, 25);
            QVERIFY(world->ctx().document.isModified());
        }
        {
            // With the Fill answer saved, the 25 cells that cap 0 cannot cover are all taken from
            // the uncounted caps 2 and 3, and none stay empty.
            auto world = open("fill", StockRestAnswer::Fill);
            QVERIFY(world);
            renderWithout(*world, 1);
            QVERIFY2(world->messages.shown.isEmpty(), qPrintable(world->messages.texts().join('\n')));
            const Tally t = tally(world->core());
            QCOMPARE(t.of[0], 5);
            QCOMPARE(t.of[1], 0);
            QCOMPARE(t.uncounted, 25);
            QCOMPARE(t.empty, 0);
        }
        {
            // With 40 pieces for 30 cells no cell was ever empty, so the rest question was never
            // asked.
            auto world = open("enough", StockRestAnswer::NotAsked);
            QVERIFY(world);
            QCOMPARE(tally(world->core()).empty, 0);
            // Without its 20 pieces of cap 0 the stock falls short for the first time: asked now.
            world->messages.answer(QMessageBox::Yes);
            // Without cap 0 only cap 1's 20 pieces remain for 30 cells. The message joins the
            // shortage text and the fill question; the queued Yes fills the 10 remaining cells
            // from caps 2 and 3 and records Fill.
            renderWithout(*world, 0);
            QCOMPARE(world->messages.texts(),
                     QStringList{QStringLiteral("10 cells left empty: 20 pieces in stock for 30 cells") +
                                 NewProjectWizard::kFillRestQuestion});
            Tally t = tally(world->core());
            QCOMPARE(t.of[0], 0);
            QCOMPARE(t.of[1], 20);
            QCOMPARE(t.uncounted, 10);
            QVERIFY(world->core().stockLimits.rest == StockRestAnswer::Fill);
            // Once answered, never asked again for this mosaic (only whether to keep the unsaved one).
            world->messages.clear();
            world->messages.answer(QMessageBox::Discard);
            world->windows().ftilecount->Button5->click();
            QCOMPARE(world->messages.texts(), QStringList{ProjectDocument::kSaveChangesQuestion});
            t = tally(world->core());
            QCOMPARE(t.empty, 0);
            QCOMPARE(t.of[1], 20);
        }
    }

    // Exercises the robot code window: page splitting, the generated listing and saving it.
    void robotCodeOnTheAdvancedPage()
    {
        auto world = openedWorld(true);
        QVERIFY(world);
        QVERIFY(pressCommand(&world->main(), "btControlCode"));
        RobotCodeWindow* w = world->windows().frobotcode;
        QVERIFY(w->isVisible());
        QCOMPARE(w->Label_hcc->text(), QStringLiteral("Horizontal Tile Count :12"));
        // 12 columns split as 2 x 1 pages by default.
        QCOMPARE(w->Label1_pagecount->text(), QStringLiteral("Page count: 2 x 1 = 2"));
        w->SpinBox_phcc->setValue(6);
        w->SpinBox_pvcc->setValue(5);
        w->SpinBox_Pidx->setValue(1);
        w->Button3->click();
        // Pages of 6 x 5 cells split the 12 x 10 mosaic into 2 x 2 pages. Page index 1 gives the
        // header X1Y0, and that page's 6 x 5 cells give 30 "M102" lines.
        QCOMPARE(w->Label1_pagecount->text(), QStringLiteral("Page count: 2 x 2 = 4"));
        const QStringList lines = w->Memo1->toPlainText().split('\n');
        QCOMPARE(lines.first(), QStringLiteral("(** Page X1Y0  **)"));
        // The line label counts the lines of the memo text as split on newlines.
        QCOMPARE(w->Label_lines->text(), QStringLiteral("Lines: %1").arg(lines.size()));
        QCOMPARE(lines.count("M102"), 30);

        w->Memo1->appendPlainText("(an edit)");
        const QString file = scratch_.filePath("Robot_X1Y0.txt");
        world->files.choose(file);
        // Saving writes the memo as edited, appended line included. It suggests "Robot_X1Y0" with
        // no extension and writes CRLF line endings, so every "\n" in the file is part of a
        // "\r\n".
        w->Button2->click();
        QCOMPARE(QFileInfo(world->files.asked.last().start).fileName(), QStringLiteral("Robot_X1Y0"));
        const QByteArray saved = readWholeFile(file);
        QVERIFY(saved.endsWith("(an edit)\r\n"));
        QCOMPARE(saved.count("\n"), saved.count("\r\n"));
    }

    void guideCardsOfASavedProjectAndTheRefusalOfAnUnsavedOne()
    {
        auto world = openedWorld(true);
        QVERIFY(world);
        PosCardWindow* w = world->windows().fPosCard;
        // The Yes answer is queued before the click so that the finished question opens the
        // GuideCard folder beside the project in the shell.
        w->SpinBox_indicatorcount->setValue(1);
        world->messages.answer(QMessageBox::Yes);
        w->Button1->click();
        QCOMPARE(world->messages.texts(), QStringList{kGuideCardFinishedQuestion});
        const QString folder = QFileInfo(project_).absolutePath() + "/GuideCard";
        QCOMPARE(world->openedInShell, QStringList{folder});
        const QStringList cards = QDir(folder).entryList({"TileCard *.jpg"}, QDir::Files);
        QVERIFY(!cards.isEmpty());
        QCOMPARE(QImage(QDir(folder).filePath(cards.first())).size(), QSize(1800, 1200));
        // Cards are 1800 x 1200 JPEGs, and progress reaches 335 of 335 tiles, the same tile count
        // as the tile count list.
        QCOMPARE(w->Label_progress->text(), QStringLiteral("Progress 335/335"));

        world->messages.clear();
        // Pointing the project's root at a folder that does not exist makes the project count as
        // unsaved. The refusal then offers Ok and Cancel.
        world->core().mproject->cfg.RootPath.assign(scratch_.filePath("never saved"));
        w->Button1->click();
        QCOMPARE(world->messages.texts(), QStringList{kGuideCardUnsavedMessage});
        QCOMPARE(world->messages.shown.first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    }
};

QTEST_MAIN(TestOutputWindows)
#include "test_window_outputs.moc"
