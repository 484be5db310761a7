#include "content/dlc_install.h"

#include "content/archive_extract.h"
#include "content/dlc_list.h"
#include "core/core_state.h"
#include "base/errors.h"
#include "base/progress.h"

#include <QDir>

namespace {

// The pack window's counting of entries: "k/n" instead of the entry's name.
class EntryCountProgress final : public Progress {
public:
    explicit EntryCountProgress(Progress& shown) : shown_(shown) {}
    void setRange(int maximum, const QString& label) override
    {
        entries_ = maximum;
        shown_.setRange(maximum, label);
    }
    void setValue(int value) override
    {
        shown_.setValue(value);
        if (value > 0) shown_.setLabel(QStringLiteral("%1/%2").arg(value).arg(entries_));
    }
    void setLabel(const QString&) override {}
    void keepAlive() override { shown_.keepAlive(); }
    bool cancelled() const override { return shown_.cancelled(); }

private:
    Progress& shown_;
    int entries_ = 0;
};

bool isInside(const QString& folder, const QString& parent)
{
    const QString f = QDir::cleanPath(QDir(folder).absolutePath());
    const QString p = QDir::cleanPath(QDir(parent).absolutePath());
    return f == p || f.startsWith(p + QLatin1Char('/'));
}

} // namespace

bool InstallPack(const QString& archive, const QString& targetFolder, Progress& progress)
{
    EntryCountProgress counting(progress);
    const auto reset = [&] {
        progress.setValue(0);
        progress.setLabel(QStringLiteral("-/-"));
    };
    bool unpacked = false;
    try {
        unpacked = ExtractPackage(archive, targetFolder, counting);
    } catch (...) {
        reset();
        throw;
    }
    if (unpacked) reset();
    return unpacked;
}

bool InstallDlcItem(const TdlcItem& item, const CorePaths& paths, Progress& progress)
{
    const QString listFile = joinPath(paths.UserDLCPath, kDlcListName);
    if (!item.usable())
        throwFileError(listFile, QStringLiteral("pack \"%1\" is refused: %2").arg(item.name, item.refusal));
    if (!isInside(item.targetpath, paths.UserPath) || !isInside(item.LocalFile, paths.UserDLCPath))
        throwFileError(listFile, QStringLiteral("pack \"%1\" would be written outside %2").arg(item.name, paths.UserPath));
    return InstallPack(item.LocalFile, item.targetpath, progress);
}
