// The program's QApplication: the last line of the general error handler. Commands already run
// through runCommand; an error that still escapes an event handler is shown here, and the program
// goes on.
#pragma once

#include <QApplication>

class Messages;

class CorvaneApplication : public QApplication {
public:
    CorvaneApplication(int& argc, char** argv);
    // Where escaped errors are shown; null shows nothing but still keeps the program running.
    void setMessages(Messages* messages) { messages_ = messages; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    Messages* messages_ = nullptr;
};
