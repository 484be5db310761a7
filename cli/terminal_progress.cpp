/*
 * Draws a one-line progress bar on stderr, redrawn in place after a carriage return, and only when
 * stderr is a terminal. stage() starts a named bar; the setters redraw it at a limited rate, and
 * finish() blanks the line.
 */
#include "cli/terminal_progress.h"

#include <cstdio>
#include <unistd.h>

TerminalProgress::TerminalProgress() : enabled_(isatty(STDERR_FILENO) == 1) { lastDraw_.start(); }

TerminalProgress::~TerminalProgress() { finish(); }

void TerminalProgress::stage(const QString& name)
{
    // Blanks any bar left by the previous stage before this one is drawn.
    finish();
    stage_ = name;
    label_.clear();
    maximum_ = value_ = 0;
    draw(true);
}

void TerminalProgress::setRange(int maximum, const QString& label)
{
    maximum_ = maximum;
    if (!label.isEmpty()) label_ = label;
    draw(false);
}

void TerminalProgress::setValue(int value)
{
    value_ = value;
    draw(false);
}

void TerminalProgress::setLabel(const QString& text)
{
    label_ = text;
    draw(false);
}

void TerminalProgress::draw(bool force)
{
    if (!enabled_ || stage_.isEmpty()) return;
    if (!force && lastDraw_.elapsed() < 100) return;  // a terminal need not redraw more often
    lastDraw_.restart();
    constexpr int kWidth = 30;
    // Example: value 5 of maximum 10 gives 5 * 30 / 10 = 15 '#' and 15 '.'; the min keeps a value
    // beyond the maximum at a full bar.
    const int filled = maximum_ > 0 ? std::min(kWidth, value_ * kWidth / maximum_) : 0;
    const QString bar = QString(filled, QLatin1Char('#')) + QString(kWidth - filled, QLatin1Char('.'));
    const QString line = QStringLiteral("\r%1 [%2] %3").arg(stage_, -22).arg(bar, label_.left(30));
    // Padding to 80 columns overwrites what a longer earlier line left behind.
    std::fprintf(stderr, "%-80s", line.toLocal8Bit().constData());
    std::fflush(stderr);
    drawn_ = true;
}

void TerminalProgress::finish()
{
    if (drawn_) {
        std::fprintf(stderr, "\r%-80s\r", "");
        std::fflush(stderr);
    }
    drawn_ = false;
    stage_.clear();
}
