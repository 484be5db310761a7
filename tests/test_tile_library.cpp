// The library file keeps every byte, refuses what does not fit it, and names and lists libraries.
#include "core/core_state.h"
#include "base/errors.h"
#include "support/file_fixtures.h"
#include "tilelib/tile_library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

namespace {

// Upcasts a library to its TTilelibData base, so the byte comparisons below cover only that block
// and none of TTilelib's other members.
const TTilelibData& block(const TTilelib& lib) { return lib; }

// Writes the bytes and hands the path back, so a file can be made and loaded in one expression.
QString writeAndName(const QString& path, const QByteArray& bytes)
{
    writeWholeFile(path, bytes);
    return path;
}

// Every byte of the block pseudo-random, then a valid count, sizes, plain tile names and finite
// signature values: what a well-used library file may hold (leftovers after the names stay noise).
std::unique_ptr<TTilelib> scrambledLibrary(const QString& folder, unsigned seed, int count = 7)
{
    auto lib = std::make_unique<TTilelib>();
    std::mt19937 gen(seed);
    // Fills the whole TTilelibData part with noise first, padding and slots past Count included,
    // so a load or save that skips or zeroes any byte shows up in the byte comparisons.
    auto* bytes = reinterpret_cast<uint8_t*>(static_cast<TTilelibData*>(lib.get()));
    for (size_t i = 0; i < sizeof(TTilelibData); ++i) bytes[i] = static_cast<uint8_t>(gen());
    // The fields a load checks are then overwritten with values it accepts: a count, photo sizes
    // below 2000, and Widthf, Heightf and DPI from 0 to 999.99 in steps of 0.01.
    lib->Count = count;
    lib->cfg.widthPx = int32_t(gen() % 2000);
    lib->cfg.heightPx = int32_t(gen() % 2000);
    for (float* v : {&lib->cfg.Widthf, &lib->cfg.Heightf, &lib->cfg.DPI}) *v = float(gen() % 100000) / 100;
    std::uniform_real_distribution<float> lab(-100, 100);
    // Every slot gets a plain name and Lab values in -100..100 with a fourth component of 1, so no
    // slot keeps a NaN or infinity from the noise.
    for (int i = 0; i < kTileSlots; ++i) {
        TTileItem& item = lib->items[i];
        item.FileName.assign(QStringLiteral("cap %1-%2.jpg").arg(i).arg(gen() % 1000));
        for (TimgColorInfo& info : item.ICinfo) {
            info.ci1.Lab = {lab(gen), lab(gen), lab(gen), 1};
            for (TColorInfo15& c : info.ci4) c.Lab = {lab(gen), lab(gen), lab(gen), 1};
            for (TColorInfo15& c : info.ci64) c.Lab = {lab(gen), lab(gen), lab(gen), 1};
        }
    }
    // Rootpath is set last, and it decides the folder SaveTilelib writes into.
    lib->cfg.Rootpath.assign(folder);
    return lib;
}

// Compares the whole block except Rootpath, which always becomes the folder of the file read.
bool sameExceptRootpath(const TTilelib& a, const TTilelib& b)
{
    // Skipping the first sizeof(Rootpath) bytes leaves out Rootpath only if it lies at the very
    // start of TTilelibData, which the cfg offsets used as file offsets further down also assume.
    constexpr size_t from = sizeof(TtileLibCfg::Rootpath);
    return std::memcmp(reinterpret_cast<const char*>(&block(a)) + from, reinterpret_cast<const char*>(&block(b)) + from,
                       sizeof(TTilelibData) - from) == 0;
}

bool sameBlock(const TTilelib& a, const TTilelib& b)
{
    // Strict byte equality, Rootpath and all leftovers included; used to show that a refused load
    // touched nothing.
    return std::memcmp(&block(a), &block(b), sizeof(TTilelibData)) == 0;
}

}  // namespace

TEST(TileLibraryFile, SaveThenLoadKeepsEveryByteButTheRootpath)
{
    QTemporaryDir dir;
    auto saved = scrambledLibrary(dir.path(), 1);
    saved->SaveTilelib();
    const QString file = TileLibFileName(dir.path());
    // The exact length of a saved file; loads accept only this size and one shorter form.
    EXPECT_EQ(QFileInfo(file).size(), 33371725);

    auto loaded = std::make_unique<TTilelib>();
    // Count is 7 here, so most slots lie past Count, and they must still come back byte for byte.
    loaded->LoadTilelib(file);
    EXPECT_TRUE(sameExceptRootpath(*saved, *loaded));
    // Rootpath comes from where the file was found, made absolute and ending in '/', not from the
    // bytes stored in it.
    EXPECT_EQ(loaded->rootPath(), QDir(dir.path()).absolutePath() + QLatin1Char('/'));
    // Leftovers after a string's length, flag bytes and use counts travel unchanged.
    EXPECT_EQ(std::memcmp(loaded->items[3].FileName.chars, saved->items[3].FileName.chars, 255), 0);
    // Slot 1024 lies far past Count, so its use count is a leftover as well.
    EXPECT_EQ(loaded->items[1024].UseCount, saved->items[1024].UseCount);

    // Saving what was loaded writes the same bytes again (Rootpath aside).
    loaded->cfg.Rootpath = saved->cfg.Rootpath;
    const QByteArray first = readWholeFile(file);
    loaded->SaveTilelib();
    EXPECT_EQ(readWholeFile(file), first);
}

TEST(TileLibraryFile, ALoadLeavesNothingOfWhatTheLibraryHeldBefore)
{
    // Pages of zeros are skipped when the library holds zeros there too: a file of few tiles read
    // over a library full of other bytes must still clear them.
    QTemporaryDir full, sparse;
    // This library carries noise in every byte; the two-tile one below is mostly zeros, which is
    // the case that page skipping could get wrong.
    auto scrambled = scrambledLibrary(full.path(), 5);
    scrambled->SaveTilelib();
    auto few = std::make_unique<TTilelib>();
    few->Count = 2;
    few->items[0].FileName.assign(QStringLiteral("a.jpg"));
    few->items[1].FileName.assign(QStringLiteral("b.jpg"));
    few->items[1].ICinfo[3].ci1.Lab = {1, 2, 3, 1};
    few->ItemEnable[0] = few->ItemEnable[1] = 1;
    few->cfg.Rootpath.assign(sparse.path());
    few->SaveTilelib();

    auto lib = std::make_unique<TTilelib>();
    // Two-tile, then full, then two-tile twice: the third load must wipe the noise the second one
    // left, and the fourth shows that repeating a load changes nothing.
    const TTilelib* expected[] = {few.get(), scrambled.get(), few.get(), few.get()};
    for (const TTilelib* e : expected) {
        SCOPED_TRACE(e == few.get() ? "two tiles" : "every slot used");
        lib->LoadTilelib(TileLibFileName(e->rootPath()));
        EXPECT_TRUE(sameExceptRootpath(*lib, *e));
    }
}

TEST(TileLibraryFile, ShortFormWithoutEnableBlockKeepsTheFlags)
{
    QTemporaryDir dir;
    // Count 335 lets the test check that Count is still read from the shorter file.
    auto saved = scrambledLibrary(dir.path(), 2, 335);
    saved->SaveTilelib();
    const QString file = TileLibFileName(dir.path());
    // Cutting the file to this length gives the shorter form the loader accepts; the between case
    // further down shows that lengths in between are refused.
    ASSERT_TRUE(QFile::resize(file, 33370700));

    auto lib = std::make_unique<TTilelib>();
    // A pattern no file holds, so any flag the load overwrote would show.
    for (int i = 0; i < kTileSlots; ++i) lib->ItemEnable[i] = i % 3 == 0;
    lib->LoadTilelib(file);
    EXPECT_EQ(lib->Count, 335);
    for (int i = 0; i < kTileSlots; ++i) ASSERT_EQ(lib->ItemEnable[i], i % 3 == 0 ? 1 : 0) << "slot " << i;
    // The tile items themselves still load in full from the shorter file.
    EXPECT_EQ(std::memcmp(lib->items, saved->items, sizeof lib->items), 0);
}

TEST(TileLibraryFile, RefusedFilesLeaveTheLibraryAsItWas)
{
    QTemporaryDir dir;
    auto source = scrambledLibrary(dir.path(), 3);
    source->SaveTilelib();
    const QByteArray good = readWholeFile(TileLibFileName(dir.path()));

    // The good file with its Count field replaced; the field's place in the file is its offset in
    // TTilelibData.
    auto withCount = [&](int32_t count) { return withInt32At(good, offsetof(TTilelibData, Count), count); };
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    // Every length other than the full one and the shorter form is refused, as are counts below 0
    // or above 1025.
    const Case cases[] = {
        {"empty.dat", QByteArray(), "0 bytes"},
        {"one_short.dat", good.left(good.size() - 1), "33371724 bytes"},
        {"between.dat", good.left(33370701), "33370701 bytes"},
        {"one_long.dat", good + '\0', "33371726 bytes"},
        {"negative.dat", withCount(-1), "tile count of -1"},
        {"too_many.dat", withCount(1026), "tile count of 1026"},
    };
    // The same seed and folder give byte-identical libraries, so before is a snapshot of lib; its
    // foreign Rootpath would also reveal a load that got halfway.
    auto lib = scrambledLibrary(QStringLiteral("/somewhere/else/"), 4);
    auto before = scrambledLibrary(QStringLiteral("/somewhere/else/"), 4);
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeWholeFile(path, c.bytes);
        // Each case must fail with an error naming the file and holding the case's text, and lib
        // must be unchanged afterwards.
        expectFileError([&] { lib->LoadTilelib(path); }, path, QString::fromLatin1(c.says));
        EXPECT_TRUE(sameBlock(*lib, *before)) << c.name;
    }
    const QString missing = dir.filePath(QStringLiteral("missing.dat"));
    expectFileError([&] { lib->LoadTilelib(missing); }, missing, QStringLiteral("cannot be opened"));
    EXPECT_TRUE(sameBlock(*lib, *before));
    // The edges of the count range are accepted.
    for (int32_t count : {0, 1025}) {
        // 0 and 1025 load without error, so refusal starts just past them.
        writeWholeFile(dir.filePath(QStringLiteral("edge.dat")), withCount(count));
        lib->LoadTilelib(dir.filePath(QStringLiteral("edge.dat")));
        EXPECT_EQ(lib->Count, count);
    }
}

// A tile name becomes a path in "source", "ready" and a saved project's "ready": a name that
// climbs out or names a folder was accepted and let a project save write outside its folder.
TEST(TileLibraryFile, RefusesTileNamesAndValuesThatLeadAstray)
{
    QTemporaryDir dir;
    auto source = scrambledLibrary(dir.path(), 8);
    source->SaveTilelib();
    const QByteArray good = readWholeFile(TileLibFileName(dir.path()));
    // Writes the name as a length byte followed by its characters at the start of the tile's item,
    // where FileName lies in the file; bytes after the name keep the good file's leftovers.
    auto withName = [&](int tile, const QByteArray& name) {
        QByteArray b = good;
        const qint64 at = offsetof(TTilelibData, items) + qint64(tile) * sizeof(TTileItem);
        b[at] = char(name.size());
        b.replace(at + 1, name.size(), name);
        return b;
    };
    // Overwrites the bytes at an offset with any value's raw bytes; cfg offsets are passed
    // unchanged, so the cfg fields are expected at the start of the file.
    auto with = [&](qint64 offset, auto value) {
        QByteArray b = good;
        std::memcpy(b.data() + offset, &value, sizeof value);
        return b;
    };
    // File offset of tile 4, used to place a bad signature value.
    const qint64 item4 = offsetof(TTilelibData, items) + 4 * qint64(sizeof(TTileItem));
    struct Case {
        const char* file;
        QByteArray bytes;
        const char* says;
    };
    // Names are checked for separators of both kinds, '.' and '..', emptiness, a drive prefix and
    // control characters (shown as '?' with their code); photo sizes, DPI and signature values
    // must be in range and finite.
    const Case cases[] = {
        {"climb.dat", withName(2, "../../../etc/passwd"), "tile 2: FileName \"../../../etc/passwd\" holds a folder separator"},
        {"sub.dat", withName(0, "ready/x.jpg"), "tile 0: FileName \"ready/x.jpg\" holds a folder separator"},
        {"back.dat", withName(6, "..\\x.jpg"), "tile 6: FileName"},
        {"dotdot.dat", withName(1, ".."), "tile 1: FileName \"..\" names a folder"},
        {"dot.dat", withName(1, "."), "names a folder"},
        {"empty.dat", withName(3, ""), "tile 3: FileName the name is empty"},
        {"drive.dat", withName(5, "C:caps.jpg"), "tile 5: FileName \"C:caps.jpg\" starts with a drive letter"},
        {"control.dat", withName(4, "cap\n.jpg"), "tile 4: FileName \"cap?.jpg\" holds the control character 10"},
        {"delete.dat", withName(4, "cap\x7f.jpg"), "control character 127"},
        {"huge_photo.dat", with(offsetof(TtileLibCfg, widthPx), int32_t(100000)), "widthPx x heightPx 100000 x"},
        {"negative_photo.dat", with(offsetof(TtileLibCfg, heightPx), int32_t(-1)), "widthPx x heightPx"},
        {"dpi.dat", with(offsetof(TtileLibCfg, DPI), std::nanf("")), "DPI nan"},
        {"signature.dat", with(item4 + offsetof(TTileItem, ICinfo) + 5 * sizeof(TimgColorInfo), std::numeric_limits<float>::infinity()),
         "tile 4 (\""},
    };
    // Again a same-seed pair, so any change a refused file makes to lib shows against before.
    auto lib = scrambledLibrary(QStringLiteral("/somewhere/else/"), 9);
    auto before = scrambledLibrary(QStringLiteral("/somewhere/else/"), 9);
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        writeWholeFile(path, c.bytes);
        expectFileError([&] { lib->LoadTilelib(path); }, path, QString::fromLatin1(c.says));
        EXPECT_TRUE(sameBlock(*lib, *before)) << c.file;
    }
    // A name beyond Count is a leftover, never used as a path.
    lib->LoadTilelib(writeAndName(dir.filePath(QStringLiteral("leftover.dat")), withName(7, "../x")));
    // Tile 7 is the first slot past Count 7, so its bad name was loaded without complaint.
    EXPECT_EQ(lib->Count, 7);

    // Names set in memory are checked when a path is made from them.
    lib->items[1].FileName.assign(QStringLiteral("../../escape.jpg"));
    // The error names the ready folder the path would have been made in.
    expectFileError([&] { lib->GetFullName(1); }, joinPath(lib->rootPath(), QStringLiteral("ready")), QStringLiteral("folder separator"));
    // The source path is checked the same way.
    EXPECT_THROW(lib->GetsourceName(1), CorvaneError);
}

TEST(TileLibraryFile, SaveIntoAMissingFolderNamesIt)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone"));
    auto lib = scrambledLibrary(missing, 5);
    expectFileError([&] { lib->SaveTilelib(); }, missing, QStringLiteral("does not exist"));
    // A failed save leaves no folder behind.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(TileLibraryNames, SourceAndReadyPathsAndRangeChecks)
{
    auto lib = std::make_unique<TTilelib>();
    lib->cfg.Rootpath.assign(QStringLiteral("/libs/caps/"));
    lib->Count = 4;
    lib->items[3].FileName.assign(QStringLiteral("Blue Cap.jpg"));
    // A path is Rootpath, then ready or source, then the tile's name; a Rootpath without a
    // trailing '/' gives the same result.
    EXPECT_EQ(lib->GetFullName(3), QStringLiteral("/libs/caps/ready/Blue Cap.jpg"));
    EXPECT_EQ(lib->GetsourceName(3), QStringLiteral("/libs/caps/source/Blue Cap.jpg"));
    lib->cfg.Rootpath.assign(QStringLiteral("/libs/caps"));  // without a trailing separator
    EXPECT_EQ(lib->GetFullName(3), QStringLiteral("/libs/caps/ready/Blue Cap.jpg"));
    // Ids below 0 or at or past Count are refused, so 4 fails even though the slot exists.
    for (int id : {-1, 4, 1025}) {
        EXPECT_THROW(lib->GetFullName(id), CorvaneError) << id;
        EXPECT_THROW(lib->GetsourceName(id), CorvaneError) << id;
    }
}

TEST(TileLibraryNames, ImgFileExistsIsExactAndLimitedToTheTilesInUse)
{
    auto lib = std::make_unique<TTilelib>();
    lib->Count = 2;
    lib->items[0].FileName.assign(QStringLiteral("red.png"));
    lib->items[1].FileName.assign(QStringLiteral("Green.jpg"));
    lib->items[2].FileName.assign(QStringLiteral("left-over.png"));  // beyond Count
    // Matching is on the whole name and case-sensitive, and only the first Count items are
    // searched, so the leftover name in slot 2 is not found.
    EXPECT_TRUE(lib->ImgFileExists(QStringLiteral("Green.jpg")));
    EXPECT_FALSE(lib->ImgFileExists(QStringLiteral("green.jpg")));
    EXPECT_FALSE(lib->ImgFileExists(QStringLiteral("RED.PNG")));
    EXPECT_FALSE(lib->ImgFileExists(QStringLiteral("red")));
    EXPECT_FALSE(lib->ImgFileExists(QStringLiteral("left-over.png")));
}

TEST(TileLibraryModel, EmptyResetsHeaderAndNamesButKeepsSignaturesAndFlags)
{
    QTemporaryDir dir;
    auto lib = scrambledLibrary(dir.path(), 6, 9);
    const float widthf = lib->cfg.Widthf;
    const TimgColorInfo signature = lib->items[5].ICinfo[7];
    const uint8_t enable = lib->ItemEnable[5];
    // Resets the header fields and clears every name, but leaves signatures, enable flags and
    // Widthf as they were.
    lib->emptytilelib();
    EXPECT_EQ(lib->Count, 0);
    EXPECT_EQ(lib->cfg.brand.str(), QStringLiteral("N/A"));
    EXPECT_EQ(lib->cfg.name.str(), QStringLiteral("N/A"));
    EXPECT_EQ(lib->cfg.widthPx, 400);
    EXPECT_EQ(lib->cfg.heightPx, 300);
    EXPECT_EQ(lib->cfg.shape, 0);
    EXPECT_EQ(lib->cfg.Widthf, widthf);  // no default: the creator sets it
    for (const TTileItem& item : lib->items) ASSERT_EQ(item.FileName.length, 0);
    EXPECT_EQ(std::memcmp(&lib->items[5].ICinfo[7], &signature, sizeof signature), 0);
    EXPECT_EQ(lib->ItemEnable[5], enable);
}

TEST(TileLibraryModel, UseCountsAndEnableFlagsCoverTheTilesInUse)
{
    QTemporaryDir dir;
    auto lib = scrambledLibrary(dir.path(), 7, 5);
    const int32_t leftover = lib->items[5].UseCount;
    // Only the first Count use counts are zeroed.
    lib->ZeroUsecount();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lib->items[i].UseCount, 0);
    EXPECT_EQ(lib->items[5].UseCount, leftover);
    // enableAll sets the flag for each tile in use and clears it for all other slots.
    lib->enableAll();
    for (int i = 0; i < kTileSlots; ++i) ASSERT_EQ(lib->ItemEnable[i], i < 5 ? 1 : 0);

    auto empty = std::make_unique<TTilelib>();
    auto fresh = std::make_unique<TTilelib>();
    // With Count 0, zeroing touches nothing, so the block stays identical to a new library.
    empty->ZeroUsecount();
    EXPECT_TRUE(sameBlock(*empty, *fresh));
}

TEST(TileLibraryFolders, HeaderAndCountOfAFileOrDefaults)
{
    QTemporaryDir dir;
    auto lib = scrambledLibrary(dir.path(), 8, 12);
    lib->cfg.name.assign(QStringLiteral("Caps Lib"));
    lib->SaveTilelib();
    const QString file = TileLibFileName(dir.path());
    // The header and the count are read straight from the file path.
    EXPECT_EQ(ReadTileLibCfg(file).name.str(), QStringLiteral("Caps Lib"));
    EXPECT_EQ(ReadTileLibCount(file), 12);

    const QString missing = dir.filePath(QStringLiteral("nothing/imagelib.dat"));
    // A missing file gives the defaults emptytilelib sets, and a count of 0.
    const TtileLibCfg defaults = ReadTileLibCfg(missing);
    EXPECT_EQ(defaults.name.str(), QStringLiteral("N/A"));
    EXPECT_EQ(defaults.widthPx, 400);
    EXPECT_EQ(ReadTileLibCount(missing), 0);
    EXPECT_EQ(TileLibPreviewName(QStringLiteral("/a/b")), QStringLiteral("/a/b/preview.jpg"));
}

TEST(TileLibraryFolders, ListsProgramLibrariesFirstSortedByFolder)
{
    QTemporaryDir dir;
    const QString app = dir.filePath(QStringLiteral("app"));
    const QString user = dir.filePath(QStringLiteral("user"));
    // Saves an emptied library into a new folder, with a header name only if one is given.
    auto makeLib = [](const QString& folder, const QString& name) {
        QDir().mkpath(folder);
        auto lib = std::make_unique<TTilelib>();
        lib->emptytilelib();
        if (!name.isEmpty()) lib->cfg.name.assign(name);
        lib->cfg.Rootpath.assign(folder);
        lib->SaveTilelib();
    };
    makeLib(app + QStringLiteral("/zeta"), QStringLiteral("Zeta Caps"));
    makeLib(app + QStringLiteral("/alpha"), QStringLiteral("Alpha Caps"));
    // A folder without a library file and a loose file must both be left out of the list.
    QDir().mkpath(app + QStringLiteral("/not_a_library"));
    writeWholeFile(app + QStringLiteral("/loose_file.txt"), "x");
    makeLib(user + QStringLiteral("/mine"), QString());  // header name stays "N/A"

    // names starts with an entry to show that ListTileLibs replaces both lists rather than
    // appending to them.
    QStringList names{QStringLiteral("stale")}, fullNames;
    ListTileLibs(app, user, names, fullNames);
    // Program libraries come first, sorted by folder (alpha before zeta, though added after), then
    // the user's; names are header names and fullNames absolute folders.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alpha Caps"), QStringLiteral("Zeta Caps"), QStringLiteral("N/A")}));
    EXPECT_EQ(fullNames, (QStringList{QDir(app).absoluteFilePath(QStringLiteral("alpha")),
                                      QDir(app).absoluteFilePath(QStringLiteral("zeta")),
                                      QDir(user).absoluteFilePath(QStringLiteral("mine"))}));
    EXPECT_TRUE(IsTileLibFolder(fullNames[0]));
    EXPECT_FALSE(IsTileLibFolder(app + QStringLiteral("/not_a_library")));

    // A missing program folder lists only the user's libraries.
    ListTileLibs(dir.filePath(QStringLiteral("no_such")), user, names, fullNames);
    // Only the user's one library is listed, and the earlier entries are gone.
    EXPECT_EQ(names, QStringList{QStringLiteral("N/A")});
}
