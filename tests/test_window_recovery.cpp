// Unsaved work outlives a crash: a copy of it is kept in "Recovery" in the user's folder a little
// after each change, the next start offers to open it (as unsaved work with no folder), and a
// save, a declined offer or a proper end removes it. A second program on the same user folder
// keeps no copy of its own.
#include "app/new_project_wizard.h"
#include "app/recovery_copy.h"
#include "app/tile_pen_window.h"
#include "app/wizard_render_page.h"
#include "app/wizard_size_page.h"
#include "core/project_files.h"
#include "core/project_folder.h"
#include "tilelib/tile_library.h"
#include "window_support/program_world.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class TestRecovery : public QObject {
    Q_OBJECT

    QTemporaryDir user_;  // one user folder for every program of the story

    std::unique_ptr<ProgramWorld> startProgram()
    {
        auto world = std::make_unique<ProgramWorld>(QStringList{}, user_.path());
        if (!world->start()) return nullptr;
        return world;
    }

    // A new mosaic of a small grid with one cell painted by hand.
    static void makeWork(ProgramWorld& world)
    {
        NewProjectWizard* wizard = world.windows().fnewprojectADV;
        wizard->sizePage()->sbhcc->setValue(12);
        wizard->sizePage()->sbvcc->setValue(9);
        wizard->renderPage()->ButtonStartMosaic->click();
        wizard->hide();
        TilePenWindow* pen = world.windows().ftilepen;
        pen->FillTilePenList();
        const int held = world.core().mproject->Cells[2][3].TileID;
        pen->chooseTile(held == 7 ? 8 : 7);
        pen->PaintCellWithTile(QPoint(3, 2), pen->PenTileID);
    }

    QString copyFolder() const { return QDir(user_.path()).filePath(RecoveryCopy::kFolderName); }
    QString copyProject() const { return QDir(copyFolder()).filePath(kProjectFileName); }

private slots:
    void initTestCase() { QVERIFY(user_.isValid()); }

    void aCopyOfUnsavedWorkIsOfferedAfterACrash()
    {
        QList<int> made;
        {
            auto world = startProgram();
            QVERIFY(world);
            RecoveryCopy& recovery = world->program->recovery();
            QVERIFY(recovery.active());
            QVERIFY(!recovery.keepNow());  // nothing unsaved yet
            makeWork(*world);
            made = tileIds(*world->core().mproject);
            QVERIFY(recovery.scheduled());
            const QString libraryRoot = world->core().mtilelib->rootPath();
            QVERIFY(recovery.keepNow());
            QVERIFY(recovery.keepNow());  // again after a pause: the photos copied the first time stay
            QVERIFY(QFileInfo(copyProject()).isFile());
            // The mosaic in memory still lives where it did.
            QCOMPARE(world->core().mtilelib->rootPath(), libraryRoot);
            QVERIFY(world->ctx().document.folder().isEmpty());

            // A second program on the same user folder keeps no copy.
            ProgramWorld second(QStringList{}, user_.path());
            QVERIFY(second.start());
            QVERIFY(!second.program->recovery().active());
            QVERIFY(second.messages.texts().isEmpty());
        }  // ends without closing, as a crash would

        // The next start offers the copy; Yes opens it as unsaved work with no folder.
        auto world = std::make_unique<ProgramWorld>(QStringList{}, user_.path());
        world->messages.answer(QMessageBox::Yes);
        QVERIFY(world->start());
        QCOMPARE(world->messages.texts(), QStringList{RecoveryCopy::kRestoreQuestion});
        QCOMPARE(tileIds(*world->core().mproject), made);
        QVERIFY(world->ctx().document.isModified());
        QVERIFY(world->ctx().document.folder().isEmpty());
        QVERIFY(world->core().mproject->Rendered);
        // The opened copy is kept again as the work goes on.
        QVERIFY(world->program->recovery().keepNow());
        QVERIFY(QFileInfo(copyProject()).isFile());
        world.reset();  // a second crash

        // No: the copy goes.
        world = std::make_unique<ProgramWorld>(QStringList{}, user_.path());
        world->messages.answer(QMessageBox::No);
        QVERIFY(world->start());
        QCOMPARE(world->messages.texts(), QStringList{RecoveryCopy::kRestoreQuestion});
        QVERIFY(!QFileInfo::exists(copyFolder()));
        QVERIFY(!world->ctx().document.isModified());
    }

    void savedOrDiscardedWorkLeavesNoCopy()
    {
        QTemporaryDir saved;
        auto world = startProgram();
        QVERIFY(world);
        RecoveryCopy& recovery = world->program->recovery();
        makeWork(*world);
        QVERIFY(recovery.keepNow());
        // Saved elsewhere: the copy goes.
        SaveProjectTo(world->core(), saved.filePath(QStringLiteral("p")), world->ctx().mainPicture->bitmap());
        world->ctx().document.projectSaved(saved.filePath(QStringLiteral("p")));
        QVERIFY(!QFileInfo::exists(copyFolder()));

        // Edited again and kept; a proper end, discarding the edit, removes the copy.
        TilePenWindow* pen = world->windows().ftilepen;
        pen->PaintCellWithTile(QPoint(1, 1), pen->PenTileID == 7 ? 8 : 7);
        QVERIFY(world->ctx().document.isModified());
        QVERIFY(recovery.keepNow());
        QVERIFY(QFileInfo(copyProject()).isFile());
        world->messages.answer(QMessageBox::Discard);
        QVERIFY(world->main().close());
        QVERIFY(!QFileInfo::exists(copyFolder()));
    }
};

QTEST_MAIN(TestRecovery)
#include "test_window_recovery.moc"
