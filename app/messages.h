// The one way windows tell the user something or ask a question: message boxes of a fixed kind
// with fixed buttons. The program shows real boxes (DialogMessages); tests answer from a script
// (ScriptedMessages) and read back every message that was shown.
#pragma once

#include <functional>

#include <QList>
#include <QMessageBox>
#include <QString>

class QWidget;

enum class MessageKind { Information, Warning, Error, Confirmation };

class Messages {
public:
    using Button = QMessageBox::StandardButton;
    using Buttons = QMessageBox::StandardButtons;

    virtual ~Messages() = default;

    // Shows `text` as a box of `kind` with `buttons`; returns the button pressed (Cancel or No
    // when the box is closed without a choice).
    virtual Button show(MessageKind kind, const QString& text, Buttons buttons) = 0;

    // Information with an OK button.
    void information(const QString& text) { show(MessageKind::Information, text, QMessageBox::Ok); }
    // Warning with an OK button.
    void warning(const QString& text) { show(MessageKind::Warning, text, QMessageBox::Ok); }
    // Error with an OK button (the general error handler's box).
    void error(const QString& text) { show(MessageKind::Error, text, QMessageBox::Ok); }
    // Error with OK and Cancel (the save window's empty-field messages); returns the button.
    Button errorOkCancel(const QString& text)
    {
        return show(MessageKind::Error, text, QMessageBox::Ok | QMessageBox::Cancel);
    }
    // A Yes/No question; true on Yes.
    bool confirm(const QString& text)
    {
        return show(MessageKind::Confirmation, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
};

// Real message boxes, modal to the active window (or to `parent` when none is active).
class DialogMessages final : public Messages {
public:
    explicit DialogMessages(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    Button show(MessageKind kind, const QString& text, Buttons buttons) override;

private:
    QWidget* parent_;
};

// For tests: records every message and answers from a queue. With the queue empty a question gets
// its affirmative button (Yes or OK), so a test that forgot to script an answer still runs on and
// its check of `shown` tells what was asked.
class ScriptedMessages final : public Messages {
public:
    struct Shown {
        MessageKind kind;
        QString text;
        Buttons buttons;
        Button answer;
    };

    Button show(MessageKind kind, const QString& text, Buttons buttons) override;

    // Queues the answer to the next message.
    void answer(Button button) { answers_.append(button); }
    // The texts shown so far, in order.
    QStringList texts() const;
    // The last message's text, or "" when none was shown.
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); answers_.clear(); }

    QList<Shown> shown;
    // Called as each message is shown, to look at the windows behind it.
    std::function<void(const Shown&)> whileShown;

private:
    QList<Button> answers_;
};
