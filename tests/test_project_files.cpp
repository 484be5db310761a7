// Project files keep every byte of the records they carry and refuse files that do not fit them.
#include "base/errors.h"
#include "core/mosaic_project.h"
#include "core/project_files.h"
#include "support/file_fixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

namespace {

template <typename T> void scramble(T& record, std::mt19937& gen)
{
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(gen());
}

template <typename T> bool sameBytes(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// A project whose stored records are all noise except the counts: every byte must survive a round trip.
std::unique_ptr<TMosaicProject> gridProject(int rows, int cols, const QString& folder, unsigned seed)
{
    std::mt19937 gen(seed);
    auto p = std::make_unique<TMosaicProject>();
    scramble(p->cfg, gen);
    scramble(p->patterncfg, gen);
    for (auto& row : p->Cells)
        for (TCell& cell : row) scramble(cell, gen);
    p->cfg.ProjectPatternType = kLayoutGrid;
    p->cfg.Vcc = rows;
    p->cfg.Hcc = cols;
    p->cfg.AddonTilesCount = 0;
    p->cfg.RootPath.assign(folder);
    return p;
}

// A circle project with `used` addon cells and `leftovers` allocated entries after them.
std::unique_ptr<TMosaicProject> circleProject(int used, int leftovers, const QString& folder, unsigned seed)
{
    std::mt19937 gen(seed);
    auto p = std::make_unique<TMosaicProject>();
    scramble(p->cfg, gen);
    p->cfg.ProjectPatternType = kLayoutCircles;
    p->cfg.Vcc = 0;
    p->cfg.Hcc = 0;
    p->cfg.AddonTilesCount = used;
    p->cfg.RootPath.assign(folder);
    for (int i = 0; i < used + leftovers; ++i) scramble(p->addon(i), gen);
    return p;
}

TRenderOption scrambledOptions(unsigned seed)
{
    std::mt19937 gen(seed);
    TRenderOption o;
    scramble(o, gen);
    return o;
}

// Everything a load may change, and what it must not: the whole object's stored state.
QByteArray digest(const TMosaicProject& p, const TRenderOption& o)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QByteArrayView(reinterpret_cast<const char*>(&p.cfg), sizeof p.cfg));
    h.addData(QByteArrayView(reinterpret_cast<const char*>(&p.patterncfg), sizeof p.patterncfg));
    h.addData(QByteArrayView(reinterpret_cast<const char*>(p.Cells.data()), sizeof p.Cells));
    h.addData(QByteArrayView(reinterpret_cast<const char*>(p.AddonTiles.data()),
                             static_cast<qsizetype>(p.AddonTiles.size() * sizeof(TCell))));
    h.addData(QByteArrayView(reinterpret_cast<const char*>(&o), sizeof o));
    const char flags[2] = {p.SizeChanged, p.Rendered};
    h.addData(QByteArrayView(flags, 2));
    return h.result();
}

void expectRefused(const QString& path, const char* says, TMosaicProject& p, TRenderOption& o, bool quick)
{
    const QByteArray before = digest(p, o);
    expectFileError([&] { quick ? LoadProjectFile(path, p, o) : LoadProject(path, p, o); }, path,
                    QString::fromLatin1(says));
    EXPECT_EQ(digest(p, o), before) << path.toStdString();
}

}  // namespace

TEST(ProjectFile, LengthFollowsTheLayout)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::unique_ptr<TMosaicProject> project;
        qint64 size;
    };
    Case cases[] = {
        {"grid", gridProject(60, 60, dir.filePath(QStringLiteral("grid")), 1), 9753664},
        {"circles", circleProject(5001, 0, dir.filePath(QStringLiteral("circles")), 2), 13326088},
        {"empty", circleProject(0, 3, dir.filePath(QStringLiteral("empty")), 3), 3424},
    };
    for (Case& c : cases) {
        QDir().mkpath(c.project->cfg.RootPath.str());
        SaveProject(*c.project, scrambledOptions(4));
        EXPECT_EQ(QFileInfo(QDir(c.project->cfg.RootPath.str()).filePath(QStringLiteral("Mosaic.Prj"))).size(), c.size)
            << c.name;
        EXPECT_EQ(ProjectFileSize(c.project->cfg.Vcc, c.project->cfg.Hcc, c.project->cfg.AddonTilesCount), c.size);
    }
    EXPECT_EQ(QuickSaveFileSize(0, 0), 266406092);
    EXPECT_EQ(QuickSaveFileSize(60, 60), 276156332);
}

TEST(ProjectFile, GridRoundTripRestoresEveryCellAndTheOptions)
{
    QTemporaryDir dir;
    const auto saved = gridProject(60, 60, dir.path(), 10);
    const TRenderOption savedOptions = scrambledOptions(11);
    SaveProject(*saved, savedOptions);
    const QString file = dir.filePath(QStringLiteral("Mosaic.Prj"));

    // Loaded into a project that last held another grid.
    auto p = gridProject(80, 90, QStringLiteral("/elsewhere"), 12);
    p->SizeChanged = true;
    const auto before = gridProject(80, 90, QStringLiteral("/elsewhere"), 12);
    TRenderOption options = DefaultRenderOption();
    LoadProject(file, *p, options);

    EXPECT_TRUE(sameBytes(p->cfg, saved->cfg));
    EXPECT_TRUE(sameBytes(p->patterncfg, saved->patterncfg));
    EXPECT_TRUE(sameBytes(options, savedOptions));
    for (int r = 0; r < kGridCapacity; ++r)
        for (int c = 0; c < kGridCapacity; ++c) {
            // Rows 0..60 (one past the grid) of columns 0..59 come from the file; the rest stays.
            const bool fromFile = r <= 60 && c < 60;
            ASSERT_TRUE(sameBytes(p->Cells[r][c], fromFile ? saved->Cells[r][c] : before->Cells[r][c]))
                << "cell " << r << "," << c;
        }
    EXPECT_TRUE(p->SizeChanged);  // not part of the file

    // Saving what was loaded writes the same bytes.
    const QByteArray first = readWholeFile(file);
    SaveProject(*p, options);
    EXPECT_EQ(readWholeFile(file), first);
}

TEST(ProjectFile, CircleRoundTripReplacesOnlyTheAddonCellsItCarries)
{
    QTemporaryDir dir;
    const auto saved = circleProject(5001, 0, dir.path(), 20);
    SaveProject(*saved, scrambledOptions(21));

    auto p = circleProject(6000, 50, QStringLiteral("/elsewhere"), 22);
    const auto before = circleProject(6000, 50, QStringLiteral("/elsewhere"), 22);
    TRenderOption options = DefaultRenderOption();
    LoadProject(dir.filePath(QStringLiteral("Mosaic.Prj")), *p, options);
    EXPECT_EQ(p->cfg.AddonTilesCount, 5001);
    ASSERT_EQ(p->addonAllocated(), 6050);
    for (int i = 0; i < 6050; ++i)
        ASSERT_TRUE(sameBytes(p->AddonTiles[i], i < 5001 ? saved->AddonTiles[i] : before->AddonTiles[i])) << i;

    // Used entries that were never allocated are written as blank cells.
    auto sparse = circleProject(0, 0, dir.path(), 23);
    sparse->cfg.AddonTilesCount = 4;
    SaveProject(*sparse, options);
    auto reread = std::make_unique<TMosaicProject>();
    LoadProject(dir.filePath(QStringLiteral("Mosaic.Prj")), *reread, options);
    ASSERT_EQ(reread->addonAllocated(), 4);
    EXPECT_TRUE(sameBytes(reread->AddonTiles[3], reread->blankAddonCell()));
}

TEST(ProjectFile, RefusedFilesLeaveTheProjectExactlyAsItWas)
{
    QTemporaryDir dir;
    SaveProject(*gridProject(60, 60, dir.path(), 30), scrambledOptions(31));
    const QByteArray good = readWholeFile(dir.filePath(QStringLiteral("Mosaic.Prj")));
    auto patched = [&](int offset, int32_t value) { return withInt32At(good, offset, value); };
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    const Case cases[] = {
        {"cut_in_grid.prj", good.left(good.size() - 5000), "shorter than the 9753664 bytes"},
        {"one_byte_more.prj", good + 'x', "longer than the 9753664 bytes"},
        {"header_only.prj", good.left(100), "shorter than the 3424 bytes"},
        {"tall.prj", patched(260, 140), "grid of 140 rows exceeds the 100-row capacity"},
        {"negative_rows.prj", patched(260, -1), "grid of -1 rows is negative"},
        {"wide.prj", patched(264, 102), "grid of 102 columns exceeds the 101-column capacity"},
        {"negative_columns.prj", patched(264, -3), "grid of -3 columns is negative"},
        {"many_addons.prj", patched(256, 100002), "addon cell count 100002 is outside 0..100001"},
        {"negative_addons.prj", patched(256, -1), "addon cell count -1 is outside"},
        {"missing_addons.prj", patched(256, 3), "shorter than the"},
    };
    auto p = circleProject(300, 20, QStringLiteral("/elsewhere"), 32);
    TRenderOption options = scrambledOptions(33);
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeWholeFile(path, c.bytes);
        expectRefused(path, c.says, *p, options, false);
    }
    expectRefused(dir.filePath(QStringLiteral("no_such.prj")), "cannot be opened", *p, options, false);
}

TEST(ProjectFile, SaveNeedsAnExistingFolder)
{
    QTemporaryDir dir;
    TRenderOption options = DefaultRenderOption();
    auto p = gridProject(2, 2, dir.filePath(QStringLiteral("gone")), 40);
    expectFileError([&] { SaveProject(*p, options); }, dir.filePath(QStringLiteral("gone")),
                    QStringLiteral("does not exist"));
    p->cfg.RootPath.assign(QString());
    EXPECT_THROW(SaveProject(*p, options), CorvaneError);
    // A project whose counts exceed the arrays is not written at all.
    p->cfg.RootPath.assign(dir.path());
    p->cfg.Vcc = 101;
    EXPECT_THROW(SaveProject(*p, options), CorvaneError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Mosaic.Prj"))));
}

// One quick-save file of 254 MiB serves every quick-save test.
class QuickSaveFile : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        saved = circleProject(5001, 99, dir->path(), 50).release();
        savedOptions = scrambledOptions(51);
        path = dir->filePath(QStringLiteral("TempMosaic.Prj"));
        SaveProjectFile(path, *saved, savedOptions);
    }
    static void TearDownTestSuite()
    {
        delete saved;
        delete dir;
    }
    static QTemporaryDir* dir;
    static TMosaicProject* saved;
    static TRenderOption savedOptions;
    static QString path;
};
QTemporaryDir* QuickSaveFile::dir = nullptr;
TMosaicProject* QuickSaveFile::saved = nullptr;
TRenderOption QuickSaveFile::savedOptions;
QString QuickSaveFile::path;

TEST_F(QuickSaveFile, CarriesEveryAddonEntryAndRoundTripsByteForByte)
{
    ASSERT_EQ(QFileInfo(path).size(), 266406092);
    auto p = circleProject(7000, 0, QStringLiteral("/elsewhere"), 52);
    TRenderOption options = DefaultRenderOption();
    LoadProjectFile(path, *p, options);
    EXPECT_TRUE(sameBytes(p->cfg, saved->cfg));
    EXPECT_TRUE(sameBytes(options, savedOptions));
    // The used cells and the allocated leftovers come back; the blank entries after them need no memory.
    ASSERT_EQ(p->addonAllocated(), 5100);
    for (int i = 0; i < 5100; ++i) ASSERT_TRUE(sameBytes(p->AddonTiles[i], saved->AddonTiles[i])) << i;

    const QString again = dir->filePath(QStringLiteral("again.Prj"));
    SaveProjectFile(again, *p, options);
    EXPECT_TRUE(sameFiles(path, again));
    QFile::remove(again);
}

TEST_F(QuickSaveFile, GridLayoutRoundTrip)
{
    const auto grid = gridProject(60, 60, dir->path(), 53);
    const QString gridPath = dir->filePath(QStringLiteral("grid.Prj"));
    SaveProjectFile(gridPath, *grid, savedOptions);
    EXPECT_EQ(QFileInfo(gridPath).size(), 276156332);
    auto p = std::make_unique<TMosaicProject>();
    TRenderOption options = DefaultRenderOption();
    LoadProjectFile(gridPath, *p, options);
    QFile::remove(gridPath);
    EXPECT_TRUE(sameBytes(p->cfg, grid->cfg));
    for (int r = 0; r <= 60; ++r)
        for (int c = 0; c < 60; ++c) ASSERT_TRUE(sameBytes(p->Cells[r][c], grid->Cells[r][c]));
    EXPECT_EQ(p->addonAllocated(), 0);
}

TEST_F(QuickSaveFile, ProjectReaderTakesTheUsedEntriesOnly)
{
    auto p = std::make_unique<TMosaicProject>();
    TRenderOption options = DefaultRenderOption();
    LoadProject(path, *p, options);
    EXPECT_TRUE(sameBytes(p->cfg, saved->cfg));
    EXPECT_TRUE(sameBytes(options, savedOptions));
    ASSERT_EQ(p->addonAllocated(), 5001);
    for (int i = 0; i < 5001; ++i) ASSERT_TRUE(sameBytes(p->AddonTiles[i], saved->AddonTiles[i])) << i;
}

TEST_F(QuickSaveFile, RefusalsLeaveTheProjectAsItWas)
{
    auto p = gridProject(10, 10, QStringLiteral("/elsewhere"), 54);
    TRenderOption options = scrambledOptions(55);
    const QString broken = dir->filePath(QStringLiteral("broken.Prj"));
    ASSERT_TRUE(QFile::copy(path, broken));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(f.size() - 4));
        const int32_t other = 5000;
        f.write(reinterpret_cast<const char*>(&other), sizeof other);
    }
    expectRefused(broken, "two addon cell counts disagree (5001 and 5000)", *p, options, true);
    ASSERT_TRUE(QFile::resize(broken, 266406091));
    expectRefused(broken, "shorter than the 266406092 bytes", *p, options, true);
    ASSERT_TRUE(QFile::resize(broken, 3424));
    expectRefused(broken, "shorter than the 266406092 bytes", *p, options, true);
    QFile::remove(broken);
}
