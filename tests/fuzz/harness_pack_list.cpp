// The pack list: the INI reader, the packs read from it, and where a usable pack may be written.
#include "fuzz/fuzz_support.h"

#include "content/dlc_install.h"
#include "content/dlc_list.h"
#include "content/ini_file.h"
#include "core/core_state.h"
#include "base/errors.h"
#include "base/folder_paths.h"

#include <QDir>

// Parses the input as an INI list and reads its packs. Each usable pack's archive and unpack
// folder are then checked against the user folders, and writing the list and reading it back must
// give the same packs and version.
int FuzzPackList(const uint8_t* data, size_t size)
{
    // Built once per process under the fuzz scratch folder; every pack path below is judged
    // against these folders.
    static const CorePaths paths = CorePaths::startup(joinPath(fuzzScratch(), QStringLiteral("app")),
                                                      joinPath(fuzzScratch(), QStringLiteral("user")));
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    IniFile list;
    try {
        // Only this parse may refuse the input. ReadDlcList below has no try around it, so
        // anything it throws leaves this function.
        list = IniFile::parse(text, QStringLiteral("cld.txt"));
    } catch (const CorvaneError&) {
        return 0;
    }
    const Tdlc dlc = ReadDlcList(list, QStringLiteral("http://127.0.0.1:9/"), paths);
    fuzzExpect(dlc.count >= 0 && dlc.count <= kDlcCapacity, QStringLiteral("%1 packs read").arg(dlc.count));
    // Compared as cleaned paths, so redundant separators and dot segments cannot change whether a
    // path counts as inside.
    const QString userRoot = QDir::cleanPath(paths.UserPath), dlcRoot = QDir::cleanPath(paths.UserDLCPath);
    for (int i = 0; i < dlc.count; ++i) {
        const TdlcItem& item = dlc.item[size_t(i)];
        (void)DlcListLine(item);
        // A refused pack must have its local file, target path and URL all empty.
        if (!item.usable()) {
            fuzzExpect(item.LocalFile.isEmpty() && item.targetpath.isEmpty() && item.url.isEmpty(),
                       QStringLiteral("refused pack %1 keeps a path").arg(i));
            continue;
        }
        const QString archive = QDir::cleanPath(item.LocalFile), into = QDir::cleanPath(item.targetpath);
        // The archive must lie strictly inside the DLC folder, not be that folder itself, and (in
        // the next loop) not be the list file or its temporary file, compared ignoring case.
        fuzzExpect(IsInsideFolder(archive, dlcRoot) && archive != dlcRoot, QStringLiteral("pack %1 is stored at %2").arg(i).arg(archive));
        for (const QString& name : {kDlcListName, kDlcListTempName})
            fuzzExpect(archive.compare(joinPath(dlcRoot, name), Qt::CaseInsensitive) != 0,
                       QStringLiteral("pack %1 is stored over the list").arg(i));
        // The unpack folder must be strictly inside the user folder and must not lie inside the
        // DLC folder.
        fuzzExpect(IsInsideFolder(into, userRoot) && into != userRoot && !IsInsideFolder(into, dlcRoot),
                   QStringLiteral("pack %1 unpacks into %2").arg(i).arg(into));
        fuzzExpect(item.size >= 1 && item.size <= kMaxPackSize, QStringLiteral("pack %1 has size %2").arg(i).arg(item.size));
        try {
            CheckPackPlaces(item, paths);
        } catch (const CorvaneError& e) {
            // Any pack the list reader accepted must also pass the installer's place check; a
            // refusal there is reported as a finding.
            fuzzExpect(false, QStringLiteral("a listed pack is refused on installation: ") + e.message());
        }
    }
    // What is written reads back the same.
    const QByteArray written = list.toText();
    // The round trip is checked only when the written text is within IniFile::kMaxBytes; longer
    // text is skipped.
    if (written.size() <= IniFile::kMaxBytes) {
        // This parse has no try around it, so if the parser rejects text the writer produced, the
        // exception leaves the harness.
        const IniFile again = IniFile::parse(written, QStringLiteral("written"));
        const Tdlc reread = ReadDlcList(again, QStringLiteral("http://127.0.0.1:9/"), paths);
        fuzzExpect(reread.count == dlc.count && DlcListVersion(again) == DlcListVersion(list), QStringLiteral("the list changed when written"));
        for (int i = 0; i < dlc.count; ++i) {
            const TdlcItem &a = dlc.item[size_t(i)], &b = reread.item[size_t(i)];
            // The refusal is compared as well, so a pack that turns from accepted to refused on
            // rewrite is caught.
            fuzzExpect(a.name == b.name && a.content == b.content && a.target == b.target && a.size == b.size &&
                           a.refusal == b.refusal,
                       QStringLiteral("pack %1 changed when written").arg(i));
        }
    }
    return 0;
}
