// A copy of the user's unsaved work, kept in "Recovery" in the user's folder while the program
// runs, so that a crash or a power cut loses at most the last half minute of it. The copy is a
// whole project folder written a little after each change (never during a long operation), and
// is removed when the work is saved elsewhere, opened over or discarded at a proper end. A copy
// found at start-up belongs to a run that did not end properly: the user is asked whether to
// open it. Only one running program keeps a copy (a lock beside the folder); a second one runs
// without.
#pragma once

#include "app/app_context.h"

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class MainWindow;

class RecoveryCopy : public QObject {
    Q_OBJECT
public:
    inline static const QString kFolderName = QStringLiteral("Recovery");
    inline static const QString kRestoreQuestion =
        QStringLiteral("Corvane did not end properly last time, and kept a copy of the mosaic that was not saved.\n"
                       "Open that copy now?");
    // How long after the last change the copy is written.
    static constexpr int kDelayMs = 30000;

    RecoveryCopy(AppContext& ctx, QObject* parent);
    ~RecoveryCopy() override;

    QString folder() const;
    // True when this program keeps the copy (no other running program does).
    bool active() const { return lock_ != nullptr; }
    // True while a copy is due (the time after the last change runs).
    bool scheduled() const { return timer_.isActive(); }
    // At start-up: a copy left by a run that did not end properly. Asks the user whether to open
    // it; on Yes `open` opens the project file given and the mosaic becomes unsaved work with no
    // folder, on No the copy is removed.
    void offerLeftCopy(const std::function<void(const QString&)>& open);
    // Writes the copy now when there is unsaved work and no long operation runs; returns whether
    // it was written. The timer calls it; tests call it directly.
    bool keepNow();
    // The work was saved, opened over or discarded: the copy goes (unless the mosaic in memory
    // still lives in it, as a copy opened at start-up does until it is saved elsewhere).
    void dropCopy();
    // The program ends properly: the copy goes whatever it holds.
    void programEnds();

private:
    void changed();
    bool mosaicLivesInCopy() const;

    AppContext& ctx_;
    std::unique_ptr<QLockFile> lock_;
    QTimer timer_;
};
