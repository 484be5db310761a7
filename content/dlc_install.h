// Installing a downloaded content pack: its archive unpacked into its folder under the user's data
// folder, never anywhere else.
#pragma once

#include <QString>

class Progress;
struct CorePaths;
struct TdlcItem;

// Unpacks `archive` into `targetFolder` (folders created, existing files replaced). Progress:
// setRange(entry count), then per entry setValue(k) and setLabel("k/n") with keepAlive(); at the end
// setValue(0) and setLabel("-/-"). A missing archive is skipped silently (returns false). Throws
// CorvaneError naming the archive when it is damaged, or when an entry would leave the target
// folder: then nothing is written at all.
bool InstallPack(const QString& archive, const QString& targetFolder, Progress& progress);

// Throws CorvaneError naming the pack list when a pack is refused or its places are not where a
// pack may be written: the archive inside UserDLCPath and neither that folder nor a list file,
// the target inside UserPath but neither UserPath itself nor in the pack folder. Checked once more
// before a download or an installation, for packs that did not come from ReadDlcList.
void CheckPackPlaces(const TdlcItem& item, const CorePaths& paths);

// InstallPack of a listed pack, its archive into its target folder, after checking once more that
// the pack is usable and that the target folder lies inside `paths.UserPath`. Throws CorvaneError
// saying why a pack is refused (nothing is written then) and whatever InstallPack throws.
bool InstallDlcItem(const TdlcItem& item, const CorePaths& paths, Progress& progress);
