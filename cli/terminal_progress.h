// A progress bar on stderr for long steps, drawn only when stderr is a terminal.
#pragma once

#include "base/progress.h"

#include <QElapsedTimer>
#include <QString>

class TerminalProgress final : public Progress {
public:
    TerminalProgress();
    ~TerminalProgress() override;

    // Starts a stage with its own label ("Searching tiles").
    void stage(const QString& name);
    void setRange(int maximum, const QString& label = {}) override;
    void setValue(int value) override;
    void setLabel(const QString& text) override;
    // Ends the current bar's line.
    void finish();

private:
    void draw(bool force);

    bool enabled_;
    QString stage_, label_;
    int maximum_ = 0, value_ = 0;
    QElapsedTimer lastDraw_;
    bool drawn_ = false;
};
