#include "app/project_document.h"

#include "app/app_context.h"

#include <QTimer>

ProjectDocument::ProjectDocument(Messages& messages) : messages_(messages)
{
    setObjectName(QStringLiteral("ProjectDocument"));
    connect(&stack_, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

void ProjectDocument::setFolder(const QString& folder)
{
    if (folder_ == folder) return;
    folder_ = folder;
    emit folderChanged(folder_);
}

void ProjectDocument::mosaicMade()
{
    stack_.clear();
    // No index of the stack is the saved state of this mosaic: it has never been written.
    stack_.resetClean();
    setFolder(QString());
    emit mosaicReplaced();
}

void ProjectDocument::projectOpened(const QString& folder)
{
    stack_.clear();
    setFolder(folder);
    emit mosaicReplaced();
}

void ProjectDocument::projectSaved(const QString& folder)
{
    stack_.setClean();
    setFolder(folder);
}

void ProjectDocument::forgetSteps()
{
    const bool modified = isModified();
    stack_.clear();
    if (modified) stack_.resetClean();
}

ProjectDocument::Proceed ProjectDocument::beforeLosingWork(std::function<void()> then)
{
    if (!isModified()) return Proceed::Now;
    const Messages::Button answer = messages_.show(MessageKind::Confirmation, kSaveChangesQuestion,
                                                   QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Discard) return Proceed::Now;
    if (answer != QMessageBox::Save) return Proceed::Not;
    afterSave_ = nullptr;
    // The window is shown first: showing it again closes it, which would drop what waits.
    emit saveRequested();
    afterSave_ = std::move(then);
    return Proceed::AfterSave;
}

void ProjectDocument::whenSafe(const std::function<void()>& action)
{
    if (beforeLosingWork(action) == Proceed::Now) action();
}

void ProjectDocument::saveWindowClosed()
{
    if (!afterSave_) return;
    std::function<void()> action = std::move(afterSave_);
    afterSave_ = nullptr;
    if (isModified()) return;
    // Queued: the action may close the program, which must not happen inside the save window's
    // own hiding.
    QTimer::singleShot(0, this, [this, action] { runCommand(messages_, action); });
}
