// Unpacking zip archives (first-run content, content packs) without ever writing outside the target.
#pragma once

#include <QString>
#include <QStringList>

class Progress;

// What an archive may unpack to: 20 times its size (but at least 64 MiB, since one tile library
// file is 33 MB of mostly empty slots that deflate to almost nothing), at most 4 GiB, and at most
// `freeSpace` bytes when that is known (>= 0).
inline constexpr qint64 kExtractionRatio = 20;
inline constexpr qint64 kExtractionFloor = qint64(64) << 20;
inline constexpr qint64 kExtractionCap = qint64(4) << 30;
qint64 DefaultExtractionLimit(qint64 archiveSize, qint64 freeSpace);

// Unpacks every entry of `archivePath` into `targetFolder`, recreating sub-folders and replacing
// existing files. Everything is unpacked into a hidden folder beside the target first and moved
// in only when every entry came out whole, so a failure leaves the target as it was. Reports
// setRange(entry count), then per entry setValue(1-based count) and setLabel(entry name as
// stored), keepAlive(). A missing archive is skipped silently (returns false). Throws CorvaneError
// naming the archive, with nothing written: when it cannot be opened or is damaged; when an
// entry's name is absolute or climbs out of the target folder (".."); when the entries' declared
// sizes add up to more than DefaultExtractionLimit (of the archive's size and the target's free
// space) or `limit`; when an entry unpacks to more or fewer bytes than it declares.
bool ExtractPackage(const QString& archivePath, const QString& targetFolder, Progress& progress);
bool ExtractPackage(const QString& archivePath, const QString& targetFolder, Progress& progress, qint64 limit);

// The entry names of an archive, in archive order. Throws CorvaneError naming the archive.
QStringList ArchiveEntries(const QString& archivePath);

// True when `entryName` stays inside the folder it is unpacked into: relative, no ".." step,
// no drive letter or backslash tricks.
bool IsSafeEntryName(const QString& entryName);

// Writes a zip archive of every file below `folder`, named relative to it, deflated (already
// compressed pictures are stored). A non-empty `entryPrefix` ("VuviZez2019") puts every entry under
// that folder name, so the archive unpacks into a folder of its own. Written beside `archivePath`,
// then renamed. Throws CorvaneError.
void CreateArchiveFromFolder(const QString& folder, const QString& archivePath, const QString& entryPrefix = {});
