/*
 * Carries out the pack window's two jobs without the window: loading the pack list, and
 * downloading and installing one pack. LoadDlcList has fetchRemoteList download the server's list
 * to a temporary file. It copies that file over "dlc.lst" when it is newer, then reads "dlc.lst"
 * through ReadDlcList and builds one line per pack. DownloadAndInstallPack checks the pack,
 * downloads it unless it is already present, checks the size again and only then installs. Most
 * failures are passed to `tell` as messages instead of being thrown.
 */
#include "content/dlc_manager.h"

#include "content/dlc_download.h"
#include "content/dlc_install.h"
#include "content/ini_file.h"
#include "core/core_state.h"
#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/progress.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

// A list that cannot be parsed becomes a message and an empty optional.
std::optional<IniFile> readList(const QString& path, const DlcTell& tell)
{
    try {
        return IniFile::load(path);
    } catch (const CorvaneError& e) {
        tell(e.message());
        return std::nullopt;
    }
}

struct RemoteList {
    // When this is true but `list` is empty, the server answered with text that is not a pack
    // list.
    bool arrived = false;          // the server sent a list, readable or not
    std::optional<IniFile> list;   // when it is a pack list
};

// Fetches the server's list into "dlc.lst.tmp" and reads it.
RemoteList fetchRemoteList(const QString& server, const QString& tempFile, bool hasLocal, Progress& progress,
                           const DlcTell& tell)
{
    if (server.isEmpty()) {
        tell(hasLocal ? kMsgNoServerLocal : kMsgNoServerNoList);
        return {};
    }
    const QString url = RemoteListUrl(server);
    // When the server cannot be reached, no download is tried and only the fallback message below
    // is given.
    if (UrlReachable(url, progress)) {
        try {
            // The download is capped at the INI reader's byte limit.
            DownloadFile(url, tempFile, progress, IniFile::kMaxBytes);
            // This counts as arrived even when the file cannot be read as a list.
            return {true, readList(tempFile, tell)};
        } catch (const CorvaneError& e) {
            // After a failed download the fallback message below follows, so the user gets two
            // messages.
            tell(kMsgDownloadFailed + QLatin1Char('\n') + e.message());
        }
    }
    tell(hasLocal ? kMsgLocalOnly : kMsgNoList);
    return {};
}

} // namespace

DlcListLoad LoadDlcList(const QString& server, const CorePaths& paths, Progress& progress, const DlcTell& tell)
{
    DlcListLoad result;
    const QString listFile = joinPath(paths.UserDLCPath, kDlcListName);
    const QString tempFile = joinPath(paths.UserDLCPath, kDlcListTempName);
    // Whether a local list exists is sampled once, before the fetch can create one.
    const bool hasLocal = QFileInfo(listFile).isFile();

    const RemoteList fetched = fetchRemoteList(server, tempFile, hasLocal, progress, tell);
    if (const std::optional<IniFile>& remote = fetched.list) {
        // The temporary list stays where it is; only a newer one becomes the local list.
        qint64 localVersion = -1;
        if (hasLocal) {
            try {
                localVersion = DlcListVersion(IniFile::load(listFile));
            } catch (const CorvaneError&) {
                // An unreadable local list is older than any list the server sends.
            }
        }
        // An equal version keeps the local list: with local 3, a remote 3 is not copied and a
        // remote 4 is. A failed copy is the one error thrown.
        if (!hasLocal || localVersion < DlcListVersion(*remote)) CopyFileAtomically(tempFile, listFile);
    } else if (!hasLocal) {
        // A server's text that is no pack list gives an empty list; no list at all changes nothing.
        result.shown = fetched.arrived;
        result.failed = true;
        return result;
    }

    result.shown = true;
    // "dlc.lst" is read again here, whether or not it was just copied.
    const std::optional<IniFile> local = readList(listFile, tell);
    if (!local) {
        result.failed = true;
        return result;
    }
    qint64 listed = 0;
    result.list = ReadDlcList(*local, server, paths, &listed);
    result.version = DlcListVersion(*local);
    if (listed > kDlcCapacity)
        tell(QStringLiteral("%1: the list names %2 packs; the first %3 are shown").arg(listFile).arg(listed).arg(kDlcCapacity));
    // The lines follow the item order, so line k matches item k.
    for (int i = 0; i < result.list.count; ++i) result.lines << DlcListLine(result.list.item[static_cast<size_t>(i)]);
    return result;
}

DlcInstallResult DownloadAndInstallPack(const TdlcItem& item, const CorePaths& paths, Progress& progress,
                                        const DlcTell& tell, const std::function<void()>& refillLists)
{
    // The refusal is checked before anything else, so nothing is fetched for a refused pack.
    if (!item.usable())
        throwFileError(joinPath(paths.UserDLCPath, kDlcListName),
                       QStringLiteral("pack \"%1\" is refused: %2; nothing was downloaded").arg(item.name, item.refusal));
    CheckPackPlaces(item, paths);
    DlcInstallResult result;
    // An archive already present with the exact listed size is not downloaded again.
    if (PackPresent(item.LocalFile, item.size)) {
        result.alreadyDownloaded = true;
        tell(kMsgAlreadyDownloaded);
    } else if (item.url.isEmpty()) {
        tell(kMsgDownloadFailed + QStringLiteral("\nNo DLC server address is set (CORVANE_CONTENT_URL)."));
    } else {
        try {
            // The listed size is passed as the download limit.
            DownloadFile(item.url, item.LocalFile, progress, item.size);
        } catch (const CorvaneError& e) {
            tell(kMsgDownloadFailed + QLatin1Char('\n') + e.message());
        }
    }
    // The progress is reset whether the download ran, failed or was skipped.
    progress.setValue(0);
    progress.setLabel(QStringLiteral("Done"));

    // The size is checked again after the download, so a failed or wrong-sized file is never
    // unpacked.
    if (!PackPresent(item.LocalFile, item.size)) {
        result.line = DlcNotDownloadedLine(item);
        const qint64 actual = LocalFileSize(item.LocalFile);
        if (actual >= 0)
            tell(QStringLiteral("%1: %2 bytes where the list names %3; the pack is not unpacked")
                     .arg(item.LocalFile).arg(actual).arg(item.size));
        return result;
    }
    result.line = DlcReadyLine(item);
    InstallDlcItem(item, paths, progress);
    result.installed = true;
    // The lists are refilled before kMsgInstalled, so the new content is already listed when the
    // user is told.
    if (refillLists) refillLists();
    tell(kMsgInstalled);
    return result;
}
