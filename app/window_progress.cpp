#include "app/window_progress.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Often enough for a moving bar and a window that answers; rare enough that the per-row calls of
// the core cost nothing next to the drawing.
constexpr int kEventIntervalMs = 30;

bool isEnabled(QObject* o)
{
    if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
    if (auto* w = qobject_cast<QWidget*>(o)) return w->isEnabled();
    return false;
}

void setEnabled(QObject* o, bool on)
{
    if (auto* a = qobject_cast<QAction*>(o)) a->setEnabled(on);
    else if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(on);
}

bool processingEvents = false;

} // namespace

WindowProgress::WindowProgress(QProgressBar* bar, QLabel* label) : bar_(bar), label_(label)
{
    sinceEvents_.start();
}

void WindowProgress::setRange(int maximum, const QString& label)
{
    if (bar_) {
        bar_->setRange(0, qMax(0, maximum));
        bar_->setValue(0);
    }
    if (!label.isEmpty()) setLabel(label);
}

void WindowProgress::setValue(int value)
{
    if (bar_) bar_->setValue(qBound(bar_->minimum(), value, bar_->maximum()));
}

void WindowProgress::setLabel(const QString& text)
{
    if (label_) label_->setText(text);
}

void WindowProgress::keepAlive()
{
    if (sinceEvents_.elapsed() < kEventIntervalMs) return;
    processEventsOnce();
    sinceEvents_.restart();
}

void WindowProgress::beep()
{
    QApplication::beep();
}

void WindowProgress::processEventsOnce()
{
    if (processingEvents) return;
    processingEvents = true;
    QCoreApplication::processEvents();
    processingEvents = false;
}

CommandLock::Hold::Hold(CommandLock& lock) : lock_(lock)
{
    lock_.acquire();
}

CommandLock::Hold::~Hold()
{
    lock_.release();
}

void CommandLock::add(QObject* command)
{
    commands_.append(command);
    if (busy() && isEnabled(command)) {
        setEnabled(command, false);
        disabled_.append(command);
    }
}

void CommandLock::acquire()
{
    if (depth_++ > 0) return;
    for (const QPointer<QObject>& c : commands_)
        if (c && isEnabled(c)) {
            setEnabled(c, false);
            disabled_.append(c);
        }
}

void CommandLock::release()
{
    if (--depth_ > 0) return;
    for (const QPointer<QObject>& c : disabled_)
        if (c) setEnabled(c, true);
    disabled_.clear();
#ifdef __GLIBC__
    // The photo mosaic's preparing threads leave tens of MB freed in their own heaps; the program
    // then sits at rest for a long time, so hand that memory back now.
    malloc_trim(0);
#endif
}
