// corvane-cli packs list|install|make: content packs from a server without the window, and the
// packing of a library or a pattern folder so that any static web server can offer it.
#include "cli/cli_common.h"

#include "content/archive_extract.h"
#include "content/dlc_list.h"
#include "content/dlc_manager.h"
#include "content/ini_file.h"
#include "base/errors.h"
#include "tilelib/tile_library.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <cstdio>

namespace {

// The only option of packs list and packs install; both read it through serverOf.
const std::vector<OptionSpec> kServerOptions = {
    {"--server", "URL", "the content server (default: $CORVANE_CONTENT_URL); packs live under URL/dlc/dorv/"},
};
// The options of packs make alone. The help text marks --out as required, and make enforces this
// itself before any folder is touched.
const std::vector<OptionSpec> kMakeOptions = {
    {"--out", "DIR", "the server's pack folder (served as dlc/dorv/): gets the archive and cld.txt (required)"},
    {"--name", "NAME", "the pack's name in lists (default: the library's name, or the folder's)"},
    {"--content", "FILE.zip", "the archive's file name (default: the folder's name + .zip)"},
    {"--target", "FOLDER", "where it unpacks below the user's data folder (default: Tilelibs or Patterns)"},
};

// Shared by runPacks (no verb, or --help) and by helpShown, which adds the option table of one
// sub-command below it.
void printUsage()
{
    std::printf("Usage: corvane-cli packs list [--server URL]\n"
                "       corvane-cli packs install NAME [--server URL]\n"
                "       corvane-cli packs make FOLDER --out DIR [--name NAME --content FILE.zip --target FOLDER]\n\n"
                "list     loads the server's pack list (or the last one kept) and shows each pack as\n"
                "         Ready or Not Downloaded\n"
                "install  downloads the named pack (unless present) and unpacks it into the data folder\n"
                "make     packs a tile library folder or a folder of patterns into DIR and adds it to\n"
                "         DIR/cld.txt, raising the list's version\n");
}

// Returns true only when help was asked for, after printing the general usage followed by the
// given option table. The caller then returns kExitOk without loading or writing anything.
bool helpShown(const CliArgs& a, const std::vector<OptionSpec>& options)
{
    if (!a.helpRequested()) return false;
    printUsage();
    std::printf("\n%s", optionsHelp(options).toLocal8Bit().constData());
    return true;
}

// Without --server the environment decides. A bad --server value is rethrown as a UsageError with
// the option's name in front, so a mistyped URL ends with the usage exit code rather than a plain
// failure.
QString serverOf(const CliArgs& a)
{
    if (!a.has("--server")) return ContentServerFromEnvironment();
    try {
        return NormalizeServerUrl(a.value("--server"));
    } catch (const CorvaneError& e) {
        throw UsageError(QStringLiteral("--server: ") + e.message());
    }
}

// An unusable item is never looked up on disk. A usable one counts as ready when PackPresent
// accepts its local file for the size the list gives.
QString stateOf(const TdlcItem& item)
{
    if (!item.usable()) return QStringLiteral("unusable");
    return PackPresent(item.LocalFile, item.size) ? QStringLiteral("ready") : QStringLiteral("not downloaded");
}

// The JSON form of one list item, used by both list and install. The "reason" key appears only for
// unusable items and carries their refusal text.
QJsonObject describe(const TdlcItem& item)
{
    QJsonObject o;
    o[QStringLiteral("name")] = item.name;
    o[QStringLiteral("content")] = item.content;
    o[QStringLiteral("target")] = item.target;
    o[QStringLiteral("size")] = item.size;
    o[QStringLiteral("url")] = item.url;
    o[QStringLiteral("localFile")] = item.LocalFile;
    o[QStringLiteral("targetFolder")] = item.targetpath;
    o[QStringLiteral("state")] = stateOf(item);
    if (!item.usable()) o[QStringLiteral("reason")] = item.refusal;
    return o;
}

// Messages go to stderr as they come (stdout keeps the list) and into the JSON result.
DlcTell messageSink(CliContext& ctx, QStringList& messages)
{
    // The lambda keeps ctx and messages by reference, so both must outlive every call of the sink;
    // here messages is a local of list or install that lives through the whole load and download.
    // Each message rewrites the whole "messages" array, so the result always holds every message
    // told so far. In JSON mode nothing goes to stderr.
    return [&ctx, &messages](const QString& message) {
        messages << message;
        ctx.result[QStringLiteral("messages")] = QJsonArray::fromStringList(messages);
        if (!ctx.json) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    };
}

// The server is put into the result before loading, so it is reported even when the load fails.
// The progress stage is finished before the failure check, so an open stage never outlasts the
// error.
DlcListLoad loadList(CliContext& ctx, const CliArgs& a, QStringList& messages)
{
    const QString server = serverOf(a);
    ctx.result[QStringLiteral("server")] = server;
    ctx.progress.stage(QStringLiteral("Pack list"));
    DlcListLoad load = LoadDlcList(server, ctx.state().paths, ctx.progress, messageSink(ctx, messages));
    ctx.progress.finish();
    // The reasons were told already; the error only ends the command.
    if (load.failed) throwFileError(joinPath(ctx.state().paths.UserDLCPath, kDlcListName), QStringLiteral("no pack list could be read"));
    return load;
}

// The text lines come ready-made from the load. The JSON "packs" array is built from the first
// list.count items only.
int list(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, kServerOptions);
    if (helpShown(a, kServerOptions)) return kExitOk;
    if (!a.positional().isEmpty()) throw UsageError(QStringLiteral("packs list takes no arguments"));
    QStringList messages;
    const DlcListLoad load = loadList(ctx, a, messages);
    QJsonArray packs;
    for (int i = 0; i < load.list.count; ++i) packs.append(describe(load.list.item[static_cast<size_t>(i)]));
    ctx.result[QStringLiteral("listVersion")] = load.version;
    ctx.result[QStringLiteral("packs")] = packs;
    for (const QString& line : load.lines) ctx.say(line);
    return kExitOk;
}

int install(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, kServerOptions);
    if (helpShown(a, kServerOptions)) return kExitOk;
    // Exactly one positional argument: the pack's name as it appears in the list.
    if (a.positional().size() != 1) throw UsageError(QStringLiteral("packs install needs the name of one pack"));
    const QString name = a.positional().first();
    QStringList messages;
    const DlcListLoad load = loadList(ctx, a, messages);
    // Linear search by exact, case-sensitive name. The first match wins, so a later item with the
    // same name can never be installed this way.
    const TdlcItem* item = nullptr;
    for (int i = 0; i < load.list.count && !item; ++i)
        if (load.list.item[static_cast<size_t>(i)].name == name) item = &load.list.item[static_cast<size_t>(i)];
    // A missing name is a failure (exit 1), not a usage error. The message names the local list
    // file and how many packs it lists.
    if (!item)
        throw CorvaneError(QStringLiteral("%1: no pack named \"%2\" among the %3 listed")
                               .arg(joinPath(ctx.state().paths.UserDLCPath, kDlcListName), name)
                               .arg(load.list.count));

    // The pack is described before the download, so its "state" in the result is the state before
    // installing.
    ctx.result[QStringLiteral("pack")] = describe(*item);
    ctx.progress.stage(QStringLiteral("Pack ") + name);
    const DlcInstallResult done = DownloadAndInstallPack(*item, ctx.state().paths, ctx.progress, messageSink(ctx, messages));
    ctx.progress.finish();
    ctx.result[QStringLiteral("alreadyDownloaded")] = done.alreadyDownloaded;
    ctx.result[QStringLiteral("installed")] = done.installed;
    // Both flags are in the result before this check, so the JSON output shows them even when the
    // install failed.
    if (!done.installed) throwFileError(item->LocalFile, QStringLiteral("the pack was not installed"));
    ctx.addFile(item->LocalFile);
    ctx.result[QStringLiteral("installedInto")] = item->targetpath;
    ctx.say(done.line);
    return kExitOk;
}

// Packs FOLDER into an archive in --out and enters it in that folder's list file. Every argument
// and the existing list are checked before the archive is written.
int make(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, kMakeOptions);
    if (helpShown(a, kMakeOptions)) return kExitOk;
    if (a.positional().size() != 1) throw UsageError(QStringLiteral("packs make needs one library or pattern folder"));
    if (!a.has("--out")) throw UsageError(QStringLiteral("packs make needs --out DIR, the server's pack folder"));
    // Made absolute so that a relative path such as "." still yields a real folder name, and so
    // that the containment check further down compares absolute paths.
    const QString source = QDir(a.positional().first()).absolutePath();
    const QString folderName = QFileInfo(source).fileName();

    // A library unpacks into a folder of its own under "Tilelibs"; patterns lie flat in "Patterns".
    QString target, prefix, name;
    // The library test comes first, so a library folder that also holds .pat files is packed as a
    // library.
    if (IsTileLibFolder(source)) {
        target = QStringLiteral("Tilelibs");
        // The archive entries go below a folder named after the library folder; for patterns the
        // prefix stays empty, so they unpack flat.
        prefix = folderName;
        name = ReadTileLibCfg(TileLibFileName(source)).name.str();
    } else if (!QDir(source).entryList({QStringLiteral("*.pat")}, QDir::Files).isEmpty()) {
        target = QStringLiteral("Patterns");
    } else {
        // Any other folder is refused here, before anything is written.
        throwFileError(source, QStringLiteral("neither a tile library (imagelib.dat) nor a folder of patterns (*.pat)"));
    }
    // An empty name, or the "N/A" that a library config may hold, falls back to the folder's name;
    // a given --name then overrides either.
    if (name.isEmpty() || name == QLatin1String("N/A")) name = folderName;
    name = a.value("--name", name);
    target = a.value("--target", target);
    const QString content = a.value("--content", folderName + QStringLiteral(".zip"));
    // Only '/' is refused here; any further rules on the archive name and the target come from
    // DlcRefusal, whose message becomes the usage error.
    if (content.contains(QLatin1Char('/')))
        throw UsageError(QStringLiteral("--content must be a plain file name, not \"%1\"").arg(content));
    if (const QString refusal = DlcRefusal(content, target); !refusal.isEmpty()) throw UsageError(refusal);

    const QString outDir = QDir(a.value("--out")).absolutePath();
    const QString archive = joinPath(outDir, content);
    // The '/' is appended so that a sibling folder is not mistaken for a subfolder: for source
    // /a/lib, --out /a/lib2 passes, while /a/lib or /a/lib/srv is refused.
    if (outDir == source || outDir.startsWith(source + QLatin1Char('/')))
        throw UsageError(QStringLiteral("--out must lie outside the folder being packed"));
    if (!QDir().mkpath(outDir)) throwFileError(outDir, QStringLiteral("the folder cannot be created"));

    // The list is read before anything is written, so a damaged list stops the command cleanly.
    const QString listFile = joinPath(outDir, kRemoteListName);
    // A missing list file starts as an empty list, so the first make creates it.
    IniFile list = QFileInfo::exists(listFile) ? IniFile::load(listFile) : IniFile();
    // A negative or missing Count is treated as 0.
    const qint64 count = std::max<qint64>(0, list.intValue(QStringLiteral("Main"), QStringLiteral("Count"), 0));
    // index == count means "append". The loop stops at the first item whose content equals this
    // archive name, so making the same archive again replaces that item. For example, with Count=3
    // and Item1 holding lib.zip, index becomes 1; with no match, index stays 3 and a new Item3
    // follows.
    qint64 index = count;
    for (qint64 i = 0; i < count && index == count; ++i)
        if (list.value(QStringLiteral("Item%1").arg(i), QStringLiteral("content")) == content) index = i;
    // The capacity only blocks new items; an existing item can still be replaced when the list is
    // full.
    if (index == count && count >= kDlcCapacity)
        throwFileError(listFile, QStringLiteral("the list already holds %1 packs, as many as a list shows").arg(count));

    // The size entered in the list is read back from the archive as written.
    CreateArchiveFromFolder(source, archive, prefix);
    const qint64 size = QFileInfo(archive).size();
    // The version rises on every make, whether the pack was added or updated; a list without a
    // version gets 1.
    const qint64 version = list.intValue(QStringLiteral("Main"), QStringLiteral("ver"), 0) + 1;
    list.setValue(QStringLiteral("Main"), QStringLiteral("ver"), QString::number(version));
    // Count only grows on an append. With count 3, an update of item 1 keeps max(3, 2) = 3, while
    // an append at index 3 gives max(3, 4) = 4.
    list.setValue(QStringLiteral("Main"), QStringLiteral("Count"), QString::number(std::max(count, index + 1)));
    const QString section = QStringLiteral("Item%1").arg(index);
    list.setValue(section, QStringLiteral("name"), name);
    list.setValue(section, QStringLiteral("content"), content);
    list.setValue(section, QStringLiteral("size"), QString::number(size));
    list.setValue(section, QStringLiteral("target"), target);
    list.save(listFile);

    ctx.addFile(archive);
    ctx.addFile(listFile);
    QJsonObject pack;
    pack[QStringLiteral("name")] = name;
    pack[QStringLiteral("content")] = content;
    pack[QStringLiteral("size")] = size;
    pack[QStringLiteral("target")] = target;
    pack[QStringLiteral("item")] = index;
    ctx.result[QStringLiteral("pack")] = pack;
    ctx.result[QStringLiteral("listVersion")] = version;
    // "Added" or "Updated" follows from the same index == count test. The item number shown is
    // counted from 0.
    ctx.say(QStringLiteral("%1 pack \"%2\": %3 (%4 bytes), item %5 of %6, list version %7")
                .arg(index == count ? QStringLiteral("Added") : QStringLiteral("Updated"), name, archive)
                .arg(size).arg(index).arg(listFile).arg(version));
    return kExitOk;
}

} // namespace

// Dispatches the verb and passes the remaining arguments on without it. No verb prints the usage
// and is a usage error (exit 2); --help or -h prints it and succeeds.
int runPacks(CliContext& ctx, const QStringList& args)
{
    const QString verb = args.value(0);
    if (verb.isEmpty() || verb == QLatin1String("--help") || verb == QLatin1String("-h")) {
        printUsage();
        if (verb.isEmpty()) throw UsageError(QStringLiteral("packs needs list, install or make"));
        return kExitOk;
    }
    const QStringList rest = args.mid(1);
    if (verb == QLatin1String("list")) return list(ctx, rest);
    if (verb == QLatin1String("install")) return install(ctx, rest);
    if (verb == QLatin1String("make")) return make(ctx, rest);
    throw UsageError(QStringLiteral("unknown packs command \"%1\" (list, install or make)").arg(verb));
}
