/*
 * Implements the two message sinks. DialogMessages turns each kind into the matching QMessageBox
 * call. ScriptedMessages answers from its queue, records each message with its answer, and calls
 * the whileShown hook.
 */
#include "app/messages.h"

#include <QApplication>
#include <QStringList>

Messages::Button DialogMessages::show(MessageKind kind, const QString& text, Buttons buttons)
{
    // The active window is preferred, so the box sits over whichever window asked. parent_ is used
    // only when no window is active.
    QWidget* parent = QApplication::activeWindow() ? QApplication::activeWindow() : parent_;
    const QString title = QApplication::applicationDisplayName();
    switch (kind) {
    case MessageKind::Information: return QMessageBox::information(parent, title, text, buttons);
    case MessageKind::Warning: return QMessageBox::warning(parent, title, text, buttons);
    case MessageKind::Error: return QMessageBox::critical(parent, title, text, buttons);
    case MessageKind::Confirmation: return QMessageBox::question(parent, title, text, buttons);
    }
    // Reached only when kind holds a value outside the four enumerators.
    return QMessageBox::NoButton;
}

Messages::Button ScriptedMessages::show(MessageKind kind, const QString& text, Buttons buttons)
{
    Button answer = QMessageBox::NoButton;
    if (!answers_.isEmpty()) {
        answer = answers_.takeFirst();
    } else {
        // With nothing queued, the first of Yes, Ok, No, Cancel that `buttons` holds wins: Yes|No
        // gives Yes, Ok|Cancel gives Ok. With none of them, the answer is NoButton.
        for (Button b : {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::No, QMessageBox::Cancel})
            if (buttons.testFlag(b)) {
                answer = b;
                break;
            }
    }
    shown.append({kind, text, buttons, answer});
    // The hook gets the record already appended, its answer included.
    if (whileShown) whileShown(shown.last());
    return answer;
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const Shown& s : shown) out << s.text;
    return out;
}
