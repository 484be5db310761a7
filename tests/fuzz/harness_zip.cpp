// The archive reader: whatever an archive holds, nothing lands outside the target folder and a
// refused archive leaves nothing behind.
#include "fuzz/fuzz_support.h"

#include "content/archive_extract.h"
#include "core/core_state.h"
#include "base/errors.h"
#include "base/progress.h"

#include <QDir>
#include <QDirIterator>

namespace {

// Lists every entry under folder, recursing, as paths relative to it; hidden and system entries
// are included so none is missed.
QStringList entriesBelow(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(folder).relativeFilePath(it.next());
    return found;
}

} // namespace

// Clears the output folder, writes the input as an archive, then lists and extracts it. Afterwards
// the scratch folder may hold only the archive and the output tree, and a failed extraction must
// leave the output empty.
int FuzzZip(const uint8_t* data, size_t size)
{
    static const QString folder = [] {
        const QString f = joinPath(fuzzScratch(), QStringLiteral("zip"));
        QDir().mkpath(f);
        return f;
    }();
    static const QString archive = joinPath(folder, QStringLiteral("in.zip"));
    static const QString target = joinPath(folder, QStringLiteral("out"));
    // Removed first, so files left by an earlier input cannot be blamed on this one.
    QDir(target).removeRecursively();
    writeOverlaid(archive, {QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), qint64(size)});
    // Listing is only exercised; a CorvaneError here does not stop the extraction attempt.
    try {
        (void)ArchiveEntries(archive);
    } catch (const CorvaneError&) {
    }
    bool unpacked = false;
    NullProgress none;
    try {
        // 8 << 20 is 8 MiB, the limit passed to ExtractPackage; if it throws a CorvaneError,
        // unpacked stays false.
        unpacked = ExtractPackage(archive, target, none, qint64(8) << 20);
    } catch (const CorvaneError&) {
    }
    for (const QString& entry : entriesBelow(folder))
        fuzzExpect(entry == QLatin1String("in.zip") || entry == QLatin1String("out") || entry.startsWith(QLatin1String("out/")),
                   QStringLiteral("\"%1\" was written outside the target").arg(entry));
    // A missing target also gives an empty list, so it passes.
    if (!unpacked) fuzzExpect(entriesBelow(target).isEmpty(), QStringLiteral("a refused archive left files behind"));
    QDir(target).removeRecursively();
    return 0;
}
