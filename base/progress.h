// How long core operations report progress and keep a window alive, without knowing about widgets.
#pragma once

#include <QString>

class Progress {
public:
    virtual ~Progress() = default;
    // A new stage of `maximum` steps; `label` says what is being done ("" keeps the last one).
    virtual void setRange(int maximum, const QString& label = {}) { (void)maximum; (void)label; }
    virtual void setValue(int value) { (void)value; }
    // What the current step works on (an archive entry, a file being added).
    virtual void setLabel(const QString& text) { (void)text; }
    // Lets a window process pending events between rows, tiles or files.
    virtual void keepAlive() {}
    // Asked between files or passes; a long operation stops cleanly when it turns true.
    virtual bool cancelled() const { return false; }
    // Something the user should hear about without stopping (an addon cell left without a tile).
    virtual void beep() {}
};

// For callers that want no progress: loops call it unconditionally.
class NullProgress final : public Progress {};
