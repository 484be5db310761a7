/*
 * Unpacks a content pack's archive into its folder and shows how far it has got as a count of
 * entries. InstallDlcItem first runs CheckPackPlaces, which throws before anything is written, and
 * then InstallPack. InstallPack wraps the caller's Progress in EntryCountProgress, so the
 * extractor's per-entry labels become "k/n". The shown progress is set back to 0 and "-/-" after a
 * successful unpack or a thrown error, but not when the extractor returns false.
 */
#include "content/dlc_install.h"

#include "content/archive_extract.h"
#include "content/dlc_list.h"
#include "core/core_state.h"
#include "base/errors.h"
#include "base/progress.h"
#include "base/folder_paths.h"

#include <QDir>


namespace {

// The pack window's counting of entries: "k/n" instead of the entry's name.
class EntryCountProgress final : public Progress {
public:
    // Holds only a reference, so the wrapped Progress must outlive this object.
    explicit EntryCountProgress(Progress& shown) : shown_(shown) {}
    // The maximum is kept as the "n" of the later "k/n" labels.
    void setRange(int maximum, const QString& label) override
    {
        entries_ = maximum;
        shown_.setRange(maximum, label);
    }
    void setValue(int value) override
    {
        shown_.setValue(value);
        // For example, setRange(5) then setValue(3) shows "3/5"; a value of 0 leaves the label as
        // it was.
        if (value > 0) shown_.setLabel(QStringLiteral("%1/%2").arg(value).arg(entries_));
    }
    // Labels sent by the extractor are dropped, so only the count appears.
    void setLabel(const QString&) override {}
    void keepAlive() override { shown_.keepAlive(); }
    bool cancelled() const override { return shown_.cancelled(); }

private:
    Progress& shown_;
    int entries_ = 0;
};

} // namespace

bool InstallPack(const QString& archive, const QString& targetFolder, Progress& progress)
{
    EntryCountProgress counting(progress);
    // The reset goes to `progress` itself, because `counting` ignores setLabel.
    const auto reset = [&] {
        progress.setValue(0);
        progress.setLabel(QStringLiteral("-/-"));
    };
    bool unpacked = false;
    try {
        unpacked = ExtractPackage(archive, targetFolder, counting);
    } catch (...) {
        // The display is reset before the error is rethrown, so no count from the failed unpack
        // stays on screen.
        reset();
        throw;
    }
    if (unpacked) reset();
    return unpacked;
}

void CheckPackPlaces(const TdlcItem& item, const CorePaths& paths)
{
    const QString listFile = joinPath(paths.UserDLCPath, kDlcListName);
    // Every check throws with the pack list's path, and each one runs before the archive is
    // touched.
    if (!item.usable())
        throwFileError(listFile, QStringLiteral("pack \"%1\" is refused: %2").arg(item.name, item.refusal));
    if (!IsInsideFolder(item.targetpath, paths.UserPath) || !IsInsideFolder(item.LocalFile, paths.UserDLCPath))
        throwFileError(listFile, QStringLiteral("pack \"%1\" would be written outside %2").arg(item.name, paths.UserPath));
    // Absolute, cleaned paths are compared, so spellings such as "DLCs/./dlc.lst" still match a
    // list file.
    const QString archive = QDir::cleanPath(QDir(item.LocalFile).absolutePath());
    const QString dlcFolder = QDir::cleanPath(QDir(paths.UserDLCPath).absolutePath());
    // The list names are matched ignoring letter case; the archive may be neither the pack folder
    // itself nor either list file.
    for (const QString& list : {kDlcListName, kDlcListTempName})
        if (archive == dlcFolder || archive.compare(joinPath(dlcFolder, list), Qt::CaseInsensitive) == 0)
            throwFileError(listFile, QStringLiteral("pack \"%1\" would be stored over the pack list").arg(item.name));
    const QString into = QDir::cleanPath(QDir(item.targetpath).absolutePath());
    // The target may not be the data folder itself or lie inside the pack folder, where unpacked
    // files could replace the list.
    if (into == QDir::cleanPath(QDir(paths.UserPath).absolutePath()) || IsInsideFolder(into, dlcFolder))
        throwFileError(listFile, QStringLiteral("pack \"%1\" would be unpacked over %2").arg(item.name, into));
}

bool InstallDlcItem(const TdlcItem& item, const CorePaths& paths, Progress& progress)
{
    // The check comes first, so a refused pack leads to no extraction at all.
    CheckPackPlaces(item, paths);
    return InstallPack(item.LocalFile, item.targetpath, progress);
}
