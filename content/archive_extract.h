// Unpacking zip archives (first-run content, content packs) without ever writing outside the target.
#pragma once

#include <QString>
#include <QStringList>

class Progress;

// Unpacks every entry of `archivePath` into `targetFolder`, recreating sub-folders and replacing
// existing files (each written beside its name, then renamed). Reports setRange(entry count),
// then per entry setValue(1-based count) and setLabel(entry name as stored), keepAlive().
// A missing archive is skipped silently (returns false). Throws CorvaneError naming the archive:
// when it cannot be opened or is damaged (entries already written stay), and when an entry's name
// is absolute or climbs out of the target folder ("..") — checked for all entries before any is
// written, so a hostile archive writes nothing.
bool ExtractPackage(const QString& archivePath, const QString& targetFolder, Progress& progress);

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
