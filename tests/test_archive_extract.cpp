// Unpacking archives: entries reported one by one, sub-folders recreated, hostile names refused.
#include "content/archive_extract.h"
#include "base/errors.h"
#include "base/progress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include <utility>
#include <vector>

namespace {

// Writes a zip whose entries are stored exactly under the given names (hostile ones included).
void writeZip(const QString& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, content] : entries) {
        char* copy = static_cast<char*>(malloc(content.size() + 1));
        memcpy(copy, content.data(), content.size());
        zip_source_t* src = zip_source_buffer(z, copy, content.size(), 1);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW), 0) << name;
    }
    ASSERT_EQ(zip_close(z), 0);
}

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
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ArchiveExtract, UnpacksEveryEntryReportingCountAndName)
{
    QTemporaryDir dir;
    const QString zipPath = dir.filePath("pack.zip");
    writeZip(zipPath, {{"imagelib.dat", "lib"}, {"source/cap1.jpg", "one"}, {"ready/cap1.jpg", "two"}});
    QFile::remove(dir.filePath("out/imagelib.dat"));
    QDir().mkpath(dir.filePath("out"));
    QFile old(dir.filePath("out/imagelib.dat"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older, longer file");
    old.close();

    RecordingProgress progress;
    EXPECT_TRUE(ExtractPackage(zipPath, dir.filePath("out"), progress));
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
    EXPECT_FALSE(ExtractPackage(dir.filePath("none.zip"), dir.filePath("out"), progress));
    EXPECT_EQ(progress.maximum, -1);
    EXPECT_FALSE(QDir(dir.filePath("out")).exists());
}

TEST(ArchiveExtract, HostileEntryNamesWriteNothingAnywhere)
{
    const std::vector<std::string> hostile = {"../../evil", "/etc/evil", "a/../../evil", "..", "C:/evil",
                                              "a\\..\\..\\evil"};
    for (const std::string& bad : hostile) {
        QTemporaryDir dir;
        const QString zipPath = dir.filePath("hostile.zip");
        writeZip(zipPath, {{"fine.txt", "ok"}, {bad, "bad"}});
        const QString target = dir.filePath("a/b/target");
        RecordingProgress progress;
        try {
            ExtractPackage(zipPath, target, progress);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const CorvaneError& e) {
            EXPECT_TRUE(e.message().contains(zipPath)) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromStdString(bad))) << e.what();
        }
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
        f.write(QByteArray(1000, 'x') + name);
    }
    CreateArchiveFromFolder(dir.filePath("lib"), dir.filePath("a.zip"));
    CreateArchiveFromFolder(dir.filePath("lib"), dir.filePath("b.zip"));
    EXPECT_EQ(readFile(dir.filePath("a.zip")), readFile(dir.filePath("b.zip")));
    EXPECT_EQ(ArchiveEntries(dir.filePath("a.zip")), (QStringList{"imagelib.dat", "ready/cap 1.jpg"}));
    NullProgress none;
    ASSERT_TRUE(ExtractPackage(dir.filePath("a.zip"), dir.filePath("copy"), none));
    EXPECT_EQ(readFile(dir.filePath("copy/ready/cap 1.jpg")), readFile(dir.filePath("lib/ready/cap 1.jpg")));
}
