// The mosaic as the user's document: whether it holds work that its project folder does not, the
// undo steps of its edits, the folder it lives in, and the question that guards unsaved work
// before the mosaic is replaced or the program ends.
#pragma once

#include "app/messages.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>

class ProjectDocument : public QObject {
    Q_OBJECT
public:
    inline static const QString kSaveChangesQuestion = QStringLiteral("Save changes to the mosaic project?");

    explicit ProjectDocument(Messages& messages);

    // True while the mosaic holds work no save has written: a new mosaic, or edits since the last
    // save or opening. Undoing back to the saved point makes it clean again (the undo stack's
    // clean index).
    bool isModified() const { return !stack_.isClean(); }
    // The project folder the mosaic was opened from or saved to; "" for a mosaic never saved.
    QString folder() const { return folder_; }
    // The steps of the edits (cells, grout colour), one per user action.
    QUndoStack& undoStack() { return stack_; }

    // A new mosaic replaced the one in memory (the wizard's creation, a re-render, Quick Load):
    // the old steps go, the folder is forgotten, and the mosaic stays modified until it is saved,
    // also when every later step is undone.
    void mosaicMade();
    // The project of `folder` was opened: the old steps go and the mosaic is clean.
    void projectOpened(const QString& folder);
    // The project was written to `folder`: the steps stay, and this is the clean point.
    void projectSaved(const QString& folder);
    // Drops the steps (the cells they were made on were laid out again), keeping the mosaic
    // modified when it was.
    void forgetSteps();

    // What a command that would lose the mosaic in memory may do.
    enum class Proceed {
        Now,        // nothing is unsaved, or the user discards it
        AfterSave,  // the user chose Save: `then` runs once the save has written the project
        Not,        // the user cancelled; everything stays as it was
    };
    // Asks "Save changes to the mosaic project?" (Save / Discard / Cancel) when the mosaic is
    // modified. On Save it asks for the save window (saveRequested) and keeps `then`, which runs
    // after that window closes having saved; a save that fails or is abandoned drops it.
    Proceed beforeLosingWork(std::function<void()> then);
    // Runs `action` at once when nothing is unsaved or the user discards, later after a save, or
    // never on Cancel (beforeLosingWork with the same action both ways). Errors of the action run
    // later are shown by the general error handler.
    void whenSafe(const std::function<void()>& action);
    // The save window closed: the action waiting for the save runs (queued) when the project was
    // saved meanwhile, otherwise it is dropped.
    void saveWindowClosed();
    // True while an action waits for the save window.
    bool waitingForSave() const { return bool(afterSave_); }

signals:
    void modifiedChanged(bool modified);
    void folderChanged(const QString& folder);
    // The mosaic in memory was replaced: made anew or opened.
    void mosaicReplaced();
    // The user chose Save in the question: the save window is to be shown.
    void saveRequested();

private:
    void setFolder(const QString& folder);

    Messages& messages_;
    QUndoStack stack_;
    QString folder_;
    std::function<void()> afterSave_;
};
