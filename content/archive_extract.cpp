/*
 * Unpacks zip archives into a folder and builds deterministic zip archives from a folder.
 * Extraction runs in two passes: the first checks every entry's name and declared size against a
 * byte limit before anything is written. The second unpacks into a temporary folder beside the
 * target, insisting that each entry yields exactly its declared size. Only then are the files
 * moved into the target by rename. Archive creation writes through an atomic file writer, with
 * sorted entries and one fixed time.
 */
#include "content/archive_extract.h"

#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/paths.h"
#include "base/progress.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Entries carry one fixed time, so the same content gives the same archive bytes on every build.
constexpr time_t kArchiveTime = 1572566400;  // 2019-11-01

// zip_discard drops the handle without writing, so an archive that is never closed on purpose
// leaves no output.
struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveCloser>;

// Closes an entry opened for reading when its unique_ptr goes out of scope, including on a throw.
struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Never returns null. libzip's error code is turned into its message and thrown with the archive
// path.
ArchiveHandle openArchive(const QString& archivePath, int flags)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(archivePath).constData(), flags, &error);
    if (!z) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        throwFileError(archivePath, QStringLiteral("the archive cannot be opened (%1)").arg(why));
    }
    return ArchiveHandle(z);
}

// The name libzip gives with ZIP_FL_ENC_GUESS is read as UTF-8. A null name throws instead of
// giving an empty string.
QString entryName(zip_t* z, zip_uint64_t i, const QString& archivePath)
{
    const char* name = zip_get_name(z, i, ZIP_FL_ENC_GUESS);
    if (!name) throwFileError(archivePath, QStringLiteral("entry %1 has no readable name").arg(i));
    return QString::fromUtf8(name);
}

// Moves every file below `from` to the same place below `to`, creating folders and replacing files
// (a rename within one file system: each file appears whole).
void moveInto(const QString& from, const QString& to)
{
    // The tree is listed in full before anything moves, so renames cannot disturb the iteration.
    // QDir::Hidden takes dot-files along as well.
    const QDir source(from);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList folders, files;
    while (it.hasNext()) {
        const QString path = it.next();
        (it.fileInfo().isDir() ? folders : files) << source.relativeFilePath(path);
    }
    folders.sort();  // parents before their children
    for (const QString& rel : folders)
        if (!QDir().mkpath(joinPath(to, rel))) throwFileError(joinPath(to, rel), QStringLiteral("the folder cannot be created"));
    for (const QString& rel : files) {
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(source.filePath(rel)).toStdString(),
                                QFile::encodeName(joinPath(to, rel)).toStdString(), error);
        if (error)
            throwFileError(joinPath(to, rel), QStringLiteral("the unpacked file cannot be moved into place (%1)")
                                                  .arg(QString::fromStdString(error.message())));
    }
}

} // namespace

// Examples: "a/../b" and "/etc" are refused, "dir/" and "a//b" pass (empty steps are skipped), and
// "C:x" fails on the drive-letter test.
bool IsSafeEntryName(const QString& entryName)
{
    if (entryName.isEmpty() || entryName.contains(QLatin1Char('\\')) || entryName.contains(QChar(0))) return false;
    if (entryName.startsWith(QLatin1Char('/'))) return false;
    // Only the second character is looked at, so any name like "a:b" is refused as well.
    if (entryName.size() >= 2 && entryName[1] == QLatin1Char(':')) return false;  // drive letters
    for (const QString& step : entryName.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (step == QLatin1String("..")) return false;
    return true;
}

QStringList ArchiveEntries(const QString& archivePath)
{
    ArchiveHandle z = openArchive(archivePath, ZIP_RDONLY | ZIP_CHECKCONS);
    QStringList names;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) names << entryName(z.get(), static_cast<zip_uint64_t>(i), archivePath);
    return names;
}

// Examples: a 10 MiB archive allows 200 MiB, a 1 MiB one is raised to the 64 MiB floor, and a 300
// MiB one is capped at 4 GiB. A negative size counts as 0 (the floor). A negative freeSpace leaves
// the limit to these rules alone, while a freeSpace of 0 refuses any entry with bytes.
qint64 DefaultExtractionLimit(qint64 archiveSize, qint64 freeSpace)
{
    qint64 limit = std::min(std::max(kExtractionRatio * std::max<qint64>(archiveSize, 0), kExtractionFloor), kExtractionCap);
    if (freeSpace >= 0) limit = std::min(limit, freeSpace);
    return limit;
}

bool ExtractPackage(const QString& archivePath, const QString& targetFolder, Progress& progress)
{
    // Returns before any free-space lookup, so a missing archive costs nothing.
    if (!QFileInfo(archivePath).isFile()) return false;
    // The free space where the target is or will be: its nearest folder that exists.
    QString existing = QDir::cleanPath(QDir(targetFolder).absolutePath());
    while (!QFileInfo(existing).isDir() && QFileInfo(existing).absolutePath() != existing) existing = QFileInfo(existing).absolutePath();
    // The free space is taken from the nearest existing ancestor found above, since the target
    // itself may not exist yet.
    return ExtractPackage(archivePath, targetFolder, progress,
                          DefaultExtractionLimit(QFileInfo(archivePath).size(), QStorageInfo(existing).bytesAvailable()));
}

bool ExtractPackage(const QString& archivePath, const QString& targetFolder, Progress& progress, qint64 limit)
{
    // Checked again because this overload can be called directly with its own limit.
    if (!QFileInfo(archivePath).isFile()) return false;
    ArchiveHandle z = openArchive(archivePath, ZIP_RDONLY | ZIP_CHECKCONS);
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);

    // Every name and size is checked before anything is written: a hostile archive leaves no trace.
    QStringList names;
    std::vector<qint64> declared;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString name = entryName(z.get(), static_cast<zip_uint64_t>(i), archivePath);
        if (!IsSafeEntryName(name))
            throwFileError(archivePath, QStringLiteral("entry \"%1\" would be written outside %2").arg(name, targetFolder));
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throwFileError(archivePath, QStringLiteral("entry \"%1\" has no readable size").arg(name));
        // Clamping keeps the sum from overflowing. An entry declaring more than the cap is counted
        // as cap + 1, and since that becomes its expected size, it can never unpack whole.
        const qint64 size = st.size > zip_uint64_t(kExtractionCap) ? kExtractionCap + 1 : qint64(st.size);
        total += size;
        // Checked after each entry, so the message names the entry that pushed the total over.
        if (total > limit)
            throwFileError(archivePath, QStringLiteral("unpacks to more than %1 bytes (entry \"%2\" declares %3): an "
                                                       "archive may unpack to 20 times its size, at most 4 GiB and the "
                                                       "free space of %4")
                                            .arg(limit).arg(name).arg(qulonglong(st.size)).arg(targetFolder));
        names << name;
        // declared stays index-aligned with names, and the second pass reads both by entry index.
        declared.push_back(size);
    }

    // Unpacked beside the target first and moved in when every entry is complete, so a damaged or
    // lying archive leaves the target as it was.
    const QString target = QDir::cleanPath(QDir(targetFolder).absolutePath());
    const QFileInfo targetInfo(target);
    // The parent must exist for the staging folder to be created inside it.
    if (!QDir().mkpath(targetInfo.absolutePath()))
        throwFileError(targetInfo.absolutePath(), QStringLiteral("the folder cannot be created"));
    // Example: target "/data/pack" stages in "/data/.pack.unpacking-" plus a unique suffix. Being
    // a sibling puts it on the same file system for the renames, and QTemporaryDir removes it at
    // scope exit, also when a throw leaves early.
    QTemporaryDir staging(joinPath(targetInfo.absolutePath(), QLatin1Char('.') + targetInfo.fileName() + QStringLiteral(".unpacking-XXXXXX")));
    if (!staging.isValid()) throwFileError(target, QStringLiteral("no folder to unpack into can be made beside it (%1)").arg(staging.errorString()));
    const QDir stage(staging.path());

    progress.setRange(static_cast<int>(n));
    // One 64 KiB buffer is reused for every read of every entry.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString& name = names[static_cast<int>(i)];
        progress.setValue(static_cast<int>(i) + 1);
        progress.setLabel(name);
        progress.keepAlive();

        // Joining is sound only because every name passed IsSafeEntryName in the first pass.
        const QString outPath = stage.filePath(name);
        // A trailing slash marks a folder entry: it gets a folder and no data.
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(outPath)) throwFileError(joinPath(target, name), QStringLiteral("the folder cannot be created"));
            continue;
        }
        // A file's folder is made here too, because the archive need not list a folder entry
        // before its files.
        if (!QDir().mkpath(QFileInfo(outPath).path()))
            throwFileError(joinPath(target, name), QStringLiteral("its folder cannot be created"));

        std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(z.get(), static_cast<zip_uint64_t>(i), 0));
        if (!entry)
            throwFileError(archivePath, QStringLiteral("entry \"%1\" cannot be read (%2)")
                                            .arg(name, QString::fromLocal8Bit(zip_strerror(z.get()))));
        QFile out(outPath);
        if (!out.open(QIODevice::WriteOnly)) throwFileError(joinPath(target, name), out.errorString());
        const qint64 expected = declared[static_cast<size_t>(i)];
        qint64 produced = 0;
        for (;;) {
            // zip_fread returns the bytes it decompressed, 0 at the end of the entry, or a
            // negative value on damage.
            const zip_int64_t got = zip_fread(entry.get(), buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
            if (got < 0)
                throwFileError(archivePath, QStringLiteral("entry \"%1\" is damaged (%2)")
                                                .arg(name, QString::fromLocal8Bit(zip_file_strerror(entry.get()))));
            if (got == 0) break;
            produced += got;
            // The declared size is what the limit was checked against: an entry that yields more lies.
            if (produced > expected)
                throwFileError(archivePath, QStringLiteral("entry \"%1\" unpacks to more than the %2 bytes it declares")
                                                .arg(name).arg(expected));
            // Written only after the size check, so the staged file never holds more than the
            // declared bytes.
            if (out.write(buffer.constData(), got) != got) throwFileError(joinPath(target, name), out.errorString());
        }
        // A short entry is refused too, so every staged file has exactly its declared size.
        if (produced != expected)
            throwFileError(archivePath, QStringLiteral("entry \"%1\" unpacks to %2 bytes where it declares %3")
                                            .arg(name).arg(produced).arg(expected));
        out.close();
        // close() flushes buffered data, so a write failure can surface only here.
        if (out.error() != QFile::NoError) throwFileError(joinPath(target, name), out.errorString());
    }
    // Created even for an archive with no entries, so the target exists after success.
    if (!QDir().mkpath(target)) throwFileError(target, QStringLiteral("the folder cannot be created"));
    moveInto(staging.path(), target);
    // Resets the bar once everything is in place.
    progress.setValue(0);
    return true;
}

void CreateArchiveFromFolder(const QString& folder, const QString& archivePath, const QString& entryPrefix)
{
    // libzip writes by file name: it fills the partial file the writer renames when complete.
    AtomicFileWriter out(archivePath);
    // ZIP_TRUNCATE starts the partial file empty even if an earlier one is left there.
    ArchiveHandle z = openArchive(out.partialPath(), ZIP_CREATE | ZIP_TRUNCATE);
    const QDir base(folder);
    QStringList files;
    // Only files are listed, and without QDir::Hidden, so empty folders and hidden files are not
    // archived.
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) files << base.relativeFilePath(it.next());
    files.sort();  // a stable archive for the same content
    for (const QString& rel : files) {
        const QByteArray path = QFile::encodeName(base.filePath(rel));
        // Offset 0 and length -1 take the whole file.
        zip_source_t* src = zip_source_file(z.get(), path.constData(), 0, -1);
        if (!src) throwFileError(base.filePath(rel), QString::fromLocal8Bit(zip_strerror(z.get())));
        const QString entry = entryPrefix.isEmpty() ? rel : entryPrefix + QLatin1Char('/') + rel;
        // ZIP_FL_OVERWRITE replaces an entry that already has this name instead of failing.
        const zip_int64_t index = zip_file_add(z.get(), entry.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // The source was not taken by the archive, so it is freed here before the throw.
            zip_source_free(src);
            throwFileError(archivePath, QString::fromLocal8Bit(zip_strerror(z.get())));
        }
        const QString suffix = QFileInfo(rel).suffix().toLower();
        // Pictures in these formats are already compressed, so they are stored. The suffix is
        // lowercased, so "PNG" counts.
        const bool packed = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("png");
        zip_set_file_compression(z.get(), static_cast<zip_uint64_t>(index), packed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(z.get(), static_cast<zip_uint64_t>(index), kArchiveTime, 0);
    }
    // zip_close writes the archive. On failure the handle is still owned and discarded by
    // ArchiveCloser, and the uncommitted writer leaves archivePath as it was.
    if (zip_close(z.get()) != 0) throwFileError(archivePath, QString::fromLocal8Bit(zip_strerror(z.get())));
    // A successful zip_close has freed the handle, so it is released rather than discarded a
    // second time.
    z.release();
    // Puts the finished partial file under archivePath.
    out.commit();
}
