// The content-pack list: the packs a content server offers, read from its INI list ("cld.txt" on
// the server, "dlc.lst" in the user's pack folder), with the addresses and local paths of each pack
// and the line the pack list shows for it.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

struct CorePaths;
class IniFile;

inline constexpr int kDlcCapacity = 101;  // packs held; a longer list is read up to this count
inline constexpr qint64 kMaxPackSize = (qint64(1) << 31) - 1;  // bytes an archive may have (below 2 GiB)
inline const QString kDlcListName = QStringLiteral("dlc.lst");
inline const QString kDlcListTempName = QStringLiteral("dlc.lst.tmp");
inline const QString kRemoteListName = QStringLiteral("cld.txt");
inline const QString kServerPackFolder = QStringLiteral("dlc/dorv/");
inline const QString kContentServerVariable = QStringLiteral("CORVANE_CONTENT_URL");

// One pack of the list.
struct TdlcItem {
    QString name;        // shown in the list
    QString url;         // the archive on the server, percent-encoded; "" when no server is set
    QString LocalFile;   // UserDLCPath + content
    QString targetpath;  // UserPath + target: where the archive is unpacked
    qint64 size = 0;     // expected archive size in bytes
    QString content;     // the list's values as written
    QString target;
    QString refusal;     // why the pack cannot be used (hostile or empty paths); "" when usable

    bool usable() const { return refusal.isEmpty(); }
};

// The list currently shown: line k of the list shows item[k].
struct Tdlc {
    int count = 0;
    std::array<TdlcItem, kDlcCapacity> item{};
};

// The content server's base address: `text` with a trailing '/', or "" for an empty text.
// Throws CorvaneError when the text is not an http or https address with a host.
QString NormalizeServerUrl(const QString& text);
// NormalizeServerUrl of $CORVANE_CONTENT_URL ("" when unset). Throws CorvaneError naming the variable.
QString ContentServerFromEnvironment();
// True when $CORVANE_CONTENT_URL holds an address: the start screen then offers "Free DLC".
bool ContentServerIsSet();
// server + "dlc/dorv/cld.txt", and server + "dlc/dorv/" + content, percent-encoded.
QString RemoteListUrl(const QString& server);
QString PackUrl(const QString& server, const QString& content);

// Why a pack's content and target values cannot be used, or "" when they can. Both are resolved
// (".", "//" steps) and the places compared, not the spellings: the content must be a relative file
// name below the pack folder `dlcPath` (no "..", not absolute, not the folder itself, not one of the
// list files in any spelling or letter case); the target a relative folder below `userPath`, not
// `userPath` itself and not in or below the pack folder (its archives could replace the list).
QString DlcRefusal(const QString& content, const QString& target, const QString& userPath, const QString& dlcPath);
// The same for the folders as the program lays them out (the pack folder "DLCs" in the data folder),
// for a list made away from any user's folder.
QString DlcRefusal(const QString& content, const QString& target);
// Why a pack's "size" text cannot be its download limit: not a decimal number from 1 to
// kMaxPackSize. "" when it can.
QString DlcSizeRefusal(const QString& sizeText);

// The packs of a parsed list: "Main"/"Count" items (at most kDlcCapacity; a negative count reads
// none) from sections "Item0", "Item1"..., with the defaults "NA" (name, content), 0 (size) and
// "OTHER" (target). A pack refused by DlcRefusal or DlcSizeRefusal (a missing size included) keeps
// the reason in `refusal` and no url or path. `server` "" leaves the urls empty. `listed` receives
// the list's own count.
Tdlc ReadDlcList(const IniFile& list, const QString& server, const CorePaths& paths, qint64* listed = nullptr);
// "Main"/"ver" of a parsed list, 0 when missing.
qint64 DlcListVersion(const IniFile& list);

// The file's size in bytes, -1 when it does not exist or cannot be opened.
qint64 LocalFileSize(const QString& fileName);
// True when the file exists with exactly `size` bytes.
bool PackPresent(const QString& fileName, qint64 size);

// The pack's list line: name + "...............   Ready" when its archive is present with the listed
// size, "...............   Not Downloaded" otherwise, "...............   Unusable: <why>" when refused.
QString DlcListLine(const TdlcItem& item);
QString DlcReadyLine(const TdlcItem& item);
QString DlcNotDownloadedLine(const TdlcItem& item);
