// Project files keep every byte of the records they carry and refuse files that do not fit them.
#include "core/core_state.h"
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

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

namespace {

// Fills every byte of the record, padding included, with noise. A round trip then proves the whole
// record is carried, not just the named fields.
template <typename T> void scramble(T& record, std::mt19937& gen)
{
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(gen());
}

// Compares raw bytes, so padding counts, and a NaN matches itself when its bits match.
template <typename T> bool sameBytes(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// The fields a reader checks get random values it accepts; every other byte stays noise.
double anyIn(std::mt19937& gen, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
// Picks one of the listed values by indexing the list with gen() modulo its size.
int anyOf(std::mt19937& gen, std::initializer_list<int> values) { return values.begin()[gen() % values.size()]; }
// Shape codes the readers accept. The value 999, used further down, is not among them and is
// refused.
const std::initializer_list<int> kShapes = {0, 1, 10, 20, 30, 32, 40, 41, 42, 60, 61, 80};

// Overwrites, inside the noise, only the fields a reader range-checks. CanvasUnit is 0..2,
// CircleCount 0..60 and PreviewBMPsize one of 4000, 6000 or 8000, all under the 8192 limit checked
// below.
void makeSound(TprojectCFG& c, std::mt19937& gen)
{
    c.CanvasUnit = int32_t(gen() % 3);
    c.BaseTileShape = anyOf(gen, kShapes);
    c.CircleCount = int32_t(gen() % 61);
    c.Commondivisor = int32_t(gen() % 5);
    for (double* v : {&c.Rstart, &c.Rinc, &c.CellSpace, &c.CellWdf, &c.CellHtf, &c.CellgapwdF, &c.CellgaphtF,
                      &c.FullWidthF, &c.FullHeightF, &c.CanvasPPI, &c.CellWdPx, &c.CellHtPx, &c.CellgapwdPX,
                      &c.cellgapHtpx, &c.FullWidthPX, &c.FullHeightpx, &c.CellPlanScale, &c.CanvasScale,
                      &c.RotateStart, &c.RotateStep, &c.SrcColorEnhance, &c.WidthPx, &c.HeightPx})
        *v = anyIn(gen, 0, 100);
    // Kept at 40 or below; a PreviewScale of 1e6 is refused below because of the view it would
    // make.
    c.PreviewScale = anyIn(gen, 0, 40);
    c.PreviewBMPsize = anyOf(gen, {4000, 6000, 8000});
    c.CellPlanBMPsizeWD = int32_t(gen() % 2000);
    c.CellPlanBMPsizeHT = int32_t(gen() % 2000);
}

void makeSound(TpatternCfg& p, std::mt19937& gen)
{
    // Group counts are 1..8, because both 0 and 9 are refused.
    p.HorzGroupCount = int32_t(1 + gen() % 8);
    p.VertGroupCount = int32_t(1 + gen() % 8);
    p.Hscale = float(anyIn(gen, 0, 2));
    p.Vscale = float(anyIn(gen, 0, 2));
    for (auto& row : p.CellGroup)
        for (TCellGroup& g : row)
            g = {anyOf(gen, kShapes), float(anyIn(gen, -7, 7)), anyIn(gen, 0, 2), anyIn(gen, 0, 2), anyIn(gen, -1, 1), anyIn(gen, -1, 1)};
}

// TileID spans -1..1024: gen() % 1026 gives 0..1025, and subtracting 1 shifts the range down. A
// library of 1025 tiles accepts all of these, while 1025 and -2 are refused below. PriLevel stays
// 0..3 because 4 is refused.
void makeSound(TCell& cell, std::mt19937& gen)
{
    cell.CellX = int32_t(gen() % 101);
    cell.CellY = int32_t(gen() % 101);
    cell.CellAID = int32_t(gen() % 100001);
    cell.TileID = int32_t(gen() % 1026) - 1;
    cell.CellShape = anyOf(gen, kShapes);
    cell.PriLevel = int32_t(gen() % 4);
    cell.Rotate = anyIn(gen, -7, 7);
    for (float* v : {&cell.CellRectReal.Left, &cell.CellRectReal.Top, &cell.CellRectReal.Right, &cell.CellRectReal.Bottom,
                     &cell.CellRect.Left, &cell.CellRect.Top, &cell.CellRect.Right, &cell.CellRect.Bottom,
                     &cell.CellCenterReal.X, &cell.CellCenterReal.Y})
        *v = float(anyIn(gen, -1000, 1000));
    // Count is 0..11 because 12 is refused. All polygon points are still filled, including those
    // past Count.
    cell.CellPolyReal.Count = int32_t(gen() % 12);
    for (TPointF& pt : cell.CellPolyReal.pt) pt = {float(anyIn(gen, -1000, 1000)), float(anyIn(gen, -1000, 1000))};
    // Fills the Lab values of every colour record with finite numbers, so none trips the Lab check
    // tested below.
    auto lab = [&gen](TColorInfo15& c) { c.Lab = {float(anyIn(gen, 0, 100)), float(anyIn(gen, -50, 50)), float(anyIn(gen, -50, 50)), 1.0f}; };
    lab(cell.ICinfo.ci1);
    for (TColorInfo15& c : cell.ICinfo.ci4) lab(c);
    for (TColorInfo15& c : cell.ICinfo.ci64) lab(c);
}

// A project whose stored records are noise wherever a reader does not look and random sound values
// where it does: every byte must survive a round trip.
std::unique_ptr<TMosaicProject> gridProject(int rows, int cols, const QString& folder, unsigned seed)
{
    std::mt19937 gen(seed);
    auto p = std::make_unique<TMosaicProject>();
    scramble(p->cfg, gen);
    makeSound(p->cfg, gen);
    scramble(p->patterncfg, gen);
    makeSound(p->patterncfg, gen);
    // Every row up to kGridCapacity is filled, not just rows × cols. The round-trip test can then
    // show that cells outside the file's part keep their old bytes.
    for (int r = 0; r < kGridCapacity; ++r)
        for (TCell& cell : p->Cells[r]) {
            scramble(cell, gen);
            makeSound(cell, gen);
        }
    // The layout, counts and folder are set after the noise so they stay valid for a grid save.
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
    // Only cfg is filled. Addon entries 0..used+leftovers-1 are created through addon(i), so the
    // allocated count is used + leftovers (6000 + 50 gives 6050) while only used entries are
    // counted in the file.
    std::mt19937 gen(seed);
    auto p = std::make_unique<TMosaicProject>();
    scramble(p->cfg, gen);
    makeSound(p->cfg, gen);
    p->cfg.ProjectPatternType = kLayoutCircles;
    p->cfg.Vcc = 0;
    p->cfg.Hcc = 0;
    p->cfg.AddonTilesCount = used;
    p->cfg.RootPath.assign(folder);
    for (int i = 0; i < used + leftovers; ++i) {
        scramble(p->addon(i), gen);
        makeSound(p->addon(i), gen);
    }
    return p;
}

// Noise first, then the option fields the reader range-checks get accepted values.
TRenderOption scrambledOptions(unsigned seed)
{
    std::mt19937 gen(seed);
    TRenderOption o;
    scramble(o, gen);
    o.MaxCount = int32_t(gen() % 100001);
    o.RepeatRadius = int32_t(gen() % 101);
    o.RandomLevel = int32_t(gen() % 101);
    o.DiffLabWeight = float(anyIn(gen, 0.5, 5));
    o.DiffRgbWeight = float(anyIn(gen, 0.5, 5));
    o.DitherLevel = float(anyIn(gen, 0, 1));
    o.AlphaBlend = anyIn(gen, 0, 0.25);
    o.ColorAdjust = anyIn(gen, 0, 0.25);
    return o;
}

// Everything a load may change, and what it must not: the whole object's stored state.
QByteArray digest(const TMosaicProject& p, const TRenderOption& o)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QByteArrayView(reinterpret_cast<const char*>(&p.cfg), sizeof p.cfg));
    h.addData(QByteArrayView(reinterpret_cast<const char*>(&p.patterncfg), sizeof p.patterncfg));
    for (int r = 0; r < kGridCapacity; ++r) {
        const std::span<const TCell> row = p.Cells[r].first(kGridCapacity);
        h.addData(QByteArrayView(reinterpret_cast<const char*>(row.data()), static_cast<qsizetype>(row.size_bytes())));
    }
    h.addData(QByteArrayView(reinterpret_cast<const char*>(p.AddonTiles.data()),
                             static_cast<qsizetype>(p.AddonTiles.size() * sizeof(TCell))));
    h.addData(QByteArrayView(reinterpret_cast<const char*>(&o), sizeof o));
    // The two flags are hashed one byte each.
    const char flags[2] = {p.SizeChanged, p.Rendered};
    h.addData(QByteArrayView(flags, 2));
    return h.result();
}

// Runs LoadProjectFile when quick is set and LoadProject otherwise. It passes the path and
// expected message to expectFileError, then requires the project and options to hash the same as
// before the attempt.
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
    // Project files are a 3424-byte header followed by 2664-byte cells. A 60×60 grid stores rows
    // 0..60 of 60 columns: 3424 + 61*60*2664 = 9753664. A circle project with 5001 addons stores
    // only those: 3424 + 5001*2664 = 13326088. With no used addons, the 3 leftovers are not
    // written and only the header remains.
    Case cases[] = {
        {"grid", gridProject(60, 60, dir.filePath(QStringLiteral("grid")), 1), 9753664},
        {"circles", circleProject(5001, 0, dir.filePath(QStringLiteral("circles")), 2), 13326088},
        {"empty", circleProject(0, 3, dir.filePath(QStringLiteral("empty")), 3), 3424},
    };
    for (Case& c : cases) {
        // The folder is created first because a save into a folder that does not exist is refused.
        QDir().mkpath(c.project->cfg.RootPath.str());
        SaveProject(*c.project, scrambledOptions(4));
        EXPECT_EQ(QFileInfo(QDir(c.project->cfg.RootPath.str()).filePath(QStringLiteral("Mosaic.Prj"))).size(), c.size)
            << c.name;
        // ProjectFileSize must predict the same length from the counts alone.
        EXPECT_EQ(ProjectFileSize(c.project->cfg.Vcc, c.project->cfg.Hcc, c.project->cfg.AddonTilesCount), c.size);
    }
    // Quick-save files carry all 100001 addon entries whatever is used, plus a trailing 4-byte
    // count: 3424 + 100001*2664 + 4 = 266406092. A 60×60 grid adds its 61*60 cells, 9750240 bytes,
    // giving 276156332.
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
    // Set so the load can be seen to leave it alone.
    p->SizeChanged = true;
    // Built from the same seed as p, it holds the bytes p's untouched cells must keep.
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

    // The target holds more used and allocated addons than the file carries. Its count drops to
    // 5001, but its allocation stays at 6050 with the extra entries unchanged.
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
    // Each broken file is the good file with one 32-bit value written at a header offset: 256 is
    // the addon count, 260 the rows and 264 the columns, as the messages show.
    auto patched = [&](int offset, int32_t value) { return withInt32At(good, offset, value); };
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    // For missing_addons, a count of 3 makes the expected length 3424 + (3660 + 3)*2664, which is
    // longer than the file. header_only stops inside the 3424-byte header.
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
    // The target differs from every file in layout and content, so any partial load would change
    // its digest. The same project and options are reused through all cases.
    auto p = circleProject(300, 20, QStringLiteral("/elsewhere"), 32);
    TRenderOption options = scrambledOptions(33);
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeWholeFile(path, c.bytes);
        expectRefused(path, c.says, *p, options, false);
    }
    // A path with no file behind it is refused too, again without touching the project.
    expectRefused(dir.filePath(QStringLiteral("no_such.prj")), "cannot be opened", *p, options, false);
}

// Values no control of the program can make, which later code would draw, count or index with.
TEST(ProjectFile, RefusesValuesOutsideTheirRangesNamingTheField)
{
    QTemporaryDir dir;
    auto saved = gridProject(4, 3, dir.path(), 60);
    SaveProject(*saved, scrambledOptions(61));
    const QByteArray good = readWholeFile(dir.filePath(QStringLiteral("Mosaic.Prj")));
    // Writes sizeof(value) bytes at the offset, so the argument's type decides the width. That is
    // why the cases cast to int32_t or float, while plain doubles such as 1e6 write eight bytes.
    auto with = [&good](qint64 offset, auto value) {
        QByteArray b = good;
        std::memcpy(b.data() + offset, &value, sizeof value);
        return b;
    };
    // File offsets of the pattern record and the render options inside the header.
    const qint64 pattern = 528, options = 3360;
    // The cell offset for this 4×3 grid is 3424 + (row*3 + column)*2664 + field. For example,
    // cell(2, 3, f) is 3424 + 11*2664 + f = 32728 + f.
    auto cell = [](int column, int row, size_t field) { return 3424 + (qint64(row) * 3 + column) * 2664 + qint64(field); };
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    const Case cases[] = {
        // Sizes that become bitmaps: the view of a huge PreviewScale took gigabytes.
        {"huge_view.prj", with(offsetof(TprojectCFG, PreviewScale), 1e6), "PreviewScale 1e+06 makes a view of"},
        {"huge_canvas.prj", with(offsetof(TprojectCFG, PreviewBMPsize), int32_t(20000)), "PreviewBMPsize 20000 is outside 0..8192"},
        {"wide_preview.prj", with(offsetof(TprojectCFG, WidthPx), 16972.0), "WidthPx 16972 is outside 0..8192"},
        {"cell_plan.prj", with(offsetof(TprojectCFG, CellPlanBMPsizeHT), int32_t(-5)), "CellPlanBMPsizeHT -5"},
        // Enumerations and finite numbers of the configuration.
        {"kind7.prj", with(offsetof(TprojectCFG, ProjectPatternType), int32_t(7)), "ProjectPatternType 7 is not a layout kind"},
        {"unit9.prj", with(offsetof(TprojectCFG, CanvasUnit), int32_t(9)), "CanvasUnit 9 is not a unit"},
        {"shape999.prj", with(offsetof(TprojectCFG, BaseTileShape), int32_t(999)), "BaseTileShape 999 is not a cell shape code"},
        {"circles.prj", with(offsetof(TprojectCFG, CircleCount), int32_t(-2)), "CircleCount -2 is outside"},
        {"nan_width.prj", with(offsetof(TprojectCFG, FullWidthF), nan), "FullWidthF nan is outside"},
        {"inf_cell.prj", with(offsetof(TprojectCFG, CellWdf), inf), "CellWdf inf is outside"},
        {"ppi.prj", with(offsetof(TprojectCFG, CanvasPPI), -inf), "CanvasPPI -inf"},
        // The pattern inside the project.
        {"groups.prj", with(pattern + offsetof(TpatternCfg, HorzGroupCount), int32_t(9)), "pattern: HorzGroupCount 9"},
        {"rows0.prj", with(pattern + offsetof(TpatternCfg, VertGroupCount), int32_t(0)), "pattern: VertGroupCount 0"},
        // The render options.
        {"radius.prj", with(options + offsetof(TRenderOption, RepeatRadius), int32_t(-5)), "render options: RepeatRadius -5"},
        {"count.prj", with(options + offsetof(TRenderOption, MaxCount), int32_t(-1)), "MaxCount -1"},
        {"random.prj", with(options + offsetof(TRenderOption, RandomLevel), int32_t(1000)), "RandomLevel 1000"},
        {"dither.prj", with(options + offsetof(TRenderOption, DitherLevel), float(inf)), "DitherLevel inf"},
        {"blend.prj", with(options + offsetof(TRenderOption, AlphaBlend), nan), "AlphaBlend nan"},
        // Cells inside the grid.
        {"tile.prj", with(cell(2, 3, offsetof(TCell, TileID)), int32_t(1025)), "cell (2, 3): TileID 1025 is outside the library's 1025 tiles"},
        {"tile_neg.prj", with(cell(0, 0, offsetof(TCell, TileID)), int32_t(-2)), "cell (0, 0): TileID -2"},
        {"cell_shape.prj", with(cell(1, 2, offsetof(TCell, CellShape)), int32_t(999)), "cell (1, 2): CellShape 999"},
        {"rotate.prj", with(cell(1, 1, offsetof(TCell, Rotate)), nan), "cell (1, 1): Rotate nan"},
        {"priority.prj", with(cell(2, 0, offsetof(TCell, PriLevel)), int32_t(4)), "PriLevel 4"},
        {"poly.prj", with(cell(0, 3, offsetof(TCell, CellPolyReal) + offsetof(Tpoly, Count)), int32_t(12)), "CellPolyReal.Count 12"},
        {"row.prj", with(cell(0, 1, offsetof(TCell, CellY)), int32_t(-100000)), "CellY -100000"},
        {"lab.prj", with(cell(2, 2, offsetof(TCell, ICinfo) + 40), float(nan)), "cell (2, 2): ICinfo holds a Lab value"},
    };
    // A circle project that differs from the saved grid, so every refusal is checked against a
    // project it would visibly overwrite.
    auto p = circleProject(30, 2, QStringLiteral("/elsewhere"), 62);
    TRenderOption kept = scrambledOptions(63);
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeWholeFile(path, c.bytes);
        expectRefused(path, c.says, *p, kept, false);
    }
    // The row after the grid is never used: what it holds is not checked.
    const QByteArray outside = with(cell(0, 4, offsetof(TCell, TileID)), int32_t(1 << 30));
    writeWholeFile(dir.filePath(QStringLiteral("outside.prj")), outside);
    LoadProject(dir.filePath(QStringLiteral("outside.prj")), *p, kept);

    // Tile ids are checked against the library the project is opened with.
    const QString file = dir.filePath(QStringLiteral("Mosaic.Prj"));
    // The highest TileID in the grid decides the library size at the boundary. With highest + 1
    // tiles the file loads, but with highest tiles that id is out of range. The .arg call fills
    // both %1 markers with the same number.
    int highest = -1;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) highest = std::max(highest, saved->Cells[r][c].TileID);
    ASSERT_GE(highest, 0);
    LoadProject(file, *p, kept, highest + 1);
    const QByteArray before = digest(*p, kept);
    expectFileError([&] { LoadProject(file, *p, kept, highest); }, file,
                    QStringLiteral("TileID %1 is outside the library's %1 tiles").arg(highest));
    EXPECT_EQ(digest(*p, kept), before);

    // An addon cell of a circle project, in both formats.
    auto circles = circleProject(5, 0, dir.path(), 64);
    circles->addon(3).CellShape = 999;
    SaveProject(*circles, kept);
    expectFileError([&] { LoadProject(file, *p, kept); }, file, QStringLiteral("addon cell 3: CellShape 999"));
    const QString quick = dir.filePath(QStringLiteral("quick.Prj"));
    SaveProjectFile(quick, *circles, kept);
    expectFileError([&] { LoadProjectFile(quick, *p, kept); }, quick, QStringLiteral("addon cell 3: CellShape 999"));
}

// The project's folder is the one its file is read from: a stored RootPath elsewhere (a file made
// on another machine, or by hand) must not send guide cards or pictures there.
TEST(ProjectFile, LoadedProjectLivesInTheFolderItWasReadFrom)
{
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("made")), moved = dir.filePath(QStringLiteral("moved"));
    QDir().mkpath(made);
    QDir().mkpath(moved);
    auto saved = gridProject(2, 2, made, 70);
    SaveProject(*saved, scrambledOptions(71));
    SaveProjectFile(joinPath(made, QStringLiteral("TempMosaic.Prj")), *saved, scrambledOptions(71));
    // Copies each file into another folder with RootPath inside the stored record changed to /etc.
    // Loading from there must set RootPath to the folder the file was read from.
    for (const QString& name : {QStringLiteral("Mosaic.Prj"), QStringLiteral("TempMosaic.Prj")}) {
        TprojectCFG cfg;
        QByteArray bytes = readWholeFile(joinPath(made, name));
        std::memcpy(&cfg, bytes.constData(), sizeof cfg);
        cfg.RootPath.assign(QStringLiteral("/etc"));
        bytes.replace(0, sizeof cfg, QByteArray(reinterpret_cast<const char*>(&cfg), sizeof cfg));
        writeWholeFile(joinPath(moved, name), bytes);
    }
    auto p = std::make_unique<TMosaicProject>();
    TRenderOption options = DefaultRenderOption();
    LoadProject(joinPath(moved, QStringLiteral("Mosaic.Prj")), *p, options);
    EXPECT_EQ(p->cfg.RootPath.str(), moved);
    // Set to another folder first, so the quick-save load is seen to replace it as well.
    p->cfg.RootPath.assign(QStringLiteral("/tmp"));
    LoadProjectFile(joinPath(moved, QStringLiteral("TempMosaic.Prj")), *p, options);
    EXPECT_EQ(p->cfg.RootPath.str(), moved);

    // A folder whose path does not fit the record is refused rather than cut to another folder.
    QString deep = moved;
    while (deep.size() <= 250) deep = joinPath(deep, QStringLiteral("a-rather-long-folder-name"));
    QDir().mkpath(deep);
    QFile::copy(joinPath(moved, QStringLiteral("Mosaic.Prj")), joinPath(deep, QStringLiteral("Mosaic.Prj")));
    expectFileError([&] { LoadProject(joinPath(deep, QStringLiteral("Mosaic.Prj")), *p, options); },
                    joinPath(deep, QStringLiteral("Mosaic.Prj")), QStringLiteral("longer than the 250 bytes"));
}

TEST(ProjectFile, SaveNeedsAnExistingFolder)
{
    QTemporaryDir dir;
    TRenderOption options = DefaultRenderOption();
    // The folder named here is never created.
    auto p = gridProject(2, 2, dir.filePath(QStringLiteral("gone")), 40);
    expectFileError([&] { SaveProject(*p, options); }, dir.filePath(QStringLiteral("gone")),
                    QStringLiteral("does not exist"));
    // An empty RootPath throws as well.
    p->cfg.RootPath.assign(QString());
    EXPECT_THROW(SaveProject(*p, options), CorvaneError);
    // A project whose counts exceed the arrays is not written at all.
    p->cfg.RootPath.assign(dir.path());
    // 101 rows is over the 100-row capacity, so the save throws before creating the file.
    p->cfg.Vcc = 101;
    EXPECT_THROW(SaveProject(*p, options), CorvaneError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Mosaic.Prj"))));
}

// One quick-save file of 254 MiB serves every quick-save test.
class QuickSaveFile : public ::testing::Test {
protected:
    // Built once for the whole suite, because the file is over 254 MiB. The raw pointers live in
    // statics and are deleted in TearDownTestSuite. 5001 used plus 99 leftovers gives 5100
    // allocated entries.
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
    // The target starts with 7000 allocated entries; after loading it holds exactly 5100.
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
    // Saving what was loaded must give an identical quick-save file.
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
    // A grid quick-save leaves no addon entries allocated.
    EXPECT_EQ(p->addonAllocated(), 0);
}

TEST_F(QuickSaveFile, ProjectReaderTakesTheUsedEntriesOnly)
{
    auto p = std::make_unique<TMosaicProject>();
    TRenderOption options = DefaultRenderOption();
    // The project reader accepts the quick-save file but allocates only the 5001 counted entries,
    // not the 99 leftovers.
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
        // The last 4 bytes hold the trailing addon count. Writing 5000 makes it disagree with the
        // header's 5001.
        ASSERT_TRUE(f.seek(f.size() - 4));
        const int32_t other = 5000;
        f.write(reinterpret_cast<const char*>(&other), sizeof other);
    }
    expectRefused(broken, "two addon cell counts disagree (5001 and 5000)", *p, options, true);
    // One byte short of the full length. The 3424-byte cut further down leaves only the header,
    // and both are refused against the full quick-save length.
    ASSERT_TRUE(QFile::resize(broken, 266406091));
    expectRefused(broken, "shorter than the 266406092 bytes", *p, options, true);
    ASSERT_TRUE(QFile::resize(broken, 3424));
    expectRefused(broken, "shorter than the 266406092 bytes", *p, options, true);
    QFile::remove(broken);
}
