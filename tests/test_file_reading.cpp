// Files read whole (settings, stock lists, cap photos, main pictures) are measured before they are read: one far
// larger than such a file can be is refused with its name, and nothing of it is loaded.
#include "base/errors.h"
#include "base/file_reading.h"
#include "core/match_settings.h"
#include "core/picture_files.h"
#include "support/file_fixtures.h"
#include "support/photo_fixtures.h"
#include "tilelib/library_editing.h"
#include "tilelib/tile_library.h"
#include "tilelib/tile_stock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A file of `size` bytes that takes no room on disk: `head`, then a hole.
void writeSparse(const QString& path, const QByteArray& head, qint64 size)
{
    // Resizing past the written head lengthens the file without writing the rest, so only the
    // reported length is large and each reader must refuse from that length alone.
    QFile f(path);
    // A failed fatal assertion here returns from this helper only; the calling test goes on to its
    // read.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(head), head.size());
    ASSERT_TRUE(f.resize(size));
}

}  // namespace

// The limit is inclusive: a 10-byte file reads whole at a limit of 10 but is refused at 9, and a
// missing file gives a different refusal for the same path.
TEST(FileReading, ReadsUpToTheLimitAndRefusesBeyondIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    writeWholeFile(path, QByteArray("0123456789"));
    EXPECT_EQ(ReadWholeFile(path, 10, QStringLiteral("a list")), QByteArray("0123456789"));
    // The refusal names the measured size, the kind of file and the limit.
    expectFileError([&] { ReadWholeFile(path, 9, QStringLiteral("a list")); }, path,
                    QStringLiteral("10 bytes is too long for a list (at most 9)"));
    expectFileError([&] { ReadWholeFile(dir.filePath(QStringLiteral("none.txt")), 9, QStringLiteral("a list")); },
                    dir.filePath(QStringLiteral("none.txt")), QStringLiteral("cannot be opened"));
}

// Each reader takes a path that the test itself wrote, so its refusal can be matched against that
// path and the reader's own phrase.
TEST(FileReading, ReadersRefuseFilesFarTooLargeByName)
{
    QTemporaryDir dir;
    auto lib = makeEmptyLibrary(dir.filePath(QStringLiteral("lib")), 200, 200);
    struct Case {
        QString path;
        QByteArray head;
        qint64 size;
        std::function<void()> read;
        const char* says;
    };
    const QString settingsFolder = dir.filePath(QStringLiteral("project"));
    // Match settings are loaded from a folder, which must exist before its file is written.
    ASSERT_TRUE(QDir().mkpath(settingsFolder));
    const QString photo = dir.filePath(QStringLiteral("huge.jpg"));
    const QString picture = dir.filePath(QStringLiteral("main picture.jpg"));
    // Sizes run from 1 MiB for match settings through 5 MiB for a stock list to 300 MiB for photos
    // and pictures, each after a short head that begins such a file.
    const Case cases[] = {
        {QDir(settingsFolder).filePath(kMatchSettingsFileName), "match=look\n", 1 << 20,
         [&] { LoadMatchSettings(settingsFolder); }, "is too long for match settings"},
        {TileStockFileName(lib->rootPath()), "file,count\n", qint64(5) << 20,
         [&] { ReadTileStock(TileStockFileName(lib->rootPath()), *lib); }, "is too long for a stock list"},
        {photo, "\xFF\xD8\xFF", qint64(300) << 20, [&] { PrepareTilePhoto(*lib, photo); },
         "is too long for a cap photo"},
        {picture, "\xFF\xD8\xFF", qint64(300) << 20, [&] { LoadPicture(picture); }, "is too long for a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        writeSparse(c.path, c.head, c.size);
        expectFileError(c.read, c.path, QString::fromUtf8(c.says));
    }
}
