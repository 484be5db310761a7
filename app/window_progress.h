// Long operations in windows: the core's Progress bound to a progress bar (and a label), and the
// lock that keeps the commands changing the project or its library from starting while one runs.
#pragma once

#include "base/progress.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>

class QLabel;
class QObject;
class QProgressBar;

// Reports to a progress bar and, when given, a label. keepAlive() lets the window repaint and
// stay responsive; it processes events at most every few milliseconds (the core calls it once per
// row or tile) and never inside itself, so a command reached from those events cannot nest a
// second event loop inside the first.
class WindowProgress : public Progress {
public:
    // bar may be null (progress only keeps the window alive); label may be null.
    explicit WindowProgress(QProgressBar* bar, QLabel* label = nullptr);

    void setRange(int maximum, const QString& label = {}) override;
    void setValue(int value) override;
    void setLabel(const QString& text) override;
    void keepAlive() override;
    void beep() override;

    // Processes pending events now, unless some caller is already doing so.
    static void processEventsOnce();

private:
    QPointer<QProgressBar> bar_;
    QPointer<QLabel> label_;
    QElapsedTimer sinceEvents_;
};

// The one gate of changes to the project or its library. A long operation holds it for its whole
// run (Hold); meanwhile change() refuses every other change, and the commands registered with add()
// (QActions or widgets) are disabled, so a command cannot be started twice, nor another started
// under it, while the window processes events; commands that were disabled before stay so
// afterwards. When the last hold ends, memory the operation freed is returned to the system.
class CommandLock {
public:
    class Hold {
    public:
        explicit Hold(CommandLock& lock);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        CommandLock& lock_;
    };

    // Registers a command; a command registered while the lock is held is disabled at once.
    void add(QObject* command);
    // True while a long operation holds the lock.
    bool busy() const { return depth_ > 0; }
    // Runs a short change of the project (a cell edit, an undo) unless a long operation holds the
    // lock; returns whether it ran.
    template <typename Change>
    bool change(Change&& edit)
    {
        if (busy()) return false;
        edit();
        return true;
    }

private:
    void acquire();
    void release();

    QList<QPointer<QObject>> commands_;
    QList<QPointer<QObject>> disabled_;   // the ones this lock turned off
    int depth_ = 0;
};
