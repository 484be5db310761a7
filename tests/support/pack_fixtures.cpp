/*
 * Builds the byte fixtures of the content-pack tests: pack-list INI text, zip archives written
 * through libzip under exact entry names, and the zip of a generated library, plus a sorted
 * listing of what lies in a folder. zipBytes and libraryPackBytes both work in a QTemporaryDir and
 * read the finished archive back as bytes before the folder is removed on return. libraryPackBytes
 * builds its library with makeEmptyLibrary and writeCapPhotos from the photo fixtures, then zips
 * it with CreateArchiveFromFolder.
 */
#include "pack_fixtures.h"

#include "content/archive_extract.h"
#include "file_fixtures.h"
#include "photo_fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>

QByteArray packListText(qint64 version, const QList<PackListItem>& items, std::optional<qint64> count)
{
    // A given count is written as is, so a list can announce more or fewer items than it holds;
    // without one, Count is items.size().
    QByteArray text = "[Main]\nver=" + QByteArray::number(version) + "\nCount=" +
                      QByteArray::number(count.value_or(items.size())) + "\n";
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PackListItem& item = items[i];
        // Sections are numbered from 0, so two items give [Item0] and [Item1].
        text += "\n[Item" + QByteArray::number(i) + "]\n";
        // Each key is written only when set, so a test can leave any key out of a section.
        if (item.name) text += "name=" + item.name->toUtf8() + "\n";
        if (item.content) text += "content=" + item.content->toUtf8() + "\n";
        if (item.size) text += "size=" + QByteArray::number(*item.size) + "\n";
        if (item.target) text += "target=" + item.target->toUtf8() + "\n";
    }
    return text;
}

QByteArray zipBytes(const std::vector<std::pair<QString, QByteArray>>& entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pack.zip");
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    // The failed open is already recorded by EXPECT_NE; returning empty bytes lets the calling
    // test go on.
    if (!z) return {};
    for (const auto& [name, content] : entries) {
        // libzip frees the copy when the archive is written.
        void* copy = std::malloc(static_cast<size_t>(content.size()) + 1);
        std::memcpy(copy, content.constData(), static_cast<size_t>(content.size()));
        zip_source_t* src = zip_source_buffer(z, copy, static_cast<zip_uint64_t>(content.size()), 1);
        // ZIP_FL_ENC_RAW stores the name bytes unchanged, so names such as "../evil" reach the
        // archive exactly as given.
        EXPECT_GE(zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_RAW), 0) << name.toStdString();
    }
    // libzip writes the entries only at zip_close, so the file is read back after it.
    EXPECT_EQ(zip_close(z), 0);
    return readWholeFile(path);
}

QByteArray libraryPackBytes(const QString& folderName, int tiles)
{
    QTemporaryDir dir;
    const QString libFolder = dir.filePath(folderName);
    QTemporaryDir photos;
    {
        // Ready photos are 60 x 60 while the generated caps are 80 x 80; the inner block destroys
        // the library before its folder is archived.
        auto lib = makeEmptyLibrary(libFolder, 60, 60, folderName);
        for (const QString& photo : writeCapPhotos(photos.path(), tiles, 80, 80)) EXPECT_TRUE(lib->AddImgFile2(photo));
        lib->enableAll();
        lib->SaveTilelib();
        lib->BuildPreview();
    }
    const QString archive = dir.filePath("pack.zip");
    // The third argument puts every entry under folderName.
    CreateArchiveFromFolder(libFolder, archive, folderName);
    return readWholeFile(archive);
}

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    const QDir base(folder);
    // Hidden files are listed too, so a stray dot-file still shows; sorting makes two listings
    // comparable with EXPECT_EQ.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) files << base.relativeFilePath(it.next());
    files.sort();
    return files;
}
