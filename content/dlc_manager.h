// What the pack window does, without the window: loading the pack list (remote list over local by
// version) and the "Download Selected Package and Install It." sequence. The window and
// corvane-cli both run these; the messages reach the user through `tell`, in order.
#pragma once

#include "content/dlc_list.h"

#include <QString>
#include <QStringList>
#include <functional>

class Progress;
struct CorePaths;

inline const QString kMsgLocalOnly = QStringLiteral("Unable to access DLC server, Loading local file.");
inline const QString kMsgNoList =
    QStringLiteral("Unable to access DLC server, No local file exists, Please connect to internet and try again.");
inline const QString kMsgDownloadFailed = QStringLiteral("Unable to download from DLC server.");
inline const QString kMsgAlreadyDownloaded = QStringLiteral("DLC already downloaded");
inline const QString kMsgInstalled = QStringLiteral("New DLC Installed, You can use it now.");
inline const QString kMsgNoServerLocal =
    QStringLiteral("No DLC server address is set (CORVANE_CONTENT_URL), Loading local file.");
inline const QString kMsgNoServerNoList =
    QStringLiteral("No DLC server address is set (CORVANE_CONTENT_URL), No local file exists.");

using DlcTell = std::function<void(const QString& message)>;

struct DlcListLoad {
    Tdlc list;
    QStringList lines;     // line k shows list.item[k]
    bool shown = false;    // false: no list at all; a window keeps the lines it showed before
    bool failed = false;   // no list could be read (none at all, or not a pack list)
    qint64 version = 0;    // "ver" of the list read
};

// Loads the pack list: downloads server's "dlc/dorv/cld.txt" (when `server` is set and answers)
// to "dlc.lst.tmp" in UserDLCPath and makes it the local "dlc.lst" when there is none or the local
// "ver" is smaller (an unreadable local list counts as older than any); then reads "dlc.lst".
// A downloaded text that is not a pack list is reported and never replaces the local list.
// Messages: kMsgLocalOnly / kMsgNoList when the server cannot be reached, kMsgNoServerLocal /
// kMsgNoServerNoList when `server` is "", kMsgDownloadFailed (with the reason on a second line),
// the reason a list cannot be read, and a note when the list names more than 101 packs.
// Throws CorvaneError only when the local list cannot be written.
DlcListLoad LoadDlcList(const QString& server, const CorePaths& paths, Progress& progress, const DlcTell& tell);

struct DlcInstallResult {
    bool alreadyDownloaded = false;
    bool installed = false;
    QString line;             // the pack's new list line
};

// The download button for one pack: kMsgAlreadyDownloaded when its archive is present with the
// listed size, otherwise a download into its LocalFile (at most the listed size is accepted); then
// progress setValue(0) and setLabel("Done"); when the archive is now present with the listed size,
// InstallDlcItem, `refillLists` (the wizard's library and pattern lists) and kMsgInstalled,
// otherwise a message why it is not unpacked.
// Throws CorvaneError for a refused pack (nothing is fetched or written) and what InstallDlcItem throws.
DlcInstallResult DownloadAndInstallPack(const TdlcItem& item, const CorePaths& paths, Progress& progress,
                                        const DlcTell& tell, const std::function<void()>& refillLists = {});
