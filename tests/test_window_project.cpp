// Opening, showing and saving projects in the program: a project made by corvane-cli opens from
// the menu and from the command line, shows in every view mode and in the "Monitor", saves into
// new, non-empty and its own folders, and damaged folders are refused without touching what is shown.
#include "window_support/program_world.h"

#include "app/match_quality_window.h"
#include "app/overview_window.h"
#include "app/save_project_window.h"
#include "core/project_files.h"
#include "core/render_context.h"
#include "core/render_view.h"

#include <QCryptographicHash>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

// Converts to ARGB32 first so that the same pixels give the same MD5 whatever their stored format.
// Equal digests are used as "the same picture".
QByteArray pixelsDigest(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    return QCryptographicHash::hash(QByteArrayView(argb.constBits(), argb.sizeInBytes()), QCryptographicHash::Md5);
}

// Largest channel difference of the two pictures shrunk to 48 x 48 (smoothly, so that the fine
// detail of the tile photos averages out): tells the same mosaic from another.
int shrunkDifference(const QImage& a, const QImage& b)
{
    // Both pictures are scaled to 48 x 48 ignoring the aspect ratio, so pictures of different
    // sizes, such as the 2048-pixel overview and the main picture, can still be compared.
    const QImage sa = a.scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage sb = b.scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const QRgb p = sa.pixel(x, y), q = sb.pixel(x, y);
            worst = std::max({worst, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// Largest channel difference at a grid of 16 x 16 sample points; the pictures must be equally sized.
int sampledDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
            // Samples the centres of a 16 x 16 grid, so for a width of 960, x runs 30, 90, …, 930.
            // Positions come from a's size, so b must be at least as large.
            const int x = (2 * i + 1) * a.width() / 32, y = (2 * j + 1) * a.height() / 32;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// Copies a folder tree recursively and returns false at the first entry that fails; QFile::copy
// also fails when the target already exists.
bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& e : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(e.fileName());
        if (e.isDir() ? !copyFolder(e.filePath(), target) : !QFile::copy(e.filePath(), target)) return false;
    }
    return true;
}

} // namespace

// Each test opens its own program on the shared user folder. Most of them open the project the
// command-line tool wrote in initTestCase.
class TestProjectWindows : public QObject {
    Q_OBJECT
    QTemporaryDir user_;      // installed once, shared by every program of the story
    QTemporaryDir scratch_;
    QString cliProject_;      // Mosaic.Prj written by corvane-cli
    QImage cliPicture_;       // the photo mosaic corvane-cli drew for it

    // kProjectFileName is the name the program looks for inside a project folder.
    QString projectFile(const QString& folder) const { return QDir(folder).filePath(kProjectFileName); }

    // A started program that has opened the corvane-cli project.
    std::unique_ptr<ProgramWorld> openedWorld()
    {
        // Unlike the output tests, this neither requires a rendered project nor clears the
        // messages. Tests check messages.shown and Rendered themselves when they need to.
        auto world = std::make_unique<ProgramWorld>(QStringList{cliProject_}, user_.path());
        if (!world->start()) return nullptr;
        return world;
    }

private slots:
    void initTestCase()
    {
        const QString folder = scratch_.filePath("CliProject");
        QByteArray errors;
        // A 24 x 18 mosaic with seed 7. The tool also writes its rendered PNG, which serves as the
        // reference for what the program should show.
        const int exitCode = runCli(CORVANE_CLI, user_.path(),
                                    {"mosaic", "--cols", "24", "--rows", "18", "--seed", "7", "--project", folder,
                                     "--out", scratch_.filePath("cli.png")},
                                    &errors);
        QVERIFY2(exitCode == 0, errors.constData());
        cliProject_ = projectFile(folder);
        cliPicture_ = QImage(scratch_.filePath("cli.png"));
        QVERIFY(!cliPicture_.isNull());
    }

    void opensFromTheMenuShowingTheMosaicAndTheMonitor()
    {
        ProgramWorld world({}, user_.path());
        QVERIFY(world.start());
        QVERIFY(!world.core().mproject->Rendered);
        world.files.choose(cliProject_);
        // The file answer is queued before the command so the open dialog returns the project.
        QVERIFY(pressCommand(&world.main(), "OpenProject"));
        QVERIFY2(world.messages.shown.isEmpty(), qPrintable(world.messages.texts().join('\n')));
        // The open dialog starts in the projects folder, the path as it is.
        QCOMPARE(world.files.asked.last().start, world.core().paths.UserProjectPath);

        QVERIFY(world.core().mproject->Rendered);
        QVERIFY(world.main().windowTitle().endsWith(" - CliProject"));
        const QImage shown = world.main().Image1->bitmap();
        QCOMPARE(shown.size(), cliPicture_.size());
        // At 256 sample points no channel may differ by more than 24, which tolerates small
        // rendering differences but not another mosaic.
        QVERIFY2(sampledDifference(shown, cliPicture_) <= 24, "the main picture is not the project's mosaic");

        OverviewWindow* monitor = world.windows().foverview;
        QVERIFY(monitor->isVisible());
        QCOMPARE(monitor->LB_Progress->text(), QStringLiteral("Draw Done"));
        const QImage overview = world.core().overviewBmp;
        // Opening also shows the monitor with its overview scaled so that the longer side is 2048
        // pixels.
        QCOMPARE(qMax(overview.width(), overview.height()), 2048);
        QVERIFY(shrunkDifference(overview, shown) <= 16);
    }

    void matchQualityReportsTheMosaicAndShowsItsHeatMap()
    {
        auto world = openedWorld();
        QVERIFY(world);
        QVERIFY(pressCommand(&world->main(), "btMatchQuality"));
        auto* window = child<MatchQualityWindow>(&world->main(), "fMatchQuality");
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Match Quality"));
        QVERIFY2(window->Memo_quality->toPlainText().startsWith("Mean colour difference per cell (CIEDE2000): "),
                 qPrintable(window->Memo_quality->toPlainText()));
        QVERIFY(window->Memo_quality->toPlainText().contains("Worst cells"));

        // The heat map must change the main picture, draw in the match-error mode and keep the
        // picture's size.
        const QByteArray before = pixelsDigest(world->main().Image1->bitmap());
        QVERIFY(pressCommand(window, "ButtonHeatMap"));
        QVERIFY2(world->messages.shown.isEmpty(), qPrintable(world->messages.texts().join('\n')));
        const QImage heat = world->main().Image1->bitmap();
        QCOMPARE(viewDrawMode(heat), int(kDrawMatchError));
        QVERIFY(pixelsDigest(heat) != before);
        QCOMPARE(heat.size(), cliPicture_.size());
    }

    void everyViewModeRedrawsTheMosaic()
    {
        auto world = openedWorld();
        QVERIFY(world);
        QSet<QByteArray> pictures{pixelsDigest(world->main().Image1->bitmap())};
        // The ID text height set here becomes the work plan font size, checked as 24 below.
        world->main().Edit_IDheight->setText("24");
        for (const char* button : {"btTileColor", "btTileIdColor", "btTileIdOutline", "btSourceColor"}) {
            QVERIFY(pressCommand(&world->main(), button));
            QVERIFY2(world->messages.shown.isEmpty(), qPrintable(world->messages.texts().join('\n')));
            pictures.insert(pixelsDigest(world->main().Image1->bitmap()));
            QCOMPARE(world->main().Image1->bitmap().size(), cliPicture_.size());
        }
        // The opening picture plus four view modes must give five different digests, so each mode
        // draws something else.
        QCOMPARE(pictures.size(), 5);
        QCOMPARE(world->core().WorkplanCfg.FontSize, 24.0f);
        // btTilePic goes back to the photo view, which must again match the tool's picture.
        QVERIFY(pressCommand(&world->main(), "btTilePic"));
        QVERIFY(sampledDifference(world->main().Image1->bitmap(), cliPicture_) <= 24);
    }

    void opensFromTheCommandLineByFileOrFolder_data()
    {
        // The same test runs with the Mosaic.Prj path and with its folder as the argument.
        QTest::addColumn<bool>("byFolder");
        QTest::newRow("Mosaic.Prj") << false;
        QTest::newRow("project folder") << true;
    }
    void opensFromTheCommandLineByFileOrFolder()
    {
        QFETCH(bool, byFolder);
        ProgramWorld world({byFolder ? QFileInfo(cliProject_).absolutePath() : cliProject_}, user_.path());
        QByteArray defaultPicture;
        // The connection is made before start so that a default picture chosen during start-up
        // would be caught. With a project on the command line, none must be.
        QObject::connect(world.program.get(), &Program::defaultPictureChosen,
                         [&](const QByteArray& png) { defaultPicture = png; });
        QVERIFY(world.start());
        QVERIFY(world.messages.shown.isEmpty());
        QVERIFY(world.core().mproject->Rendered);
        QVERIFY(world.windows().foverview->isVisible());
        QVERIFY(sampledDifference(world.main().Image1->bitmap(), cliPicture_) <= 24);
        QVERIFY(defaultPicture.isEmpty());   // no default picture when a project opened
    }

    void monitorRepaintsAtUpTo4096Pixels()
    {
        auto world = openedWorld();
        QVERIFY(world);
        OverviewWindow* monitor = world->windows().foverview;
        // Repaint redraws at 4096 pixels on the longer side, keeping the project's width-to-height
        // ratio within 0.01. It leaves "Draw Done" and resets the progress bar to 0.
        monitor->ButtonRepaint->click();
        QVERIFY(world->messages.shown.isEmpty());
        const QImage bmp = world->core().overviewBmp;
        const TprojectCFG& cfg = world->core().mproject->cfg;
        QCOMPARE(qMax(bmp.width(), bmp.height()), 4096);
        QVERIFY(qAbs(bmp.width() / double(bmp.height()) - cfg.WidthPx / cfg.HeightPx) < 0.01);
        QCOMPARE(monitor->LB_Progress->text(), QStringLiteral("Draw Done"));
        QCOMPARE(monitor->Overview_pbar1->value(), 0);

        world->files.choose(scratch_.filePath("monitor.png"));
        // The saved picture has the size of the repainted overview, and Close hides the monitor.
        monitor->ButtonSavePicture->click();
        QCOMPARE(QImage(scratch_.filePath("monitor.png")).size(), bmp.size());
        monitor->ButtonClose->click();
        QVERIFY(!monitor->isVisible());
    }

    void savePicWritesWhatTheMainWindowShows()
    {
        auto world = openedWorld();
        QVERIFY(world);
        const QString file = scratch_.filePath("main.png");
        world->files.choose(file);
        QVERIFY(pressCommand(&world->main(), "btSavePic"));
        QVERIFY(world->messages.shown.isEmpty());
        // PNG is lossless, so the file must have exactly the main window's pixels.
        QCOMPARE(pixelsDigest(QImage(file)), pixelsDigest(world->main().Image1->bitmap()));
    }

    void savesIntoNewNonEmptyAndItsOwnFolderAndOpensAgain()
    {
        auto world = openedWorld();
        QVERIFY(world);
        SaveProjectWindow* save = world->windows().fSaveProject;
        // A fixed clock makes the suggested folder known: the project name followed by the
        // unpadded date and time fields, joined by hyphens.
        save->now = [] { return QDateTime(QDate(2020, 3, 7), QTime(9, 5, 41)); };
        QVERIFY(pressCommand(&world->main(), "btSave"));
        QVERIFY(save->isVisible());
        QCOMPARE(save->ed_projectname->text(), QStringLiteral("Tile Mosaic"));
        QCOMPARE(QDir::fromNativeSeparators(save->ed_projectfolder->text()),
                 world->core().paths.UserProjectPath + "/Tile Mosaic2020-3-7-9-5-41");

        // A new folder: asked to create it.
        const QString folder = scratch_.filePath("saved/Harbour");
        save->ed_projectfolder->setText(folder);
        save->Button2->click();
        // A folder that does not exist yet brings only the create question. A finished save hides
        // the window.
        QCOMPARE(world->messages.texts(), QStringList{SaveProjectWindow::kCreateQuestion});
        QVERIFY(!save->isVisible());
        for (const char* entry : {"ready", "imagelib.dat", "mainimage.jpg", "Mosaic.Prj", "MosaicPicture.jpg"})
            QVERIFY2(QFileInfo::exists(QDir(folder).filePath(entry)), qPrintable(entry));
        const int photos = world->core().mtilelib->Count;
        // "ready" holds one file per library photo, and the title takes the new folder's name.
        QCOMPARE(QDir(folder + "/ready").entryList(QDir::Files).size(), photos);
        QVERIFY(world->main().windowTitle().endsWith(" - Harbour"));

        // The same folder again: it is not empty now; Yes writes everything again and loses nothing.
        world->messages.clear();
        // Saving into the same folder now brings the not-empty question. Afterwards the photos are
        // still all there and none is empty.
        save->ed_projectfolder->setText(folder);
        save->Button2->click();
        QCOMPARE(world->messages.texts(), QStringList{SaveProjectWindow::kNotEmptyQuestion});
        QCOMPARE(QDir(folder + "/ready").entryList(QDir::Files).size(), photos);
        for (const QFileInfo& photo : QDir(folder + "/ready").entryInfoList(QDir::Files)) QVERIFY(photo.size() > 0);

        // Opening the saved folder gives the same cells and picture.
        const QList<int> cells = tileIds(*world->core().mproject);
        const QImage picture = world->main().Image1->bitmap();
        // A second program opened on the saved folder must show the same tile IDs and a matching
        // picture.
        ProgramWorld reopened({projectFile(folder)}, user_.path());
        QVERIFY(reopened.start());
        QVERIFY(reopened.messages.shown.isEmpty());
        QCOMPARE(tileIds(*reopened.core().mproject), cells);
        QVERIFY(sampledDifference(reopened.main().Image1->bitmap(), picture) <= 24);
    }

    void aNonEmptyFolderIsWrittenOnlyAfterYes()
    {
        auto world = openedWorld();
        QVERIFY(world);
        SaveProjectWindow* save = world->windows().fSaveProject;
        const QString folder = scratch_.filePath("busy");
        QDir().mkpath(folder);
        // A file that is not part of a project makes the folder non-empty.
        QFile other(folder + "/keep.txt");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("mine");
        other.close();

        save->showForProject("Tile Mosaic");
        save->ed_projectfolder->setText(folder);
        world->messages.answer(QMessageBox::No);
        // No closes the window without writing. Yes writes the project and leaves keep.txt. The
        // question is asked once for each attempt.
        save->Button2->click();
        QVERIFY(!save->isVisible());
        QVERIFY(!QFileInfo::exists(folder + "/Mosaic.Prj"));

        save->showForProject("Tile Mosaic");
        save->ed_projectfolder->setText(folder);
        world->messages.answer(QMessageBox::Yes);
        save->Button2->click();
        QVERIFY(QFileInfo::exists(folder + "/Mosaic.Prj"));
        QVERIFY(QFileInfo::exists(folder + "/keep.txt"));
        QCOMPARE(world->messages.texts(), QStringList({SaveProjectWindow::kNotEmptyQuestion,
                                                        SaveProjectWindow::kNotEmptyQuestion}));
    }

    void theSaveWindowStaysOpenForWhatItCannotDo()
    {
        ProgramWorld world({}, user_.path());
        SaveProjectWindow* save = world.windows().fSaveProject;
        // The program is not started here; the save window checks its fields before writing
        // anything.
        save->showForProject("");
        save->Button2->click();
        QCOMPARE(world.messages.lastText(), SaveProjectWindow::kNoNameMessage);
        QVERIFY(save->isVisible());

        save->ed_projectname->setText("Harbour");
        save->ed_projectfolder->clear();
        save->Button2->click();
        QCOMPARE(world.messages.lastText(), SaveProjectWindow::kNoFolderMessage);
        QVERIFY(save->isVisible());

        // A folder below a file cannot be created: the message names it and the window stays.
        QFile file(scratch_.filePath("plain-file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString impossible = scratch_.filePath("plain-file/Harbour");
        save->ed_projectfolder->setText(impossible);
        // Four messages in all: the two field messages, the create question and then the error.
        // The error starts with the path that could not be created.
        save->Button2->click();
        QCOMPARE(world.messages.shown.size(), 4);   // the question, then the error
        QCOMPARE(world.messages.shown[2].text, SaveProjectWindow::kCreateQuestion);
        QCOMPARE(world.messages.shown[3].kind, MessageKind::Error);
        QVERIFY(world.messages.lastText().startsWith(impossible));
        QVERIFY(save->isVisible());

        // Typing a name replaces a chosen folder by a new suggestion.
        world.files.choose(scratch_.path());
        // The folder answer is queued before the folder button so it fills the folder field.
        save->btSelectfolder->click();
        QCOMPARE(QDir::fromNativeSeparators(save->ed_projectfolder->text()), scratch_.path());
        // Typing after "Harbour" gives "HarbourX" and replaces the chosen folder with a new
        // suggestion under the projects folder.
        QTest::keyClicks(save->ed_projectname, "X");
        QCOMPARE(save->ed_projectname->text(), QStringLiteral("HarbourX"));
        QVERIFY2(QDir::fromNativeSeparators(save->ed_projectfolder->text())
                     .startsWith(world.core().paths.UserProjectPath + "/HarbourX"),
                 qPrintable(save->ed_projectfolder->text()));
    }

    void damagedProjectsAreRefusedLeavingTheShownMosaic_data()
    {
        // Each row names how the copy is damaged and the file the error message must mention.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("namedFile");
        QTest::newRow("truncated Mosaic.Prj") << "truncate" << "Mosaic.Prj";
        QTest::newRow("no imagelib.dat") << "nolib" << "imagelib.dat";
        QTest::newRow("no mainimage.jpg") << "nopicture" << "mainimage.jpg";
    }
    void damagedProjectsAreRefusedLeavingTheShownMosaic()
    {
        QFETCH(QString, damage);
        QFETCH(QString, namedFile);
        QTemporaryDir copy;
        const QString folder = copy.filePath("Damaged");
        // The damage is done to a copy, so the other tests keep a whole project.
        QVERIFY(copyFolder(QFileInfo(cliProject_).absolutePath(), folder));
        if (damage == "truncate") {
            QFile prj(projectFile(folder));
            // Cutting Mosaic.Prj to half its size leaves a truncated file.
            QVERIFY(prj.resize(prj.size() / 2));
        } else {
            QVERIFY(QFile::remove(QDir(folder).filePath(namedFile)));
        }

        auto world = openedWorld();
        QVERIFY(world);
        // The main picture, the cells, the title and the library root are recorded before the
        // failed open. All of them must come out unchanged.
        const QByteArray shown = pixelsDigest(world->main().Image1->bitmap());
        const QList<int> cells = tileIds(*world->core().mproject);
        const QString title = world->main().windowTitle();
        const QString libRoot = world->core().mtilelib->cfg.Rootpath.str();

        world->files.choose(projectFile(folder));
        QVERIFY(pressCommand(&world->main(), "btOpen"));
        // Exactly one message: an error that names the damaged or missing file.
        QCOMPARE(world->messages.shown.size(), 1);
        QCOMPARE(world->messages.shown[0].kind, MessageKind::Error);
        QVERIFY2(world->messages.lastText().contains(namedFile), qPrintable(world->messages.lastText()));
        QCOMPARE(pixelsDigest(world->main().Image1->bitmap()), shown);
        QCOMPARE(tileIds(*world->core().mproject), cells);
        QCOMPARE(world->main().windowTitle(), title);
        QCOMPARE(QString(world->core().mtilelib->cfg.Rootpath.str()), libRoot);
        QVERIFY(world->core().mproject->Rendered);
        // The commands are free again after the refused opening.
        QVERIFY(world->main().findChild<QWidget*>("btOpen")->isEnabled());
    }

    void showProjectFolderOpensTheUserFolderUntilAProjectHasOne()
    {
        ProgramWorld world({}, user_.path());
        // With no project open, the user folder is opened and also named in a message, with native
        // separators.
        QVERIFY(pressCommand(&world.main(), "btShowProjectFolder"));
        QCOMPARE(world.openedInShell, QStringList{world.core().paths.UserPath});
        // Said, so that it is clear also when the desktop cannot open it.
        QCOMPARE(world.messages.texts(), QStringList{MainWindow::kNoProjectFolderMessage.arg(
                                             QDir::toNativeSeparators(world.core().paths.UserPath))});
        world.files.choose(cliProject_);
        QVERIFY(pressCommand(&world.main(), "OpenProject"));
        world.openedInShell.clear();
        // After a project is opened, the command opens one existing folder instead.
        QVERIFY(pressCommand(&world.main(), "btShowProjectFolder"));
        QCOMPARE(world.openedInShell.size(), 1);
        QVERIFY(QFileInfo(world.openedInShell[0]).isDir());
    }
};

QTEST_MAIN(TestProjectWindows)
#include "test_window_project.moc"
