#include "content/first_run.h"

#include "content/archive_extract.h"
#include "core/core_state.h"
#include "base/atomic_file.h"
#include "base/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeResource(const ResourceReader& resources, const QString& name, const QString& path)
{
    const QByteArray bytes = resources(name);
    if (bytes.isEmpty()) throwFileError(path, QStringLiteral("the embedded content \"%1\" is missing from the program").arg(name));
    WriteFileAtomically(path, bytes);
}

} // namespace

QByteArray ReadEmbeddedResource(const QString& name)
{
    QFile f(QStringLiteral(":/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

FirstRunResult InstallFirstRunContent(const CorePaths& paths, const ResourceReader& resources,
                                      ExtractionDisplay& display)
{
    FirstRunResult result;

    const QString patternArchive = joinPath(paths.UserPath, kPatternArchive);
    if (!QFileInfo::exists(patternArchive)) writeResource(resources, QStringLiteral("Resource_2"), patternArchive);
    if (!QFileInfo::exists(joinPath(paths.UserPatternPath, QStringLiteral("20_Ellipse.pat"))) &&
        QFileInfo::exists(patternArchive)) {
        display.begin(QStringLiteral("Pattern"));
        ExtractPackage(patternArchive, paths.UserPatternPath, display);
        display.end();
        result.patternsUnpacked = true;
    }

    const QString libraryArchive = joinPath(paths.UserTilelibPath, kDefaultLibraryArchive);
    const QString libraryFolder = joinPath(paths.UserTilelibPath, kDefaultLibraryFolder);
    // The archive is refreshed on every start so a newer program brings its newer library;
    // identical bytes are not written again.
    const QByteArray embedded = resources(QStringLiteral("Resource_1"));
    if (embedded.isEmpty())
        throwFileError(libraryArchive, QStringLiteral("the embedded content \"Resource_1\" is missing from the program"));
    if (QFileInfo(libraryArchive).size() != embedded.size() || fileBytes(libraryArchive) != embedded)
        writeResource([&](const QString&) { return embedded; }, QStringLiteral("Resource_1"), libraryArchive);

    if (!QFileInfo(libraryFolder).isDir() && QFileInfo::exists(libraryArchive)) {
        const QString partial = libraryFolder + QStringLiteral(".part");
        QDir(partial).removeRecursively();
        display.begin(kDefaultLibraryFolder);
        ExtractPackage(libraryArchive, partial, display);
        display.end();
        if (!QDir().rename(partial, libraryFolder))
            throwFileError(libraryFolder, QStringLiteral("the unpacked library cannot be moved into place"));
        result.libraryUnpacked = true;
    }
    return result;
}
