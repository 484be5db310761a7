// Decoded tile photos kept on disk: read back whole by a later session, refused whenever a file is
// not exactly what its key asks for, and the folder kept within its budget.
#include "core/tile_base_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks that decoded tile images written to a folder come back only for the exact key they were
// written under, that damaged files are refused and then replaced, that a folder over its budget
// is trimmed by file age, and that a memory cache with a store falls back to it. keyOf builds keys
// that differ in every numeric field and in the path, so two indices never match. basePixels draws
// a picture whose corner pixels carry the alpha under test. changeFile rewrites a stored file in
// place, so a test can damage it between a write and a read.
TileBaseKey keyOf(int i, int side = 16)
{
    return TileBaseKey{QStringLiteral("/caps/cap%1.jpg").arg(i), 1700000000000 + i, 4000 + i, side, side, false, true};
}

QImage basePixels(int side, QRgb corner)
{
    // With side 16 the largest channel value is 15 x 15 = 225, so the gradient stays within a
    // byte.
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) image.setPixel(x, y, qRgba(x * 15, y * 15, 99, x + y == 0 ? qAlpha(corner) : 255));
    // Pixel (0, 0) already took the corner's alpha, so a translucent corner leaves two translucent
    // pixels.
    image.setPixel(side - 1, side - 1, corner);
    return image;
}

void changeFile(const QString& path, const std::function<void(QByteArray&)>& change)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    change(bytes);
    // Truncate matters: a change that shortens the bytes must leave the file shorter, not keep the
    // old tail.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

TEST(TileBaseStore, ALaterSessionReadsBackWhatWasKept)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Cache/Tile photos");
    for (const bool opaque : {true, false}) {
        SCOPED_TRACE(opaque);
        const QImage image = basePixels(16, opaque ? 0xFF102030u : 0x80102030u);
        // keyOf(opaque) turns the flag into index 1 or 0, so the two rounds use two keys; a fresh
        // store per call shows the image comes back from disk, not from the object.
        TileBaseStore(folder).write(keyOf(opaque), {image, opaque});
        const TileBase back = TileBaseStore(folder).read(keyOf(opaque));
        EXPECT_TRUE(back.image == image);
        EXPECT_EQ(back.opaque, opaque);
    }
    // Another photo, time, size on disk, cut or grey: not found.
    TileBaseKey other = keyOf(1);
    for (const auto& change : std::vector<std::function<void(TileBaseKey&)>>{
             [](TileBaseKey& k) { k.path += "x"; }, [](TileBaseKey& k) { ++k.modifiedMs; },
             [](TileBaseKey& k) { ++k.fileSize; }, [](TileBaseKey& k) { k.width = k.height = 17; },
             [](TileBaseKey& k) { k.gray = true; }}) {
        // Reset each round so the key differs from the written keyOf(1) in exactly one field.
        other = keyOf(1);
        change(other);
        EXPECT_TRUE(TileBaseStore(folder).read(other).image.isNull()) << other.text().toStdString();
    }
    // A store without a folder keeps nothing and finds nothing.
    TileBaseStore none{QString()};
    none.write(keyOf(1), {basePixels(16, 0xFF000000u), true});
    EXPECT_TRUE(none.read(keyOf(1)).image.isNull());
}

TEST(TileBaseStore, ADamagedOrForeignFileIsNotTakenAndIsReplacedByTheNextWrite)
{
    QTemporaryDir dir;
    const TileBaseStore store(dir.path());
    const QImage image = basePixels(16, 0xFF405060u);
    // Same length as keyOf(1)'s text, since each of its numbers differs only in the last digit.
    const QByteArray otherKey = keyOf(2).text().toUtf8();
    const struct {
        const char* damage;
        std::function<void(QByteArray&)> change;
    } cases[] = {
        {"empty", [](QByteArray& b) { b.clear(); }},
        {"cut short by a byte", [](QByteArray& b) { b.chop(1); }},
        {"a byte more", [](QByteArray& b) { b.append('\0'); }},
        {"head only", [](QByteArray& b) { b.truncate(int(sizeof(TileBaseFileHead))); }},
        {"foreign magic", [](QByteArray& b) { b[0] = 'P'; }},
        {"another width", [](QByteArray& b) { b[offsetof(TileBaseFileHead, width)] = 17; }},
        {"an opaque flag of 2", [](QByteArray& b) { b[offsetof(TileBaseFileHead, opaque)] = 2; }},
        {"a byte in the gap", [](QByteArray& b) { b[offsetof(TileBaseFileHead, gap17) + 1] = 1; }},
        {"a huge key length", [](QByteArray& b) { b[offsetof(TileBaseFileHead, keyBytes) + 3] = char(0x7F); }},
        {"another key of the same length", [&](QByteArray& b) {
             // Overwrites the bytes right after the head, so the file stays the same size and only
             // the stored key text changes.
             b.replace(int(sizeof(TileBaseFileHead)), otherKey.size(), otherKey);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        store.write(keyOf(1), {image, true});
        ASSERT_FALSE(store.read(keyOf(1)).image.isNull());
        changeFile(store.fileOf(keyOf(1)), c.change);
        EXPECT_TRUE(store.read(keyOf(1)).image.isNull());
        // Each round rewrites after the damage, proving the next write replaces a refused file.
        store.write(keyOf(1), {image, true});
        EXPECT_TRUE(store.read(keyOf(1)).image == image);
    }
}

TEST(TileBaseStore, AFolderOverItsBudgetLosesItsOldestFiles)
{
    QTemporaryDir dir;
    const QImage image = basePixels(16, 0xFF000000u);
    qint64 fileBytes = 0;
    {
        const TileBaseStore store(dir.path());
        // Times start a day back and step one minute per file, so age order is index order.
        const QDateTime start = QDateTime::currentDateTime().addDays(-1);
        for (int i = 0; i < 8; ++i) {
            store.write(keyOf(i), {image, true});
            QFile f(store.fileOf(keyOf(i)));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(start.addSecs(60 * i), QFileDevice::FileModificationTime));  // 0 is the oldest
            // Every file holds the same image and a key of the same length, so the last size
            // stands for all eight.
            fileBytes = f.size();
        }
        // One leftover part file is two hours old, the other one minute old; only the old one
        // should be removed by the trim.
        for (const auto& [name, age] : {std::pair{"left.part", 2 * 3600}, std::pair{"writing.part", 60}}) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
        }
    }
    // Eight files over a budget of six: trimmed to three quarters of it, four files, the newest.
    const TileBaseStore trimmed(dir.path(), 6 * fileBytes);
    // Budget 6 files, trimmed to 3/4 of it = 4.5 files, so the four newest (4 to 7) stay and 0 to
    // 3 are gone.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(trimmed.read(keyOf(i)).image.isNull(), i < 4) << i;
    EXPECT_FALSE(QFile::exists(dir.filePath("left.part")));
    EXPECT_TRUE(QFile::exists(dir.filePath("writing.part"))) << "another writer's file in progress";
}

TEST(TileBaseStore, ACacheWithAStoreFindsThereWhatItDoesNotHold)
{
    QTemporaryDir dir;
    const auto store = std::make_shared<TileBaseStore>(dir.path());
    const QImage image = basePixels(16, 0xFF708090u);
    TileBaseCache session(TileBaseCache::kDefaultBudget, store);
    // Insert both keeps the image in memory and writes it through the shared store.
    session.insert(keyOf(3), {image, true});  // just decoded: kept here and in the store

    TileBaseCache later(TileBaseCache::kDefaultBudget, store);
    EXPECT_TRUE(later.find(keyOf(3)).image == image);
    EXPECT_TRUE(later.find(keyOf(3)).opaque);
    // readFromStore counts finds answered from disk: the first find loads it, the second is served
    // from memory.
    EXPECT_EQ(later.readFromStore(), 1) << "the second find is answered from memory";
    // Key 4 was never written, so neither memory nor store can answer.
    EXPECT_TRUE(later.find(keyOf(4)).image.isNull());

    TileBaseCache alone;  // without a store: nothing from disk
    EXPECT_TRUE(alone.find(keyOf(3)).image.isNull());
}
