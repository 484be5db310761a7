/*
 * Turns a parsed INI pack list into packs the program can use, and forms the addresses and list
 * lines for them. A server address goes through NormalizeServerUrl, and PackUrl then appends the
 * pack folder and a content name. For each "ItemN" section, ReadDlcList reads the values and asks
 * DlcRefusal, then DlcSizeRefusal, whether they can be used. It fills url, LocalFile and
 * targetpath only for usable packs. DlcListLine later uses LocalFile and size, through
 * PackPresent, to choose a pack's status text.
 */
#include "content/dlc_list.h"

#include "content/archive_extract.h"
#include "content/ini_file.h"
#include "core/core_state.h"
#include "base/errors.h"
#include "base/folder_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

namespace {

// This is the gap between a pack's name and its status in every list line.
const QString kLineGap = QStringLiteral("...............   ");

} // namespace

QString NormalizeServerUrl(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A blank text means no server is set, which is not an error.
    if (trimmed.isEmpty()) return {};
    // StrictMode makes malformed input invalid instead of being silently corrected, so isValid
    // below rejects it.
    QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        throw CorvaneError(QStringLiteral("\"%1\" is not an http or https address of a content server").arg(trimmed));
    if (url.hasQuery() || url.hasFragment())
        throw CorvaneError(QStringLiteral("\"%1\": a content server address takes no query or fragment").arg(trimmed));
    // The pack paths are appended to the address, so it always names a folder.
    if (!url.path().endsWith(QLatin1Char('/'))) url.setPath(url.path() + QLatin1Char('/'));
    return url.toString(QUrl::FullyEncoded);
}

QString ContentServerFromEnvironment()
{
    const QString value = qEnvironmentVariable(qPrintable(kContentServerVariable));
    try {
        return NormalizeServerUrl(value);
    } catch (const CorvaneError& e) {
        throw CorvaneError(kContentServerVariable + QStringLiteral(": ") + e.message());
    }
}

// Only blankness is tested, so this is true even when ContentServerFromEnvironment would throw for
// the same value.
bool ContentServerIsSet() { return !qEnvironmentVariable(qPrintable(kContentServerVariable)).trimmed().isEmpty(); }

QString PackUrl(const QString& server, const QString& content)
{
    // An empty server gives an empty url, which later tells DownloadAndInstallPack that no server
    // is set.
    if (server.isEmpty()) return {};
    QUrl url(server);
    // Decoded mode: every character of the name is data ('?', '#', '%', spaces are encoded).
    url.setPath(url.path(QUrl::FullyDecoded) + kServerPackFolder + content, QUrl::DecodedMode);
    return url.toString(QUrl::FullyEncoded);
}

QString RemoteListUrl(const QString& server) { return PackUrl(server, kRemoteListName); }

QString DlcRefusal(const QString& content, const QString& target, const QString& userPath, const QString& dlcPath)
{
    if (content.isEmpty()) return QStringLiteral("the pack names no archive (content is empty)");
    // The last path step catches folder-like names: "a/" gives "" and "a/." gives ".", and both
    // are refused.
    const QString last = content.section(QLatin1Char('/'), -1);
    if (!IsSafeEntryName(content) || last.isEmpty() || last == QLatin1String("."))
        return QStringLiteral("content \"%1\" is not a file name inside the pack folder").arg(content);
    // Spellings differ ("./dlc.lst", "a/./dlc.lst"); the places they resolve to are compared.
    const QString dlcFolder = QDir::cleanPath(dlcPath);
    // For example, with dlcPath "/user/DLCs" the content "./dlc.lst" resolves to
    // "/user/DLCs/dlc.lst" and is refused as the pack list.
    const QString local = QDir::cleanPath(dlcFolder + QLatin1Char('/') + content);
    if (local == dlcFolder || !IsInsideFolder(local, dlcFolder))
        return QStringLiteral("content \"%1\" is not a file name inside the pack folder").arg(content);
    for (const QString& list : {kDlcListName, kDlcListTempName})
        if (local.compare(joinPath(dlcFolder, list), Qt::CaseInsensitive) == 0)
            return QStringLiteral("content \"%1\" would replace the pack list").arg(content);

    if (target.isEmpty()) return QStringLiteral("the pack names no folder to unpack into (target is empty)");
    if (!IsSafeEntryName(target)) return QStringLiteral("target \"%1\" leaves the user's data folder").arg(target);
    const QString userFolder = QDir::cleanPath(userPath);
    // A target such as "x/.." resolves to the data folder itself and is refused just below.
    const QString into = QDir::cleanPath(userFolder + QLatin1Char('/') + target);
    if (!IsInsideFolder(into, userFolder)) return QStringLiteral("target \"%1\" leaves the user's data folder").arg(target);
    if (into == userFolder)
        return QStringLiteral("target \"%1\" is the user's data folder itself, not a folder inside it").arg(target);
    // A '/' is appended to both sides, so "/user/DLCsX" is not taken as inside "/user/DLCs" while
    // "/user/DLCs" itself is; ignoring case also catches "dlcs/x".
    if (QString(into + QLatin1Char('/')).startsWith(dlcFolder + QLatin1Char('/'), Qt::CaseInsensitive))
        return QStringLiteral("target \"%1\" lies in the pack folder, beside the pack list").arg(target);
    return {};
}

QString DlcRefusal(const QString& content, const QString& target)
{
    // The folders as CorePaths lays them out: the pack folder "DLCs" inside the user's data folder.
    return DlcRefusal(content, target, QStringLiteral("/user"), QStringLiteral("/user/DLCs"));
}

QString DlcSizeRefusal(const QString& sizeText)
{
    bool ok = false;
    // The text is parsed in base 10 only, so "0x10", "", "-5" and "2147483648" are all refused.
    const qint64 size = sizeText.toLongLong(&ok, 10);
    if (!ok || size < 1 || size > kMaxPackSize)
        return QStringLiteral("size \"%1\" is not a number of bytes from 1 to %2").arg(sizeText).arg(kMaxPackSize);
    return {};
}

Tdlc ReadDlcList(const IniFile& list, const QString& server, const CorePaths& paths, qint64* listed)
{
    const qint64 count = list.intValue(QStringLiteral("Main"), QStringLiteral("Count"), 0);
    // The unclamped count is handed back so the caller can report a list that was cut short.
    if (listed) *listed = count;
    Tdlc dlc;
    // For example, a Count of 250 reads 101 packs, and -3 reads none.
    dlc.count = static_cast<int>(std::clamp<qint64>(count, 0, kDlcCapacity));
    for (int i = 0; i < dlc.count; ++i) {
        const QString section = QStringLiteral("Item%1").arg(i);
        TdlcItem& item = dlc.item[static_cast<size_t>(i)];
        item.name = list.value(section, QStringLiteral("name"), QStringLiteral("NA"));
        // The default "NA" content still goes through DlcRefusal like any other value.
        item.content = list.value(section, QStringLiteral("content"), QStringLiteral("NA"));
        item.size = list.intValue(section, QStringLiteral("size"), 0);
        item.target = list.value(section, QStringLiteral("target"), QStringLiteral("OTHER"));
        item.refusal = DlcRefusal(item.content, item.target, paths.UserPath, paths.UserDLCPath);
        // The size is the download's limit: without a sound one the pack is not fetched at all.
        if (item.usable()) item.refusal = DlcSizeRefusal(list.value(section, QStringLiteral("size"), QStringLiteral("0")));
        // A refused pack keeps no paths, so nothing can be fetched or written for it by mistake.
        if (!item.usable()) continue;
        // Every path is built from values that DlcRefusal accepted just above.
        item.url = PackUrl(server, item.content);
        item.LocalFile = joinPath(paths.UserDLCPath, item.content);
        item.targetpath = joinPath(paths.UserPath, item.target);
    }
    return dlc;
}

qint64 DlcListVersion(const IniFile& list) { return list.intValue(QStringLiteral("Main"), QStringLiteral("ver"), 0); }

qint64 LocalFileSize(const QString& fileName)
{
    // An empty name, a folder or a missing file gives -1 before any open is tried.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return -1;
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.size() : -1;
}

bool PackPresent(const QString& fileName, qint64 size)
{
    const qint64 actual = LocalFileSize(fileName);
    // The size must match exactly, so a partly downloaded archive counts as absent.
    return actual >= 0 && actual == size;
}

QString DlcReadyLine(const TdlcItem& item) { return item.name + kLineGap + QStringLiteral("Ready"); }
QString DlcNotDownloadedLine(const TdlcItem& item) { return item.name + kLineGap + QStringLiteral("Not Downloaded"); }

QString DlcListLine(const TdlcItem& item)
{
    if (!item.usable()) return item.name + kLineGap + QStringLiteral("Unusable: ") + item.refusal;
    // Refused packs are never checked on disk; their line shows the refusal reason instead.
    return PackPresent(item.LocalFile, item.size) ? DlcReadyLine(item) : DlcNotDownloadedLine(item);
}
