// A whole desktop program for window tests: the core's state in a temporary user folder, the
// windows in their start-up order, message boxes, file and colour dialogs answered from a script, and
// the desktop's "open" recorded instead of performed.
#pragma once

#include "app/app_context.h"
#include "app/main_window.h"
#include "app/startup.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TMosaicProject;

class ProgramWorld {
public:
    // `arguments` as after the program name; `userDir` "" makes a fresh temporary user folder.
    // `settingsFile` keeps the main window's zoom and place; "" makes a fresh temporary one, so
    // no test reads or writes the user's own settings.
    explicit ProgramWorld(const QStringList& arguments = {}, const QString& userDir = {},
                          const QString& settingsFile = {});
    ~ProgramWorld();

    // Shows the main window and waits until the first-show steps have run. False on a time-out.
    bool start();

    MainWindow& main() { return program->mainWindow(); }
    AppContext& ctx() { return program->context(); }
    const AppWindows& windows() const { return program->windows(); }
    CoreState& core() { return *state; }
    QString userPath() const { return state->paths.UserPath; }

    ScriptedMessages messages;
    ScriptedFileChooser files;
    ScriptedColorChooser colors;
    QStringList openedInShell;
    // What the recorded desktop answers: false plays a desktop without a program to open things.
    bool desktopOpens = true;
    std::unique_ptr<QTemporaryDir> ownUserDir;
    QTemporaryDir ownSettingsDir;
    std::unique_ptr<CoreState> state;
    std::unique_ptr<Program> program;
};

// A find that fails the test (returns null) with the name in the message.
template <typename T>
T* child(QObject* parent, const QString& name)
{
    return parent->findChild<T*>(name);
}

// Runs the command-line tool `cli` (the test's CORVANE_CLI) with `arguments` and the user folder
// `userDir` on the offscreen platform, waiting up to five minutes. Returns its exit code (-1 when
// it did not finish); its error output goes to *errors when given.
int runCli(const QString& cli, const QString& userDir, const QStringList& arguments, QByteArray* errors = nullptr);

// Every grid cell's tile, in row order.
QList<int> tileIds(const TMosaicProject& project);

// Clicks the button or triggers the menu item with this objectName somewhere below `root`.
// False when there is none.
bool pressCommand(QObject* root, const QString& objectName);
