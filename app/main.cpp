// corvane: the desktop program. Arguments: [PROJECT] [--advanced] [--screenshots DIR]; PROJECT is
// a project file ("Mosaic.Prj") or a project folder to open at start; --screenshots writes a
// picture of every window into DIR once started, and ends.
#include "app/color_chooser.h"
#include "app/corvane_application.h"
#include "app/file_chooser.h"
#include "app/main_window.h"
#include "app/messages.h"
#include "app/screenshots.h"
#include "app/startup.h"
#include "app/title_picture.h"
#include "core/core_state.h"
#include "core/tile_base_store.h"
#include "base/errors.h"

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

    const StartupOptions options = parseStartupArguments(QCoreApplication::arguments().mid(1));
    // Pictures of the windows are taken without anyone to answer a message box: messages are
    // recorded and printed instead.
    const bool unattended = !options.screenshotFolder.isEmpty();
    DialogMessages dialogs;
    ScriptedMessages recorded;
    Messages& messages = unattended ? static_cast<Messages&>(recorded) : dialogs;
    DialogFileChooser files;
    DialogColorChooser colors;
    std::unique_ptr<CoreState> state;
    try {
        state = std::make_unique<CoreState>(QCoreApplication::applicationDirPath());
        // Tile photos decoded in earlier sessions are read back instead of decoded again.
        state->tileBases = TileBaseCacheWithStore(state->paths.UserPath);
    } catch (const CorvaneError& e) {
        // Without its data folders the program has nowhere to keep anything.
        QMessageBox::critical(nullptr, QStringLiteral("Corvane"), e.message());
        return 1;
    }

    Program program(*state, messages, files, colors, options);
    dialogs.setParent(&program.mainWindow());
    app.setMessages(&messages);
    QObject::connect(&program.mainWindow(), &MainWindow::closed, &app, &QCoreApplication::quit);
    if (qEnvironmentVariableIsSet("CORVANE_REPORT_STARTUP"))
        QObject::connect(&program.mainWindow(), &MainWindow::firstShown, &app, [&] {
            std::fprintf(stderr, "main window shown after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
        });
    if (unattended) {
        program.afterFirstShow = [&] {
            int result = 0;
            for (const QString& text : recorded.texts()) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            try {
                for (const QString& file : writeScreenshots(program, options.screenshotFolder))
                    std::printf("%s\n", file.toLocal8Bit().constData());
            } catch (const CorvaneError& e) {
                std::fprintf(stderr, "%s\n", e.what());
                result = 1;
            }
            QCoreApplication::exit(result);
        };
    }
    program.mainWindow().show();
    return app.exec();
}
