// Unpacking archives: entries reported one by one, sub-folders recreated, hostile names refused.
#include "content/archive_extract.h"
#include "base/errors.h"
#include "base/progress.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include <QFileInfo>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes a zip whose entries are stored exactly under the given names (hostile ones included).
void writeZip(const QString& path, const std::vector<std::pair<std::string, std::string>>& entries, bool store = false)
{
    // A failed ASSERT here returns only from writeZip, so the calling test goes on with whatever
    // was written.
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, content] : entries) {
        // The extra byte keeps the allocation nonzero for an empty entry; the final 1 passed to
        // zip_source_buffer gives the buffer to libzip to free.
        char* copy = static_cast<char*>(malloc(content.size() + 1));
        memcpy(copy, content.data(), content.size());
        zip_source_t* src = zip_source_buffer(z, copy, content.size(), 1);
        // ZIP_FL_ENC_RAW stores the name bytes unchanged, so hostile names such as "../../evil"
        // reach the archive exactly as given.
        const zip_int64_t index = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << name;
        // Stored entries keep their bytes verbatim in the file, so a test can find and change
        // them.
        if (store) zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// Keeps the range maximum, the last value set, and for each label the value set just before it, so
// each step pairs an entry's number with its name.
struct RecordingProgress : Progress {
    int maximum = -1;
    std::vector<std::pair<int, QString>> steps;
    int lastValue = -1;
    void setRange(int m, const QString&) override { maximum = m; }
    void setValue(int v) override { lastValue = v; }
    void setLabel(const QString& t) override { steps.emplace_back(lastValue, t); }
};

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives empty bytes, not a test failure.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A short write fails the test.
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Every entry below `folder`, hidden ones included, relative to it.
QStringList entriesBelow(const QString& folder)
{
    QStringList found;
    // AllEntries lists folders as well, so an empty folder left behind counts as a change.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

// Extraction must fail naming the archive and saying `says`, and leave `folder` with exactly `before`.
void expectRefusedLeavingNothing(const QString& zipPath, const QString& folder, const QString& target, const QString& says,
                                 qint64 limit = -1)
{
    // Taken before extraction and compared at the end to show that nothing was added or removed,
    // folders included.
    const QStringList before = entriesBelow(folder);
    RecordingProgress progress;
    try {
        // A negative limit calls the overload without one, so ExtractPackage applies its own
        // default.
        if (limit < 0) ExtractPackage(zipPath, target, progress);
        else ExtractPackage(zipPath, target, progress, limit);
        // Reached only when ExtractPackage did not throw.
        ADD_FAILURE() << "extracted " << zipPath.toStdString();
    } catch (const CorvaneError& e) {
        EXPECT_TRUE(e.message().startsWith(zipPath)) << e.what();
        EXPECT_TRUE(e.message().contains(says)) << e.what();
    }
    EXPECT_EQ(entriesBelow(folder), before);
}

} // namespace

TEST(ArchiveExtract, UnpacksEveryEntryReportingCountAndName)
{
    QTemporaryDir dir;
    const QString zipPath = dir.filePath("pack.zip");
    writeZip(zipPath, {{"imagelib.dat", "lib"}, {"source/cap1.jpg", "one"}, {"ready/cap1.jpg", "two"}});
    QFile::remove(dir.filePath("out/imagelib.dat"));
    QDir().mkpath(dir.filePath("out"));
    // The old file is longer than the new content, so any leftover tail after the extraction would
    // show that it was not replaced whole.
    QFile old(dir.filePath("out/imagelib.dat"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older, longer file");
    old.close();

    RecordingProgress progress;
    EXPECT_TRUE(ExtractPackage(zipPath, dir.filePath("out"), progress));
    // Three entries give a range of 3; each name comes after the value of its own step, 1 to 3,
    // and the value is back at 0 at the end.
    EXPECT_EQ(progress.maximum, 3);
    ASSERT_EQ(progress.steps.size(), 3u);
    EXPECT_EQ(progress.steps[0], std::make_pair(1, QStringLiteral("imagelib.dat")));
    EXPECT_EQ(progress.steps[1], std::make_pair(2, QStringLiteral("source/cap1.jpg")));
    EXPECT_EQ(progress.steps[2], std::make_pair(3, QStringLiteral("ready/cap1.jpg")));
    EXPECT_EQ(progress.lastValue, 0);
    EXPECT_EQ(readFile(dir.filePath("out/imagelib.dat")), "lib");  // replaced, not appended
    EXPECT_EQ(readFile(dir.filePath("out/source/cap1.jpg")), "one");
    EXPECT_EQ(readFile(dir.filePath("out/ready/cap1.jpg")), "two");
}

TEST(ArchiveExtract, MissingArchiveIsSkippedSilently)
{
    QTemporaryDir dir;
    RecordingProgress progress;
    // A missing archive returns false without touching the progress or creating the target.
    EXPECT_FALSE(ExtractPackage(dir.filePath("none.zip"), dir.filePath("out"), progress));
    EXPECT_EQ(progress.maximum, -1);
    EXPECT_FALSE(QDir(dir.filePath("out")).exists());
}

TEST(ArchiveExtract, HostileEntryNamesWriteNothingAnywhere)
{
    // Parent steps, an absolute path, a drive letter and backslash separators; each name gets its
    // own temporary folder.
    const std::vector<std::string> hostile = {"../../evil", "/etc/evil", "a/../../evil", "..", "C:/evil",
                                              "a\\..\\..\\evil"};
    for (const std::string& bad : hostile) {
        QTemporaryDir dir;
        const QString zipPath = dir.filePath("hostile.zip");
        writeZip(zipPath, {{"fine.txt", "ok"}, {bad, "bad"}});
        // The target sits two folders down, so "../../evil" would land at dir/a/evil, which is
        // checked below.
        const QString target = dir.filePath("a/b/target");
        RecordingProgress progress;
        try {
            ExtractPackage(zipPath, target, progress);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const CorvaneError& e) {
            EXPECT_TRUE(e.message().contains(zipPath)) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromStdString(bad))) << e.what();
        }
        // fine.txt must be missing too: the whole archive is refused, not just the bad entry.
        EXPECT_FALSE(QFile::exists(target + "/fine.txt")) << bad;
        EXPECT_FALSE(QFile::exists(dir.filePath("a/evil"))) << bad;
        EXPECT_FALSE(QFile::exists(dir.filePath("evil"))) << bad;
    }
}

TEST(ArchiveExtract, DamagedArchiveNamesTheArchive)
{
    QTemporaryDir dir;
    const QString zipPath = dir.filePath("broken.zip");
    QFile f(zipPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A local-header signature followed by text that is not a zip.
    f.write("PK\x03\x04 this is not really an archive");
    f.close();
    RecordingProgress progress;
    try {
        ExtractPackage(zipPath, dir.filePath("out"), progress);
        FAIL() << "a damaged archive was accepted";
    } catch (const CorvaneError& e) {
        EXPECT_TRUE(e.message().startsWith(zipPath)) << e.what();
    }
}

TEST(ArchiveExtract, FolderArchiveRoundTripIsStable)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("lib/ready"));
    for (const char* name : {"lib/imagelib.dat", "lib/ready/cap 1.jpg"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each file holds 1000 x's followed by its own name, so the two contents differ.
        f.write(QByteArray(1000, 'x') + name);
    }
    CreateArchiveFromFolder(dir.filePath("lib"), dir.filePath("a.zip"));
    CreateArchiveFromFolder(dir.filePath("lib"), dir.filePath("b.zip"));
    // Two archives of the same folder must match byte for byte.
    EXPECT_EQ(readFile(dir.filePath("a.zip")), readFile(dir.filePath("b.zip")));
    // Names are relative to the archived folder, and the space in "cap 1.jpg" is kept.
    EXPECT_EQ(ArchiveEntries(dir.filePath("a.zip")), (QStringList{"imagelib.dat", "ready/cap 1.jpg"}));
    NullProgress none;
    ASSERT_TRUE(ExtractPackage(dir.filePath("a.zip"), dir.filePath("copy"), none));
    EXPECT_EQ(readFile(dir.filePath("copy/ready/cap 1.jpg")), readFile(dir.filePath("lib/ready/cap 1.jpg")));
}

TEST(ArchiveExtract, LimitIsTwentyTimesTheArchiveAtMostFourGiBAndTheFreeSpace)
{
    const qint64 MiB = qint64(1) << 20;
    struct Case {
        qint64 archive, free, limit;
    } cases[] = {
        {102 * 1024, -1, 64 * MiB},         // small archives may still hold a 33 MB library file
        {10 * MiB, -1, 200 * MiB},
        {300 * MiB, -1, qint64(4) << 30},
        {10 * MiB, 50 * MiB, 50 * MiB},
        {0, 0, 0},
    };
    // 102 KiB x 20 is about 2 MiB, raised to 64 MiB; 10 MiB gives 200 MiB; 300 MiB x 20 is cut to
    // 4 GiB; 50 MiB free cuts 200 MiB to 50 MiB; an empty archive with no free space gives 0.
    for (const Case& c : cases) EXPECT_EQ(DefaultExtractionLimit(c.archive, c.free), c.limit) << c.archive << " " << c.free;
}

// The uncompressed size an entry declares, in its local header and its central directory entry,
// replaced by `size`.
QByteArray withDeclaredSize(QByteArray bytes, const QByteArray& name, qint32 size)
{
    int patched = 0;
    // Every occurrence of the name is checked, and exactly one local header and one central entry
    // must be patched.
    for (qsizetype at = bytes.indexOf(name); at >= 0; at = bytes.indexOf(name, at + 1)) {
        // The name follows a 30-byte local header whose uncompressed size is at offset 22, or a
        // 46-byte central entry whose uncompressed size is at offset 24.
        if (at >= 30 && bytes.mid(at - 30, 4) == QByteArray("PK\x03\x04", 4)) {
            std::memcpy(bytes.data() + at - 30 + 22, &size, 4);
            ++patched;
        } else if (at >= 46 && bytes.mid(at - 46, 4) == QByteArray("PK\x01\x02", 4)) {
            std::memcpy(bytes.data() + at - 46 + 24, &size, 4);
            ++patched;
        }
    }
    EXPECT_EQ(patched, 2) << name.constData();
    return bytes;
}

// An archive of a few KB whose entry declares 100 MiB (as a zip bomb of zeros does), and one whose
// many entries add up: refused by the sizes they declare, before anything is written.
TEST(ArchiveExtract, ZipBombsAreRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    const QString bomb = dir.filePath("bomb.zip");
    writeZip(bomb, {{"readme.txt", "hello"}, {"zeros.bin", std::string(4096, '\0')}});
    // 100 << 20 is 104857600, the number the refusal message must contain.
    writeFile(bomb, withDeclaredSize(readFile(bomb), "zeros.bin", 100 << 20));
    expectRefusedLeavingNothing(bomb, dir.path(), dir.filePath("out"), "entry \"zeros.bin\" declares 104857600");

    std::vector<std::pair<std::string, std::string>> many;
    // 40 entries of 64 KiB unpack to 2621440 bytes, more than the 2097152-byte limit used below,
    // while the repeated bytes compress to under 100 KiB.
    for (int i = 0; i < 40; ++i) many.emplace_back("part" + std::to_string(i), std::string(64 << 10, 'a'));
    const QString spread = dir.filePath("spread.zip");
    writeZip(spread, many);
    ASSERT_LT(QFileInfo(spread).size(), 100 << 10);
    expectRefusedLeavingNothing(spread, dir.path(), dir.filePath("out"), "unpacks to more than 2097152 bytes", 2 << 20);
    // Within its limit the same archive unpacks whole.
    NullProgress none;
    // 40 << 16 is 2621440, the exact total, so a limit equal to the unpacked size is accepted.
    EXPECT_TRUE(ExtractPackage(spread, dir.filePath("out"), none, 40 << 16));
    EXPECT_EQ(QFileInfo(dir.filePath("out/part39")).size(), 64 << 10);
}

// Sizes in both headers patched below what the data unpacks to: reading stops at the declared size.
TEST(ArchiveExtract, AnEntryThatUnpacksToMoreThanItDeclaresIsRefused)
{
    QTemporaryDir dir;
    const QString zipPath = dir.filePath("liar.zip");
    writeZip(zipPath, {{"fine.txt", "fine"}, {"liar.bin", std::string(200000, 'z')}});
    // Both headers now declare 10 bytes, although the entry unpacks to 200000.
    writeFile(zipPath, withDeclaredSize(readFile(zipPath), "liar.bin", 10));
    expectRefusedLeavingNothing(zipPath, dir.path(), dir.filePath("out"), "liar.bin");
}

// An archive damaged in its second entry leaves no first entry behind, and no folder it was
// unpacked into: everything is unpacked beside the target and moved in only when whole.
TEST(ArchiveExtract, ADamagedEntryLeavesNothingHalfExtracted)
{
    QTemporaryDir dir;
    const QString zipPath = dir.filePath("damaged.zip");
    // Stored uncompressed, so the text appears in the file as written.
    writeZip(zipPath, {{"first.txt", "FIRST ENTRY"}, {"second.txt", "SECOND ENTRY, ITS BYTES DAMAGED"}}, true);
    QByteArray bytes = readFile(zipPath);
    const qsizetype at = bytes.indexOf("ITS BYTES");
    ASSERT_GT(at, 0);
    bytes[at] = 'X';  // the stored data no longer matches its CRC
    writeFile(zipPath, bytes);
    QDir().mkpath(dir.filePath("out"));
    // A file of the user's that shares the first entry's name must survive the refused extraction,
    // as checked below.
    writeFile(dir.filePath("out/first.txt"), "the user's own file");
    expectRefusedLeavingNothing(zipPath, dir.path(), dir.filePath("out"), "second.txt");
    EXPECT_EQ(readFile(dir.filePath("out/first.txt")), "the user's own file");
}
