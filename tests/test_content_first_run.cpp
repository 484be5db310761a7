// First run: the embedded patterns and cap library land in the user's folders once, with every
// archive entry reported; later starts unpack nothing.
#include "content/first_run.h"
#include "core/core_state.h"
#include "base/errors.h"
#include "patterns/pattern.h"
#include "patterns/supplied_patterns.h"
#include "tilelib/tile_library.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstring>

namespace {

struct CountingDisplay : ExtractionDisplay {
    QStringList captions;
    int entries = 0;
    void begin(const QString& caption) override { captions << caption; }
    void setLabel(const QString&) override { ++entries; }
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(FirstRun, InstallsPatternsAndTheCapLibraryOnce)
{
    QTemporaryDir dir;
    const CorePaths paths = CorePaths::startup(dir.filePath("app"), dir.filePath("user"));
    CountingDisplay first;
    const FirstRunResult done = InstallFirstRunContent(paths, ReadEmbeddedResource, first);
    EXPECT_TRUE(done.patternsUnpacked);
    EXPECT_TRUE(done.libraryUnpacked);
    EXPECT_EQ(first.captions, (QStringList{"Pattern", "VuviZez2019"}));
    EXPECT_EQ(first.entries, 10 + 2 + 335 + 335);  // patterns with previews; imagelib.dat, preview.jpg, source, ready

    // The five patterns hold exactly the supplied records.
    for (const SuppliedPattern& supplied : SuppliedPatterns()) {
        const QString path = QDir(paths.UserPatternPath).filePath(supplied.fileName);
        const QByteArray bytes = fileBytes(path);
        ASSERT_EQ(bytes.size(), 2832) << path.toStdString();
        EXPECT_EQ(std::memcmp(bytes.constData(), &supplied.cfg, 2832), 0) << path.toStdString();
        EXPECT_TRUE(QFile::exists(path + ".jpg"));
    }
    TpatternCfg staggered;
    LoadPatternCfg(QDir(paths.UserPatternPath).filePath("20_Ellipse_12.pat"), staggered);
    EXPECT_FLOAT_EQ(staggered.Hscale, 0.88f);
    EXPECT_EQ(staggered.HorzGroupCount, 2);
    EXPECT_DOUBLE_EQ(staggered.CellGroup[0][1].Voffset, 0.5);
    EXPECT_EQ(staggered.CellGroup[0][1].Shape, 20);

    const QString libFolder = QDir(paths.UserTilelibPath).filePath("VuviZez2019");
    auto lib = std::make_unique<TTilelib>();
    lib->LoadTilelib(TileLibFileName(libFolder));
    EXPECT_EQ(lib->Count, 335);
    EXPECT_EQ(lib->cfg.name.str(), "Caps Lib");
    EXPECT_EQ(lib->cfg.brand.str(), "N/A");
    EXPECT_EQ(lib->cfg.SizeUnit, kLibUnitInch);
    EXPECT_FLOAT_EQ(lib->cfg.Widthf, 2.5f);
    EXPECT_FLOAT_EQ(lib->cfg.DPI, 200);
    EXPECT_EQ(lib->cfg.widthPx, 500);
    QStringList names;
    for (int i = 0; i < lib->Count; ++i) {
        names << lib->items[i].FileName.str();
        EXPECT_TRUE(QFile::exists(lib->GetFullName(i))) << i;
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 335);  // every cap has its own file name
    EXPECT_TRUE(QFile::exists(QDir(libFolder).filePath("preview.jpg")));

    // A second start unpacks nothing and leaves the archives as they are.
    const QDateTime patternsWritten = QFileInfo(QDir(paths.UserPath).filePath("Patterns.zip")).lastModified();
    CountingDisplay second;
    const FirstRunResult again = InstallFirstRunContent(paths, ReadEmbeddedResource, second);
    EXPECT_FALSE(again.patternsUnpacked);
    EXPECT_FALSE(again.libraryUnpacked);
    EXPECT_EQ(second.entries, 0);
    EXPECT_EQ(QFileInfo(QDir(paths.UserPath).filePath("Patterns.zip")).lastModified(), patternsWritten);

    // A missing pattern brings all five back; a missing library folder the whole library.
    QFile::remove(QDir(paths.UserPatternPath).filePath("20_Ellipse.pat"));
    QDir(libFolder).removeRecursively();
    CountingDisplay third;
    const FirstRunResult repaired = InstallFirstRunContent(paths, ReadEmbeddedResource, third);
    EXPECT_TRUE(repaired.patternsUnpacked);
    EXPECT_TRUE(repaired.libraryUnpacked);
    EXPECT_TRUE(QFile::exists(TileLibFileName(libFolder)));
}

TEST(FirstRun, AProgramWithoutItsContentSaysSo)
{
    QTemporaryDir dir;
    const CorePaths paths = CorePaths::startup(dir.filePath("app"), dir.filePath("user"));
    CountingDisplay display;
    try {
        InstallFirstRunContent(paths, [](const QString&) { return QByteArray(); }, display);
        FAIL() << "missing content was accepted";
    } catch (const CorvaneError& e) {
        EXPECT_TRUE(e.message().contains("Resource_2")) << e.what();
    }
}

// The program gives back the memory of embedded content once it has been read: it must still
// read the same bytes every time, from its first to its last.
TEST(FirstRun, EmbeddedContentReadsTheSameAfterItsMemoryWasGivenBack)
{
    for (const char* name : {"Resource_1", "Resource_2", "pngimage_1"}) {
        const QByteArray first = ReadEmbeddedResource(QString::fromLatin1(name));
        ASSERT_GT(first.size(), 0) << name;
        const QByteArray again = ReadEmbeddedResource(QString::fromLatin1(name));
        EXPECT_TRUE(again == first) << name;
    }
}

// The library archive is refreshed at every start: rewritten whenever its bytes differ from the
// program's, in size or only in one byte, and left untouched when they are the same.
TEST(FirstRun, TheLibraryArchiveIsRewrittenOnlyWhenItsBytesDiffer)
{
    const QByteArray embedded = QByteArray("PK archive of the supplied caps ").repeated(1000);
    QByteArray oneByteOff = embedded;
    oneByteOff[20000] = 'x';
    const struct {
        const char* onDisk;
        bool missing;
        QByteArray bytes;
        bool rewritten;
    } cases[] = {
        {"missing", true, {}, true},
        {"the same bytes", false, embedded, false},
        {"one byte different", false, oneByteOff, true},
        {"shorter", false, embedded.left(embedded.size() - 1), true},
        {"empty", false, QByteArray(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onDisk);
        QTemporaryDir dir;
        const CorePaths paths = CorePaths::startup(dir.filePath("app"), dir.filePath("user"));
        // Patterns and the library folder in place: only the archive is looked at.
        ASSERT_TRUE(QDir().mkpath(paths.UserPatternPath));
        ASSERT_TRUE(QDir().mkpath(QDir(paths.UserTilelibPath).filePath(kDefaultLibraryFolder)));
        for (const QString& path : {QDir(paths.UserPath).filePath(kPatternArchive), QDir(paths.UserPatternPath).filePath("20_Ellipse.pat")}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const QString archive = QDir(paths.UserTilelibPath).filePath(kDefaultLibraryArchive);
        if (!c.missing) {
            QFile f(archive);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
            f.close();
            // An old time, so that a rewrite shows even within the file system's time resolution.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
        }
        CountingDisplay display;
        InstallFirstRunContent(paths, [&](const QString& name) { return name == "Resource_1" ? embedded : QByteArray(); },
                               display);
        EXPECT_TRUE(fileBytes(archive) == embedded);
        EXPECT_EQ(QFileInfo(archive).lastModified().date() != QDate(2020, 1, 1), c.rewritten);
    }
}
