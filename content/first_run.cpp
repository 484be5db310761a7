#include "content/first_run.h"

#include "content/archive_extract.h"
#include "core/core_state.h"
#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/memory_pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <cstring>

namespace {

// Whether the file at `path` holds exactly `bytes`. The file is mapped rather than read: the
// library archive is compared at every start, and reading copies its 20 MB first.
bool holdsBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() != bytes.size()) return false;
    if (bytes.isEmpty()) return true;
    if (const uchar* mapped = f.map(0, f.size())) {
        const bool same = std::memcmp(mapped, bytes.constData(), size_t(bytes.size())) == 0;
        f.unmap(const_cast<uchar*>(mapped));
        return same;
    }
    return f.readAll() == bytes;  // a file system that cannot map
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
    const QString path = QStringLiteral(":/") + name;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    // Embedded content lies in the program's read-only data. The library archive alone is about
    // 20 MB, read once at every start: its pages would otherwise stay with the process all session.
    const QResource stored(path);
    if (stored.isValid() && stored.data()) GiveBackReadOnlyPages(stored.data(), std::size_t(stored.size()));
    return bytes;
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
    if (!holdsBytes(libraryArchive, embedded))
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
