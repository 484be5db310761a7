// Keeping the user's work: a new or edited mosaic is modified until saved, and Exit, the close
// button, Ctrl+Q, " Create Mosaic >>>", Open and Quick Load ask "Save changes to the mosaic
// project?" first. The title marks unsaved work and names the project's folder; the grout colour
// is undone like a cell edit; the Monitor follows the mosaic; the desktop's openings say what to
// open by hand when nothing opens.
#include "app/cell_editing.h"
#include "app/grout_color_window.h"
#include "app/new_project_wizard.h"
#include "app/overview_window.h"
#include "app/save_project_window.h"
#include "app/tile_pen_window.h"
#include "app/wizard_priority_page.h"
#include "app/wizard_render_page.h"
#include "app/wizard_size_page.h"
#include "core/cell_edit.h"
#include "core/project_files.h"
#include "window_support/program_world.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {

// The number of entries below `folder`, at any depth.
int entriesBelow(const QString& folder)
{
    int n = 0;
    for (const QFileInfo& e : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        n += 1 + (e.isDir() ? entriesBelow(e.filePath()) : 0);
    return n;
}

// The title as the window shows it: "[*]" is "*" while the project is modified.
QString shownTitle(const QWidget& w)
{
    QString title = w.windowTitle();
    return title.replace(QStringLiteral("[*]"), w.isWindowModified() ? QStringLiteral("*") : QString());
}

} // namespace

class TestUnsavedWork : public QObject {
    Q_OBJECT

    QTemporaryDir user_;      // installed once, shared by every program of the story
    QTemporaryDir scratch_;
    std::unique_ptr<ProgramWorld> world_;
    QString savedProject_;    // Mosaic.Prj of the first mosaic, saved in initTestCase
    int folders_ = 0;

    CoreState& core() { return world_->core(); }
    MainWindow& main() { return world_->main(); }
    AppContext& ctx() { return world_->ctx(); }
    const AppWindows& windows() { return world_->windows(); }
    ProjectDocument& document() { return ctx().document; }
    NewProjectWizard* wizard() { return windows().fnewprojectADV; }
    SaveProjectWindow* saveWindow() { return windows().fSaveProject; }

    // " Create Mosaic >>>" on a small grid; answers the question first when `answer` is given.
    void create(QMessageBox::StandardButton answer = QMessageBox::NoButton)
    {
        wizard()->sizePage()->sbhcc->setValue(16);
        wizard()->sizePage()->sbvcc->setValue(12);
        if (answer != QMessageBox::NoButton) world_->messages.answer(answer);
        wizard()->renderPage()->ButtonStartMosaic->click();
    }

    // One press of the pen on cell (3, 2), which then holds a tile it did not hold before.
    void editOneCell()
    {
        TilePenWindow* pen = windows().ftilepen;
        pen->FillTilePenList();
        const int held = core().mproject->Cells[2][3].TileID;
        pen->chooseTile(held == 7 ? 8 : 7);
        pen->PaintCellWithTile(QPoint(3, 2), pen->PenTileID);
        QVERIFY(document().isModified());
    }

    // A folder that does not exist yet, below the scratch folder.
    QString newFolder() { return scratch_.filePath(QStringLiteral("Saved%1").arg(++folders_)); }

    // The save window saves into `folder` (created on Yes). Shown by "Save" in the question it is
    // modal: nothing else can be done in the program until it closes.
    void saveInTheWindow(const QString& folder, bool askedFor = true)
    {
        QVERIFY(saveWindow()->isVisible());
        QCOMPARE(saveWindow()->isModal(), askedFor);
        saveWindow()->ed_projectfolder->setText(folder);
        saveWindow()->Button2->click();
        QVERIFY(!saveWindow()->isVisible());
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(kProjectFileName)));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(user_.isValid() && scratch_.isValid());
        world_ = std::make_unique<ProgramWorld>(QStringList{}, user_.path());
        QVERIFY(world_->start());
        QVERIFY(!document().isModified());
        QCOMPARE(shownTitle(main()), QStringLiteral("Corvane v19.11"));
        create();
        QVERIFY(document().isModified());
        wizard()->hide();

        // The first mosaic in a project folder, for the stories that open one.
        const QString folder = newFolder();
        QVERIFY(pressCommand(&main(), "btSave"));
        saveInTheWindow(folder, false);
        savedProject_ = QDir(folder).filePath(kProjectFileName);
        QVERIFY(!document().isModified());
    }

    void init()
    {
        world_->messages.clear();
        if (!main().isVisible()) main().show();
    }

    void theTitleMarksUnsavedWorkUntilUndoneToTheSavedPoint()
    {
        // Saved: the title names the folder, unmarked.
        world_->files.choose(savedProject_);
        QVERIFY(pressCommand(&main(), "OpenProject"));
        const QString saved = QFileInfo(QFileInfo(savedProject_).absolutePath()).fileName();
        QCOMPARE(shownTitle(main()), QStringLiteral("Corvane v19.11 - ") + saved);
        QVERIFY(main().windowTitle().startsWith(QStringLiteral("Corvane v19.11[*]")));

        // An edit marks it; undoing it is the saved state again; redoing marks it again.
        editOneCell();
        QCOMPARE(shownTitle(main()), QStringLiteral("Corvane v19.11* - ") + saved);
        QUndoStack& steps = document().undoStack();
        steps.undo();
        QVERIFY(!document().isModified());
        QVERIFY(!main().isWindowModified());
        steps.redo();
        QVERIFY(main().isWindowModified());

        // A new mosaic names no folder and stays modified even with its edits undone.
        create(QMessageBox::Discard);
        QCOMPARE(shownTitle(main()), QStringLiteral("Corvane v19.11*"));
        QCOMPARE(document().folder(), QString());
        editOneCell();
        steps.undo();
        QVERIFY(document().isModified());
        QVERIFY(pressCommand(&main(), "btShowProjectFolder"));
        QCOMPARE(world_->messages.lastText(),
                 MainWindow::kNoProjectFolderMessage.arg(QDir::toNativeSeparators(world_->userPath())));
    }

    void exitAsksAboutUnsavedWork_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        for (const char* how : {"Exit", "Ctrl+Q", "close button"}) {
            QTest::addRow("%s, Cancel", how) << how << int(QMessageBox::Cancel) << false;
            QTest::addRow("%s, Discard", how) << how << int(QMessageBox::Discard) << true;
        }
    }
    void exitAsksAboutUnsavedWork()
    {
        QFETCH(QString, how);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        editOneCell();
        const QList<int> cells = tileIds(*core().mproject);
        const int entries = entriesBelow(scratch_.path());
        QSignalSpy closed(&main(), &MainWindow::closed);

        world_->messages.answer(QMessageBox::StandardButton(answer));
        if (how == "Exit") {
            QVERIFY(pressCommand(&main(), "Exit"));
        } else if (how == "Ctrl+Q") {
            main().activateWindow();
            QApplication::setActiveWindow(&main());
            QVERIFY(QTest::qWaitForWindowActive(&main()));
            QTest::keyClick(&main(), Qt::Key_Q, Qt::ControlModifier);
        } else {
            QVERIFY(main().windowHandle()->close() == closes);
        }
        QCOMPARE(world_->messages.texts(), QStringList{ProjectDocument::kSaveChangesQuestion});
        QCOMPARE(world_->messages.shown[0].buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QCOMPARE(closed.count(), closes ? 1 : 0);
        QCOMPARE(main().isVisible(), !closes);
        // Nothing lost, nothing written.
        QCOMPARE(tileIds(*core().mproject), cells);
        QVERIFY(document().isModified());
        QCOMPARE(entriesBelow(scratch_.path()), entries);

        // Unmodified, the program closes without a question.
        main().show();
        world_->messages.clear();
        document().undoStack().setClean();
        QVERIFY(main().close());
        QVERIFY(world_->messages.shown.isEmpty());
    }

    void saveInTheQuestionSavesThenCloses()
    {
        editOneCell();
        QSignalSpy closed(&main(), &MainWindow::closed);
        world_->messages.answer(QMessageBox::Save);
        QVERIFY(!main().close());
        QCOMPARE(closed.count(), 0);
        const QString folder = newFolder();
        saveInTheWindow(folder);
        QVERIFY(!document().isModified());
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(!main().isVisible());
        QCOMPARE(document().folder(), QDir(folder).absolutePath());
        QVERIFY(!saveWindow()->isModal());
    }

    void replacingTheMosaicAsksAboutUnsavedWork_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        for (const char* command : {"Create Mosaic", "Open", "Quick Load"})
            for (auto [answer, name] : {std::pair{QMessageBox::Cancel, "Cancel"}, std::pair{QMessageBox::Discard, "Discard"},
                                        std::pair{QMessageBox::Save, "Save"}})
                QTest::addRow("%s, %s", command, name) << command << int(answer);
    }
    void replacingTheMosaicAsksAboutUnsavedWork()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        // What Quick Load reads: the mosaic as it was before the edit.
        wizard()->priorityPage()->bt_quickSave->click();
        editOneCell();
        const QList<int> edited = tileIds(*core().mproject);
        const int steps = document().undoStack().count();
        const int entries = entriesBelow(scratch_.path());
        const int dialogs = world_->files.asked.size();
        if (command == "Open" && answer != QMessageBox::Cancel) world_->files.choose(savedProject_);

        world_->messages.answer(QMessageBox::StandardButton(answer));
        if (command == "Create Mosaic") wizard()->renderPage()->ButtonStartMosaic->click();
        else if (command == "Open") QVERIFY(pressCommand(&main(), "btOpen"));
        else wizard()->priorityPage()->bt_quickLoad->click();
        QCOMPARE(world_->messages.texts().value(0), ProjectDocument::kSaveChangesQuestion);

        if (answer == QMessageBox::Cancel) {
            // Everything as it was; no dialog, no file.
            QCOMPARE(world_->messages.shown.size(), 1);
            QCOMPARE(tileIds(*core().mproject), edited);
            QVERIFY(document().isModified());
            QCOMPARE(document().undoStack().count(), steps);
            QCOMPARE(world_->files.asked.size(), dialogs);
            QCOMPARE(entriesBelow(scratch_.path()), entries);
            return;
        }
        QString folder;
        if (answer == QMessageBox::Save) {
            // The command waits for the save.
            QCOMPARE(world_->files.asked.size(), dialogs);
            QCOMPARE(document().undoStack().count(), steps);
            folder = newFolder();
            saveInTheWindow(folder);
            QCOMPARE(document().folder(), QDir(folder).absolutePath());
        }
        // The command ran: the edit's step belongs to a mosaic that is gone.
        QTRY_COMPARE(document().undoStack().count(), 0);
        if (command == "Create Mosaic") {
            QCOMPARE(world_->messages.lastText(), NewProjectWizard::kRenderedMessage);
            QVERIFY(document().isModified());
            QCOMPARE(document().folder(), QString());
        } else if (command == "Open") {
            QCOMPARE(world_->files.asked.size(), dialogs + 1);
            QCOMPARE(document().folder(), QFileInfo(savedProject_).absolutePath());
            QVERIFY(!document().isModified());
        } else {
            QVERIFY(!document().isModified());
            QCOMPARE(document().folder(), QString());
            QVERIFY(tileIds(*core().mproject) != edited);
        }
        // A save keeps the edited mosaic in its folder.
        if (!folder.isEmpty()) {
            auto written = std::make_unique<TMosaicProject>();   // too large for the stack
            TRenderOption options;
            LoadProject(QDir(folder).filePath(kProjectFileName), *written, options);
            QCOMPARE(tileIds(*written), edited);
        }
        wizard()->hide();
    }

    void aSaveThatFailsOrIsCancelledDoesNotGoOn_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("save fails, then Cancel") << true;
        QTest::newRow("Cancel in the save window") << false;
    }
    void aSaveThatFailsOrIsCancelledDoesNotGoOn()
    {
        QFETCH(bool, fails);
        editOneCell();
        const QList<int> edited = tileIds(*core().mproject);
        world_->messages.answer(QMessageBox::Save);
        wizard()->renderPage()->ButtonStartMosaic->click();
        QVERIFY(saveWindow()->isVisible());
        if (fails) {
            QFile file(scratch_.filePath("plain-file"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            saveWindow()->ed_projectfolder->setText(scratch_.filePath("plain-file/Harbour"));
            saveWindow()->Button2->click();
            QCOMPARE(world_->messages.shown.last().kind, MessageKind::Error);
            QVERIFY(saveWindow()->isVisible());
        }
        saveWindow()->Button3->click();
        QVERIFY(!saveWindow()->isVisible());
        QTest::qWait(20);
        QVERIFY(!world_->messages.texts().contains(NewProjectWizard::kRenderedMessage));
        QCOMPARE(tileIds(*core().mproject), edited);
        QVERIFY(document().isModified());
        QVERIFY(!document().waitingForSave());
    }

    void theGroutColourIsUndoneLikeACellEdit()
    {
        GroutColorWindow* grout = windows().fChangeGrout;
        TRenderOption& options = core().RenderOption;
        options.MainImageBackground = true;
        main().SetMainViewMode(kDrawTilePhotos);
        const QImage before = main().Image1->bitmap().copy();
        const TAlphaColor colourBefore = options.GroutColor;
        const int steps = document().undoStack().count();

        QVERIFY(pressCommand(&main(), "btGroutColor"));
        grout->colorpicker1->setCurrentIndex(grout->colorpicker1->findText("red"));
        grout->ButtonApply->click();
        QCOMPARE(options.GroutColor, 0xFFFF0000u);
        QVERIFY(!options.MainImageBackground);
        QCOMPARE(document().undoStack().count(), steps + 1);
        QVERIFY(document().isModified());
        const QImage red = main().Image1->bitmap().copy();
        QVERIFY(red != before);

        CellEditing* editing = main().findChild<CellEditing*>(QStringLiteral("CellEditing"));
        QCOMPARE(editing->EditUndo->text(), QStringLiteral("Undo Grout Color red"));
        editing->EditUndo->trigger();
        QCOMPARE(options.GroutColor, colourBefore);
        QVERIFY(options.MainImageBackground);
        QVERIFY(main().Image1->bitmap() == before);
        editing->EditRedo->trigger();
        QCOMPARE(options.GroutColor, 0xFFFF0000u);
        QVERIFY(main().Image1->bitmap() == red);
        grout->hide();
    }

    void theMonitorFollowsTheMosaicAndShowsAgain()
    {
        OverviewWindow* monitor = windows().foverview;
        monitor->hide();
        // From the View page and from the View menu.
        for (const char* command : {"btMonitor", "ViewMonitor"}) {
            editOneCell();
            QVERIFY(pressCommand(&main(), command));
            QVERIFY(monitor->isVisible());
            QImage copy = core().overviewBmp;
            monitor->CopyMainViewToOverview();
            QVERIFY2(core().overviewBmp == copy, command);
            monitor->ButtonClose->click();
        }

        // While shown, it follows a creation at once and an edit shortly after.
        QVERIFY(pressCommand(&main(), "btMonitor"));
        const QImage old = core().overviewBmp.copy();
        create(QMessageBox::Discard);
        const QImage made = core().overviewBmp.copy();
        QVERIFY(made != old);
        monitor->CopyMainViewToOverview();
        QVERIFY(core().overviewBmp == made);
        editOneCell();
        QTRY_VERIFY(core().overviewBmp != made);
        const QImage edited = core().overviewBmp.copy();
        monitor->CopyMainViewToOverview();
        QVERIFY(core().overviewBmp == edited);
        monitor->hide();
        wizard()->hide();
    }

    void openingsTheDesktopCannotDoSayWhatToOpen()
    {
        world_->desktopOpens = false;
        QVERIFY(pressCommand(&main(), "WebsiteHome"));
        QCOMPARE(world_->openedInShell.last(), kWebsiteAddress);
        QCOMPARE(world_->messages.texts(),
                 QStringList{kOpenByHandMessage.arg(QDir::toNativeSeparators(TMisc::Target(kWebsiteAddress)))});
        QVERIFY(QFileInfo(TMisc::Target(kWebsiteAddress)).isAbsolute());

        // A saved project's folder, named in full.
        if (document().isModified()) world_->messages.answer(QMessageBox::Discard);
        world_->files.choose(savedProject_);
        QVERIFY(pressCommand(&main(), "OpenProject"));
        world_->messages.clear();
        QVERIFY(pressCommand(&main(), "btShowProjectFolder"));
        const QString folder = QFileInfo(savedProject_).absolutePath();
        QCOMPARE(world_->openedInShell.last(), folder);
        QCOMPARE(world_->messages.texts(), QStringList{kOpenByHandMessage.arg(QDir::toNativeSeparators(folder))});
        world_->desktopOpens = true;
    }
};

QTEST_MAIN(TestUnsavedWork)
#include "test_window_unsaved_work.moc"
