/*
 * Wraps every event delivery in the error handler, so an exception from any handler ends only that
 * one event.
 */
#include "app/corvane_application.h"

#include "app/app_context.h"

CorvaneApplication::CorvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool CorvaneApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    auto deliver = [&] { handled = QApplication::notify(receiver, event); };
    // When runCommand catches an error, handled stays false.
    if (messages_) runCommand(*messages_, deliver);
    else {
        try {
            deliver();
        } catch (...) {
        }
    }
    return handled;
}
