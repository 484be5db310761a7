// corvane: the desktop program. Arguments: [PROJECT] [--advanced]; PROJECT is a project file
// ("Mosaic.Prj") or a project folder to open at start.
#include "app/corvane_application.h"
#include "app/file_chooser.h"
#include "app/main_window.h"
#include "app/messages.h"
#include "app/startup.h"
#include "app/title_picture.h"
#include "core/core_state.h"
#include "core/errors.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    CorvaneApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral("19.11"));
    QApplication::setWindowIcon(programIcon());

    DialogMessages messages;
    DialogFileChooser files;
    std::unique_ptr<CoreState> state;
    try {
        state = std::make_unique<CoreState>(QCoreApplication::applicationDirPath());
    } catch (const CorvaneError& e) {
        // Without its data folders the program has nowhere to keep anything.
        QMessageBox::critical(nullptr, QStringLiteral("Corvane"), e.message());
        return 1;
    }

    Program program(*state, messages, files, parseStartupArguments(QCoreApplication::arguments().mid(1)));
    messages.setParent(&program.mainWindow());
    app.setMessages(&messages);
    QObject::connect(&program.mainWindow(), &MainWindow::closed, &app, &QCoreApplication::quit);
    if (qEnvironmentVariableIsSet("CORVANE_REPORT_STARTUP"))
        QObject::connect(&program.mainWindow(), &MainWindow::firstShown, &app, [&] {
            std::fprintf(stderr, "main window shown after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
        });
    program.mainWindow().show();
    return app.exec();
}
