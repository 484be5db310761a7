// The "Package Extract" window: each entry of an archive shown once as "i/N   name" with its
// folder part left out, written into its sub-folder, "-/-" at the end; a missing archive changes nothing.
#include "window_support/program_world.h"

#include "content/archive_extract.h"
#include "content/package_extract_window.h"

#include "base/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

class TestExtractWindow : public QObject {
    Q_OBJECT
private slots:
    void showsEveryEntryByItsNameAndEndsWithDashes()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("pack");
        // Two files at the top and one in a sub-folder, each holding its own path as its bytes, so
        // the archive has exactly one nested entry.
        QDir().mkpath(source + "/source");
        for (const char* name : {"a.txt", "b.txt", "source/cap1.jpg"}) {
            QFile f(source + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(name);
        }
        const QString archive = dir.filePath("pack.zip");
        // The expected texts are built from the archive's own entry list, so the test does not
        // depend on the order in which the folder was packed.
        CreateArchiveFromFolder(source, archive);
        const QStringList entries = ArchiveEntries(archive);
        QCOMPARE(entries.size(), 3);

        ProgramWorld world;
        ExtractWindow* window = world.windows().funzipper;
        QStringList shown;
        // Collects every progress text in the order it is shown; the lambda holds the local list
        // by reference, and that list outlives the extraction.
        connect(window, &ExtractWindow::progressShown, this, [&](const QString& t) { shown << t; });
        QVERIFY(window->ExtractPackage(archive, dir.filePath("out")));

        QStringList expected;
        // i + 1 counts from one, and QFileInfo::fileName drops the folder part, so source/cap1.jpg
        // is expected as cap1.jpg.
        for (int i = 0; i < 3; ++i) expected << QStringLiteral("%1/3   %2").arg(i + 1).arg(QFileInfo(entries[i]).fileName());
        expected << "-/-";
        QCOMPARE(shown, expected);
        // The entry in the sub-folder is shown by its file name only.
        QVERIFY(std::any_of(shown.begin(), shown.end(), [](const QString& t) { return t.endsWith("   cap1.jpg"); }));
        QVERIFY(QFileInfo::exists(dir.filePath("out/source/cap1.jpg")));
        QCOMPARE(window->ProgressBar1->maximum(), 3);
        // At the end the bar keeps its maximum of three entries but is back at zero.
        QCOMPARE(window->ProgressBar1->value(), 0);
        QCOMPARE(window->lb_progress->text(), QStringLiteral("-/-"));

        // A missing archive is skipped at once: the texts stay as they were.
        window->Label_file->setText("Pattern");
        window->lb_progress->setText("2/5   kept.pat");
        QVERIFY(!window->ExtractPackage(dir.filePath("missing.zip"), dir.filePath("out2")));
        QCOMPARE(window->lb_progress->text(), QStringLiteral("2/5   kept.pat"));
        QCOMPARE(window->Label_file->text(), QStringLiteral("Pattern"));
        QVERIFY(!QFileInfo::exists(dir.filePath("out2")));
    }

    void aDamagedArchiveIsReportedNamingIt()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("broken.zip");
        QFile f(archive);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The content is not a readable archive, though the file has a .zip name.
        f.write("PK\x03\x04 this is no archive");
        f.close();
        ProgramWorld world;
        ExtractWindow* window = world.windows().funzipper;
        bool threw = false;
        // threw becomes true only for the program's own error type with a message that names the
        // file; any other exception escapes and fails the test.
        try {
            window->ExtractPackage(archive, dir.filePath("out"));
        } catch (const CorvaneError& e) {
            threw = e.message().contains("broken.zip");
        }
        QVERIFY(threw);
        // Even when extraction stops with an error, the label is left at the end marker.
        QCOMPARE(window->lb_progress->text(), QStringLiteral("-/-"));
    }
};

QTEST_MAIN(TestExtractWindow)
#include "test_window_extract.moc"
