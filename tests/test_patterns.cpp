// Pattern records: where a pattern puts each grid cell, the ".pat" file, and the listing of two folders.
#include "base/errors.h"
#include "patterns/pattern.h"
#include "patterns/supplied_patterns.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// The record is zeroed first. The DefaultPattern test shows DefaultPatternCfg keeps the name and
// gap268 bytes of its argument, so these come out zero rather than indeterminate.
TpatternCfg defaultPattern()
{
    TpatternCfg cfg;
    std::memset(&cfg, 0, sizeof cfg);
    return DefaultPatternCfg(cfg);
}

// A record whose every byte is arbitrary (as files carry leftovers), with valid group counts and
// used groups that a reader accepts: known shapes and finite numbers.
TpatternCfg scrambledPattern(uint32_t seed)
{
    // A seeded mt19937 makes the same seed give the same record, so byte comparisons between runs
    // and cases stay repeatable.
    TpatternCfg cfg;
    std::mt19937 gen(seed);
    // Every byte is filled, padding and groups outside the used block included, so later
    // byte-for-byte checks also cover what a reader does not check.
    auto* bytes = reinterpret_cast<uint8_t*>(&cfg);
    for (size_t i = 0; i < sizeof cfg; ++i) bytes[i] = static_cast<uint8_t>(gen());
    // Three columns by eight rows: groups in columns 3 to 7 keep their random bytes.
    cfg.HorzGroupCount = 3;
    cfg.VertGroupCount = 8;
    std::uniform_real_distribution<double> unit(-2.0, 2.0);
    // fabs of a value in [-2, 2] gives scales in [0, 2]: finite and not negative.
    cfg.Hscale = float(std::fabs(unit(gen)));
    cfg.Vscale = float(std::fabs(unit(gen)));
    // There are twelve shape codes, and gen() % 12 picks one for each used group. The other group
    // fields are drawn from [-2, 2], so they are all finite.
    const int shapes[] = {0, 1, 10, 20, 30, 32, 40, 41, 42, 60, 61, 80};
    for (int r = 0; r < cfg.VertGroupCount; ++r)
        for (int c = 0; c < cfg.HorzGroupCount; ++c)
            cfg.CellGroup[r][c] = {shapes[gen() % 12], float(unit(gen)), unit(gen), unit(gen), unit(gen), unit(gen)};
    return cfg;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A copy of the raw record. Its size is the file size a reader expects, 2832 bytes, as the short
// and long cases below show.
QByteArray recordBytes(const TpatternCfg& cfg)
{
    return QByteArray(reinterpret_cast<const char*>(&cfg), sizeof cfg);
}

} // namespace

// The case for 20_Ellipse_22.pat at (2, 3): row 3 wraps to group row 1, which has a half-cell
// horizontal offset. So left = 2 x 10 + 0.5 x 10 = 25 and top = 3 x 0.88 x 10 = 26.4.
TEST(PatternCellRect, PlacesCellsByTheirGroup)
{
    struct Case {
        const char* pattern;   // supplied file, or "" for the default pattern
        int col, row;
        float gapW, gapH;
        TRectF expected;
    };
    const Case cases[] = {
        // every second column half a cell down
        {"20_Ellipse_11.pat", 1, 0, 0, 0, {10, 5, 20, 15}},
        {"20_Ellipse_11.pat", 2, 0, 0, 0, {20, 0, 30, 10}},
        // group columns wrap: column 5 uses group column 1
        {"20_Ellipse_11.pat", 5, 0, 0, 0, {50, 5, 60, 15}},
        // packed columns: origins 0.88 of a cell apart, cells keep their full width (overlap 1.2)
        {"20_Ellipse_12.pat", 1, 0, 0, 0, {8.8f, 5, 18.8f, 15}},
        // every second row half a cell right; packed rows pull together
        {"20_Ellipse_21.pat", 0, 1, 0, 0, {5, 10, 15, 20}},
        {"20_Ellipse_22.pat", 0, 1, 0, 0, {5, 8.8f, 15, 18.8f}},
        {"20_Ellipse_22.pat", 2, 3, 0, 0, {25, 26.4f, 35, 36.4f}},
        // gaps add once per preceding column and row
        {"", 3, 2, 2, 3, {36, 26, 46, 36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " (" << c.col << ", " << c.row << ")");
        // An empty pattern string, whose first char is the terminator, selects the zeroed default
        // record.
        const TpatternCfg cfg = *c.pattern ? SuppliedPatternCfg(QString::fromLatin1(c.pattern)) : defaultPattern();
        // The cell is 10 x 10. In the gap case (3, 2) with gaps 2 and 3, left = 3 x 10 + 3 x 2 =
        // 36 and top = 2 x 10 + 2 x 3 = 26.
        const TRectF r = GetCellRect(c.col, c.row, 10, 10, c.gapW, c.gapH, cfg);
        // FLOAT_EQ allows a few ulps, because products such as 0.88 x 10 are not exact in float.
        EXPECT_FLOAT_EQ(r.Left, c.expected.Left);
        EXPECT_FLOAT_EQ(r.Top, c.expected.Top);
        EXPECT_FLOAT_EQ(r.Right, c.expected.Right);
        EXPECT_FLOAT_EQ(r.Bottom, c.expected.Bottom);
    }
}

TEST(PatternCellRect, ShapeAndRotationFollowTheWrappedGroup)
{
    TpatternCfg cfg = defaultPattern();
    cfg.HorzGroupCount = 2;
    cfg.VertGroupCount = 3;
    // CellGroup is indexed [row][column], while GetGroupShape takes (cfg, column, row).
    cfg.CellGroup[2][1].Shape = 60;
    cfg.CellGroup[2][1].Rotate = 0.5f;
    EXPECT_EQ(GetGroupShape(cfg, 5, 8), 60);     // 5 mod 2 = 1, 8 mod 3 = 2
    EXPECT_FLOAT_EQ(GetGroupRotate(cfg, 5, 8), 0.5f);
    // A neighbouring group keeps the default rectangle shape 1.
    EXPECT_EQ(GetGroupShape(cfg, 4, 8), 1);
    EXPECT_EQ(GetGroupShape(cfg, 5, 7), 1);
}

TEST(PatternCellRect, GroupCountsOutsideTheBlockStayInsideIt)
{
    // A record that never went through the file check (e.g. half edited) must not divide by
    // zero or read past the 8 x 8 block.
    TpatternCfg cfg = defaultPattern();
    cfg.CellGroup[0][0].Shape = 30;
    cfg.CellGroup[7][7].Shape = 80;
    cfg.HorzGroupCount = 0;
    cfg.VertGroupCount = -4;
    // With a zero or negative count, lookups still resolve to group [0][0] rather than dividing by
    // zero.
    EXPECT_EQ(GetGroupShape(cfg, 5, 9), 30);
    cfg.HorzGroupCount = 50;
    cfg.VertGroupCount = 50;
    // Counts above 8 still land inside the block: (15, 15) reaches the last group [7][7].
    EXPECT_EQ(GetGroupShape(cfg, 15, 15), 80);
}

TEST(DefaultPattern, OneRectangularGroupAndKeepsNameAndGap)
{
    // Starting from random bytes shows that every field other than the name and gap268 is reset,
    // whatever it held.
    TpatternCfg base = scrambledPattern(3);
    base.Name.assign(QStringLiteral("mine"));
    const TpatternCfg cfg = DefaultPatternCfg(base);
    EXPECT_EQ(cfg.Name.str(), QStringLiteral("mine"));
    // The whole chars buffer is compared, including bytes past the name's length.
    EXPECT_EQ(std::memcmp(cfg.Name.chars, base.Name.chars, sizeof base.Name.chars), 0);
    EXPECT_EQ(std::memcmp(cfg.gap268, base.gap268, sizeof base.gap268), 0);
    EXPECT_EQ(cfg.Hscale, 1.0f);
    EXPECT_EQ(cfg.Vscale, 1.0f);
    EXPECT_EQ(cfg.HorzGroupCount, 1);
    EXPECT_EQ(cfg.VertGroupCount, 1);
    for (const auto& row : cfg.CellGroup)
        for (const TCellGroup& g : row) {
            EXPECT_EQ(g.Shape, 1);
            EXPECT_EQ(g.Rotate, 0.0f);
            EXPECT_EQ(g.Hfactor, 1.0);
            EXPECT_EQ(g.Vfactor, 1.0);
            EXPECT_EQ(g.Hoffset, 0.0);
            EXPECT_EQ(g.Voffset, 0.0);
        }
}

TEST(SuppliedPatterns, FiveRoundPatternsWithTheirPitches)
{
    struct Case {
        const char* file;
        float hscale, vscale;
        int columns, rows;
        TCellGroup second;   // group (0,1) for two columns, (1,0) for two rows
    };
    const Case cases[] = {
        {"20_Ellipse.pat", 1.0f, 1.0f, 1, 1, {}},
        {"20_Ellipse_11.pat", 1.0f, 1.0f, 2, 1, {20, 0.0f, 1.0, 1.0, 0.0, 0.5}},
        {"20_Ellipse_12.pat", 0.88f, 1.0f, 2, 1, {20, 0.0f, 0.88, 1.0, 0.0, 0.5}},
        {"20_Ellipse_21.pat", 1.0f, 1.0f, 1, 2, {20, 0.0f, 1.0, 1.0, 0.5, 0.0}},
        {"20_Ellipse_22.pat", 1.0f, 0.88f, 1, 2, {20, 0.0f, 1.0, 0.88, 0.5, 0.0}},
    };
    const std::vector<SuppliedPattern> patterns = SuppliedPatterns();
    ASSERT_EQ(patterns.size(), std::size(cases));
    for (size_t i = 0; i < patterns.size(); ++i) {
        const Case& c = cases[i];
        const TpatternCfg& cfg = patterns[i].cfg;
        SCOPED_TRACE(c.file);
        EXPECT_EQ(patterns[i].fileName, QString::fromLatin1(c.file));
        // Supplied records carry an empty name.
        EXPECT_EQ(cfg.Name.length, 0);
        EXPECT_EQ(cfg.Hscale, c.hscale);
        EXPECT_EQ(cfg.Vscale, c.vscale);
        EXPECT_EQ(cfg.HorzGroupCount, c.columns);
        EXPECT_EQ(cfg.VertGroupCount, c.rows);
        const TCellGroup& first = cfg.CellGroup[0][0];
        EXPECT_EQ(first.Shape, 20);
        EXPECT_EQ(first.Hfactor, c.hscale == 1.0f ? 1.0 : 0.88);
        EXPECT_EQ(first.Vfactor, c.vscale == 1.0f ? 1.0 : 0.88);
        EXPECT_EQ(first.Hoffset, 0.0);
        EXPECT_EQ(first.Voffset, 0.0);
        if (c.columns * c.rows == 2) {
            const TCellGroup& g = c.columns == 2 ? cfg.CellGroup[0][1] : cfg.CellGroup[1][0];
            // The group is compared byte for byte with the expected brace-initialised group.
            EXPECT_EQ(std::memcmp(&g, &c.second, sizeof g), 0);
        }
        // outside the used block: the default rectangle group
        const TCellGroup& unused = cfg.CellGroup[7][7];
        EXPECT_EQ(unused.Shape, 1);
        EXPECT_EQ(unused.Hfactor, 1.0);
        EXPECT_EQ(unused.Voffset, 0.0);
        // Fetching a pattern by its file name gives the same bytes as the listing.
        EXPECT_EQ(recordBytes(SuppliedPatternCfg(patterns[i].fileName)), recordBytes(cfg));
    }
    // A name that is not among the five supplied patterns throws.
    EXPECT_THROW(SuppliedPatternCfg(QStringLiteral("20_Ellipse_13.pat")), CorvaneError);
}

class PatternFile : public testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(PatternFile, SaveThenLoadReproducesEveryByte)
{
    const TpatternCfg original = scrambledPattern(42);
    const QString file = path(QStringLiteral("mine.pat"));
    // Saving over an existing file replaces it whole.
    writeBytes(file, QByteArray(5000, 'x'));
    SavePatternCfg(file, original);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), recordBytes(original));

    // Loading into a different record makes the byte comparison show that the load overwrote every
    // byte.
    TpatternCfg loaded = defaultPattern();
    LoadPatternCfg(file, loaded);
    EXPECT_EQ(recordBytes(loaded), recordBytes(original));
}

TEST_F(PatternFile, RefusesBadFilesAndKeepsTheRecord)
{
    // Each case patches one field of this seed-9 record, so exactly one thing is wrong in each
    // file.
    const QByteArray good = recordBytes(scrambledPattern(9));
    auto withCounts = [&good](int32_t columns, int32_t rows) {
        QByteArray b = good;
        std::memcpy(b.data() + offsetof(TpatternCfg, HorzGroupCount), &columns, 4);
        std::memcpy(b.data() + offsetof(TpatternCfg, VertGroupCount), &rows, 4);
        return b;
    };
    // A value patched into a record: a field of the pattern, or of its group (row, column).
    auto with = [&good](size_t offset, auto value) {
        QByteArray b = good;
        std::memcpy(b.data() + offset, &value, sizeof value);
        return b;
    };
    auto group = [](int row, int column, size_t field) {
        // Groups are stored row by row in the 8 x 8 block, so (row, column) lies at row x 8 +
        // column. The complaint names them as (column, row): group(7, 2) is reported as "cell
        // group (2, 7)".
        return offsetof(TpatternCfg, CellGroup) + (size_t(row) * 8 + size_t(column)) * sizeof(TCellGroup) + field;
    };
    struct Case {
        const char* name;
        QByteArray bytes;       // null: the file is not created
        const char* complaint;
    };
    // The record is 2832 bytes, so both 2831 and 2833 are refused by length alone.
    const Case cases[] = {
        {"missing.pat", QByteArray(), "does not exist"},
        {"short.pat", good.left(2831), "2831 bytes"},
        {"long.pat", good + QByteArray(1, '\0'), "2833 bytes"},
        {"empty.pat", QByteArray(""), "0 bytes"},
        {"nocolumns.pat", withCounts(0, 1), "HorzGroupCount 0"},
        {"ninecolumns.pat", withCounts(9, 1), "HorzGroupCount 9"},
        {"negativerows.pat", withCounts(2, -1), "VertGroupCount -1"},
        {"shape.pat", with(group(7, 2, offsetof(TCellGroup, Shape)), int32_t(999)), "cell group (2, 7): Shape 999"},
        {"nanfactor.pat", with(group(0, 1, offsetof(TCellGroup, Hfactor)), std::nan("")), "cell group (1, 0): Hfactor nan"},
        {"hugeoffset.pat", with(group(3, 0, offsetof(TCellGroup, Voffset)), 1e300), "Voffset 1e+300"},
        {"infscale.pat", with(offsetof(TpatternCfg, Vscale), std::numeric_limits<float>::infinity()), "Vscale inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        if (!c.bytes.isNull()) writeBytes(file, c.bytes);
        // Comparing the record's bytes before and after shows that a refused load leaves the
        // caller's record untouched.
        TpatternCfg cfg = scrambledPattern(77);
        const QByteArray before = recordBytes(cfg);
        try {
            LoadPatternCfg(file, cfg);
            ADD_FAILURE() << "loaded without complaint";
        } catch (const CorvaneError& e) {
            // Each message starts with the file's path and ": ".
            EXPECT_TRUE(e.message().startsWith(file + QStringLiteral(": "))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.complaint))) << e.what();
        }
        EXPECT_EQ(recordBytes(cfg), before);
    }
}

TEST_F(PatternFile, RefusesAFolderAndAnUnwritableTarget)
{
    // A folder named like a pattern file cannot be loaded.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.pat")));
    TpatternCfg cfg = defaultPattern();
    EXPECT_THROW(LoadPatternCfg(path(QStringLiteral("folder.pat")), cfg), CorvaneError);
    // The save does not create missing parent folders.
    EXPECT_THROW(SavePatternCfg(path(QStringLiteral("no/such/folder/x.pat")), cfg), CorvaneError);
}

TEST_F(PatternFile, ListsTheProgramFolderThenTheUsersIndexAligned)
{
    QDir root(dir.path());
    ASSERT_TRUE(root.mkdir(QStringLiteral("app")));
    ASSERT_TRUE(root.mkdir(QStringLiteral("user")));
    const QByteArray bytes = recordBytes(defaultPattern());
    for (const char* name : {"b.pat", "20_Ellipse.pat", "a.pat", "notes.txt", ".hidden.pat"})
        writeBytes(path(QStringLiteral("app/") + QLatin1String(name)), bytes);
    writeBytes(path(QStringLiteral("user/20_Ellipse.pat")), bytes);
    ASSERT_TRUE(root.mkdir(QStringLiteral("app/folder")));  // folders are not patterns

    // Stale entries must be replaced, not appended to.
    QStringList names{QStringLiteral("stale")}, fullNames{QStringLiteral("stale")};
    ListPatterns(path(QStringLiteral("app")), path(QStringLiteral("user")), names, fullNames);

    // Program-folder entries come first, sorted by name, with the hidden file included. Only .pat
    // files are listed; text files and folders are left out. A name found in both folders appears
    // twice, with the user's copy last.
    const QStringList expected{QStringLiteral(".hidden.pat"), QStringLiteral("20_Ellipse.pat"), QStringLiteral("a.pat"),
                               QStringLiteral("b.pat"), QStringLiteral("20_Ellipse.pat")};
    EXPECT_EQ(names, expected);
    ASSERT_EQ(fullNames.size(), names.size());
    // fullNames holds absolute paths at the same index as names.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fullNames[i], QDir(path(QStringLiteral("app"))).absoluteFilePath(names[i]));
    EXPECT_EQ(fullNames[4], QDir(path(QStringLiteral("user"))).absoluteFilePath(QStringLiteral("20_Ellipse.pat")));

    // A folder that does not exist (the program's data folder may be absent) adds nothing.
    ListPatterns(path(QStringLiteral("nowhere")), path(QStringLiteral("user")), names, fullNames);
    // The second call replaces the earlier listing: only the user folder's single pattern remains.
    EXPECT_EQ(names, QStringList{QStringLiteral("20_Ellipse.pat")});
    EXPECT_EQ(fullNames.size(), 1);
}
