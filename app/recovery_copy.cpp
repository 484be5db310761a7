/*
 * Keeps a copy of unsaved work in a "Recovery" folder under the user path, guarded by a lock file
 * beside it so that only the program holding the lock writes or removes that folder. Document
 * signals (an undo index change, a replaced mosaic, becoming modified) restart a single-shot
 * timer, and its timeout calls keepNow to write the copy. Becoming clean drops the copy, and
 * programEnds removes it whatever it holds.
 */
#include "app/recovery_copy.h"

#include "base/errors.h"
#include "base/folder_paths.h"
#include "base/paths.h"
#include "core/project_files.h"
#include "core/project_folder.h"
#include "core/render_view.h"
#include "tilelib/tile_library.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcRecovery, "corvane.recovery", QtInfoMsg)

}  // namespace

RecoveryCopy::RecoveryCopy(AppContext& ctx, QObject* parent) : QObject(parent), ctx_(ctx)
{
    auto lock = std::make_unique<QLockFile>(joinPath(ctx_.state.paths.UserPath, kFolderName + QStringLiteral(".lock")));
    // A lock left by a program that died is stale and taken over; one held by a running program is not.
    if (lock->tryLock(0)) lock_ = std::move(lock);
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The retry runs only when the write failed while a command was busy, after 30000 / 6 =
        // 5000 ms. A write that failed for another reason while idle waits for the next change.
        if (!keepNow() && ctx_.commands.busy()) timer_.start(kDelayMs / 6);  // after the operation
    });
    ProjectDocument& document = ctx_.document;
    connect(&document.undoStack(), &QUndoStack::indexChanged, this, [this] { changed(); });
    connect(&document, &ProjectDocument::mosaicReplaced, this, [this] { changed(); });
    connect(&document, &ProjectDocument::modifiedChanged, this, [this](bool modified) {
        if (modified)
            changed();
        else
            dropCopy();
    });
}

RecoveryCopy::~RecoveryCopy() = default;

QString RecoveryCopy::folder() const
{
    return joinPath(ctx_.state.paths.UserPath, kFolderName);
}

void RecoveryCopy::changed()
{
    // Each change restarts the timer, so a burst of edits gives one copy, written kDelayMs after
    // the last of them.
    if (active() && ctx_.document.isModified()) timer_.start();
}

bool RecoveryCopy::mosaicLivesInCopy() const
{
    const QString root = QDir::cleanPath(folder());
    const auto inside = [&root](const QString& path) {
        return !path.isEmpty() && IsInsideFolder(QDir::cleanPath(path), root);
    };
    // True when the tile library or the project root lies inside the recovery folder, as after a
    // copy opened at start-up.
    return inside(ctx_.state.mtilelib->rootPath()) || inside(ctx_.state.mproject->cfg.RootPath.str());
}

bool RecoveryCopy::keepNow()
{
    if (!active() || !ctx_.document.isModified() || ctx_.commands.busy()) return false;
    // Without a rendered project and a non-null main picture there is nothing to write.
    if (!ctx_.state.mproject->Rendered || !ctx_.mainPicture || ctx_.mainPicture->bitmap().isNull()) return false;
    try {
        SaveProjectCopyTo(ctx_.state, folder(), ctx_.mainPicture->bitmap());
    } catch (const CorvaneError& e) {
        // Not worth a message box in the middle of the user's work: the work itself is untouched.
        qCWarning(lcRecovery).noquote() << "the copy of the unsaved work could not be written:" << e.message();
        return false;
    }
    return true;
}

void RecoveryCopy::offerLeftCopy(const std::function<void(const QString&)>& open)
{
    const QString projectFile = joinPath(folder(), kProjectFileName);
    if (!active() || !QFileInfo(projectFile).isFile()) return;
    if (!ctx_.messages.confirm(kRestoreQuestion)) {
        // On No the copy goes at once, whatever is loaded.
        programEnds();
        return;
    }
    open(projectFile);
    // The copy is unsaved work: it stays modified and names no folder, so Save asks where.
    ctx_.document.mosaicMade();
}

void RecoveryCopy::dropCopy()
{
    timer_.stop();
    // Deleting the folder while the mosaic lives in it would remove the files it was opened from.
    if (!active() || mosaicLivesInCopy()) return;
    QDir(folder()).removeRecursively();
}

void RecoveryCopy::programEnds()
{
    timer_.stop();
    if (active()) QDir(folder()).removeRecursively();
}
