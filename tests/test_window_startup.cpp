// Start-up: the first-run content unpacked through the "Package Extract" window, the start screen,
// the windows in their order, and the first argument of the command line.
#include "window_support/program_world.h"

#include "app/about_window.h"
#include "app/overview_window.h"
#include "app/save_project_window.h"
#include "app/start_screen_window.h"
#include "content/archive_extract.h"
#include "content/package_extract_window.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

// What the extraction window shows for an archive: "i/N   name" per entry, then "-/-".
QStringList expectedReport(const QString& archive)
{
    const QStringList entries = ArchiveEntries(archive);
    QStringList out;
    for (int i = 0; i < entries.size(); ++i)
        out << QStringLiteral("%1/%2   %3").arg(i + 1).arg(entries.size()).arg(QFileInfo(entries[i]).fileName());
    out << QStringLiteral("-/-");
    return out;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
    QTemporaryDir user_;   // one user folder for the whole story: first start, then the second

private slots:
    void firstStartInstallsTheContentAndReportsEveryEntry()
    {
        ProgramWorld world({}, user_.path());
        QStringList shown;
        connect(world.windows().funzipper, &ExtractWindow::progressShown, this, [&](const QString& t) { shown << t; });
        QVERIFY(world.start());
        QVERIFY2(world.messages.shown.isEmpty(), qPrintable(world.messages.texts().join('\n')));
        QVERIFY(world.program->firstRun.patternsUnpacked);
        QVERIFY(world.program->firstRun.libraryUnpacked);

        const CorePaths& p = world.core().paths;
        for (const QString& folder : {p.UserTilelibPath, p.UserPatternPath, p.UserProjectPath, p.UserDLCPath})
            QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
        QCOMPARE(QDir(p.UserPatternPath).entryList({"*.pat"}, QDir::Files).size(), 5);
        QCOMPARE(QDir(p.UserPatternPath).entryList({"*.pat.jpg"}, QDir::Files).size(), 5);
        const QDir lib(p.UserTilelibPath + "/VuviZez2019");
        for (const char* entry : {"imagelib.dat", "preview.jpg", "source", "ready"})
            QVERIFY2(QFileInfo::exists(lib.filePath(entry)), qPrintable(entry));
        QVERIFY(QFileInfo::exists(p.UserTilelibPath + "/VuviZez2019.zip"));

        // Every entry of both archives was shown, in order, each archive ending with "-/-".
        const QStringList expected = expectedReport(p.UserPath + "/Patterns.zip")
                                   + expectedReport(p.UserTilelibPath + "/VuviZez2019.zip");
        QCOMPARE(shown, expected);
        QVERIFY(!world.windows().funzipper->isVisible());
        QCOMPARE(world.windows().funzipper->lb_progress->text(), QStringLiteral("-/-"));

        // The start screen is in front and stays there.
        StartScreenWindow* start = world.windows().fstartscreen;
        QVERIFY(start->isVisible());
        QVERIFY(start->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(start->ImageTitle->pixmap().size(), QSize(640, 480));
        QVERIFY(!start->ButtonFreeDLC->isVisibleTo(start));
        start->ButtonStartMosaic->click();
        QVERIFY(!start->isVisible());
    }

    void secondStartUnpacksNothing()
    {
        const QString patterns = user_.path() + "/Patterns.zip";
        const QDateTime patternsWritten = QFileInfo(patterns).lastModified();
        ProgramWorld world({}, user_.path());
        QStringList shown;
        connect(world.windows().funzipper, &ExtractWindow::progressShown, this, [&](const QString& t) { shown << t; });
        QVERIFY(world.start());
        QVERIFY(world.messages.shown.isEmpty());
        QVERIFY(!world.program->firstRun.patternsUnpacked);
        QVERIFY(!world.program->firstRun.libraryUnpacked);
        QVERIFY(shown.isEmpty());
        QCOMPARE(QFileInfo(patterns).lastModified(), patternsWritten);
        QVERIFY(world.windows().fstartscreen->isVisible());
    }

    void windowsAreCreatedOnceAsChildrenOfTheMainWindow()
    {
        ProgramWorld world({}, user_.path());
        const AppWindows& w = world.windows();
        QCOMPARE(w.Form1, &world.main());
        const QList<QWidget*> shellWindows = {w.foverview, w.fSaveProject, w.fabout, w.fstartscreen, w.funzipper};
        for (QWidget* window : shellWindows) {
            QVERIFY(window);
            QCOMPARE(window->parentWidget(), &world.main());
            QVERIFY(window->isWindow());
            QVERIFY(!window->isVisible());
        }
        // Unsaved work would be marked after the caption.
        QCOMPARE(world.main().windowTitle(), QStringLiteral("Corvane v19.11[*]"));
        QVERIFY(!world.main().isWindowModified());
        // The about box carries the credits of the embedded pictures.
        auto* credits = w.fabout->findChild<QPlainTextEdit*>("MemoCredits");
        QVERIFY(credits);
        for (const char* picture : {"pngimage_1.png", "pngimage_2.png", "pngimage_3.png"})
            QVERIFY(credits->toPlainText().contains(picture));
    }

    void firstArgumentsThatAreNoProject_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("refused");
        QTest::newRow("missing file") << "missing/Mosaic.Prj" << false;
        QTest::newRow("a text file") << "notes.txt" << true;
    }
    void firstArgumentsThatAreNoProject()
    {
        QFETCH(QString, argument);
        QFETCH(bool, refused);
        QTemporaryDir scratch;
        QFile notes(scratch.filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a mosaic\n");
        notes.close();

        ProgramWorld world({scratch.filePath(argument)}, user_.path());
        QByteArray defaultPicture;
        QObject::connect(world.program.get(), &Program::defaultPictureChosen,
                         [&](const QByteArray& png) { defaultPicture = png; });
        QVERIFY(world.start());
        QVERIFY(!world.core().mproject->Rendered);
        if (refused) {
            // An existing file that is no project is refused by the opening's checks, naming it.
            QCOMPARE(world.messages.shown.size(), 1);
            QVERIFY(world.messages.lastText().contains("notes.txt") || world.messages.lastText().contains("imagelib.dat"));
            QVERIFY(defaultPicture.isEmpty());
        } else {
            // A missing file is no argument at all: the wizard gets one of the embedded pictures.
            QVERIFY(world.messages.shown.isEmpty());
            const QImage picture = QImage::fromData(defaultPicture);
            QVERIFY(!picture.isNull());
        }
        QVERIFY(!world.windows().foverview->isVisible());
    }
};

QTEST_MAIN(TestStartup)
#include "test_window_startup.moc"
