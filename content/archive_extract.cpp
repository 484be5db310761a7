#include "content/archive_extract.h"

#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/progress.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace {

// Entries carry one fixed time, so the same content gives the same archive bytes on every build.
constexpr time_t kArchiveTime = 1572566400;  // 2019-11-01

struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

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

QString entryName(zip_t* z, zip_uint64_t i, const QString& archivePath)
{
    const char* name = zip_get_name(z, i, ZIP_FL_ENC_GUESS);
    if (!name) throwFileError(archivePath, QStringLiteral("entry %1 has no readable name").arg(i));
    return QString::fromUtf8(name);
}

} // namespace

bool IsSafeEntryName(const QString& entryName)
{
    if (entryName.isEmpty() || entryName.contains(QLatin1Char('\\')) || entryName.contains(QChar(0))) return false;
    if (entryName.startsWith(QLatin1Char('/'))) return false;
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

bool ExtractPackage(const QString& archivePath, const QString& targetFolder, Progress& progress)
{
    if (!QFileInfo(archivePath).isFile()) return false;
    ArchiveHandle z = openArchive(archivePath, ZIP_RDONLY | ZIP_CHECKCONS);
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);

    // Every name is checked before anything is written: a hostile archive leaves no trace.
    QStringList names;
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString name = entryName(z.get(), static_cast<zip_uint64_t>(i), archivePath);
        if (!IsSafeEntryName(name))
            throwFileError(archivePath, QStringLiteral("entry \"%1\" would be written outside %2").arg(name, targetFolder));
        names << name;
    }

    const QDir target(targetFolder);
    if (!QDir().mkpath(targetFolder)) throwFileError(targetFolder, QStringLiteral("the folder cannot be created"));
    progress.setRange(static_cast<int>(n));
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString& name = names[static_cast<int>(i)];
        progress.setValue(static_cast<int>(i) + 1);
        progress.setLabel(name);
        progress.keepAlive();

        const QString outPath = target.filePath(name);
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(outPath)) throwFileError(outPath, QStringLiteral("the folder cannot be created"));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(outPath).path()))
            throwFileError(QFileInfo(outPath).path(), QStringLiteral("the folder cannot be created"));

        std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(z.get(), static_cast<zip_uint64_t>(i), 0));
        if (!entry)
            throwFileError(archivePath, QStringLiteral("entry \"%1\" cannot be read (%2)")
                                            .arg(name, QString::fromLocal8Bit(zip_strerror(z.get()))));
        AtomicFileWriter out(outPath);
        for (;;) {
            const zip_int64_t got = zip_fread(entry.get(), buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
            if (got < 0)
                throwFileError(archivePath, QStringLiteral("entry \"%1\" is damaged (%2)")
                                                .arg(name, QString::fromLocal8Bit(zip_file_strerror(entry.get()))));
            if (got == 0) break;
            out.write(buffer.constData(), got);
        }
        out.commit();
    }
    progress.setValue(0);
    return true;
}

void CreateArchiveFromFolder(const QString& folder, const QString& archivePath, const QString& entryPrefix)
{
    // libzip writes by file name: it fills the partial file the writer renames when complete.
    AtomicFileWriter out(archivePath);
    ArchiveHandle z = openArchive(out.partialPath(), ZIP_CREATE | ZIP_TRUNCATE);
    const QDir base(folder);
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) files << base.relativeFilePath(it.next());
    files.sort();  // a stable archive for the same content
    for (const QString& rel : files) {
        const QByteArray path = QFile::encodeName(base.filePath(rel));
        zip_source_t* src = zip_source_file(z.get(), path.constData(), 0, -1);
        if (!src) throwFileError(base.filePath(rel), QString::fromLocal8Bit(zip_strerror(z.get())));
        const QString entry = entryPrefix.isEmpty() ? rel : entryPrefix + QLatin1Char('/') + rel;
        const zip_int64_t index = zip_file_add(z.get(), entry.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(src);
            throwFileError(archivePath, QString::fromLocal8Bit(zip_strerror(z.get())));
        }
        const QString suffix = QFileInfo(rel).suffix().toLower();
        const bool packed = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("png");
        zip_set_file_compression(z.get(), static_cast<zip_uint64_t>(index), packed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(z.get(), static_cast<zip_uint64_t>(index), kArchiveTime, 0);
    }
    if (zip_close(z.get()) != 0) throwFileError(archivePath, QString::fromLocal8Bit(zip_strerror(z.get())));
    z.release();
    out.commit();
}
