/*
 * Builds a whole program for window tests: the user folder and settings file are chosen, the core
 * state is made, then the Program is built on it with the scripted choosers, and the desktop's
 * open call is swapped for a recorder. start shows the main window and waits for it; the free
 * helpers read a project's tiles, press named commands and run the command-line tool.
 */
#include "window_support/program_world.h"

#include "core/mosaic_project.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QProcess>
#include <QTest>

ProgramWorld::ProgramWorld(const QStringList& arguments, const QString& userDir, const QString& settingsFile)
{
    QString user = userDir;
    if (user.isEmpty()) {
        ownUserDir = std::make_unique<QTemporaryDir>();
        user = ownUserDir->path();
    }
    state = std::make_unique<CoreState>(QCoreApplication::applicationDirPath(), user);
    StartupOptions options = parseStartupArguments(arguments);
    options.settingsFile =
        settingsFile.isEmpty() ? ownSettingsDir.filePath(QStringLiteral("view.ini")) : settingsFile;
    program = std::make_unique<Program>(*state, messages, files, colors, options);
    // The recorder reads desktopOpens at each call, so a test may change the answer after
    // construction.
    program->context().openInShell = [this](const QString& target) {
        openedInShell << target;
        return desktopOpens;
    };
}

ProgramWorld::~ProgramWorld()
{
    // The Program was built on a reference to *state, so it is released first.
    program.reset();
    state.reset();
}

bool ProgramWorld::start()
{
    main().show();
    // qWaitFor keeps processing events while it polls, for up to 60 seconds.
    return QTest::qWaitFor([this] { return program->firstShowDone(); }, 60000);
}

QList<int> tileIds(const TMosaicProject& project)
{
    QList<int> ids;
    // Row by row: with Vcc 2 and Hcc 3, cell [1][0] gives the fourth id.
    for (int r = 0; r < project.cfg.Vcc; ++r)
        for (int c = 0; c < project.cfg.Hcc; ++c) ids << project.Cells[r][c].TileID;
    return ids;
}

bool pressCommand(QObject* root, const QString& objectName)
{
    for (QObject* o : root->findChildren<QObject*>(objectName)) {
        if (auto* b = qobject_cast<QAbstractButton*>(o)) {
            b->click();
            return true;
        }
        if (auto* a = qobject_cast<QAction*>(o)) {
            a->trigger();
            return true;
        }
    }
    return false;
}

int runCli(const QString& cli, const QString& userDir, const QStringList& arguments, QByteArray* errors)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CORVANE_USER_DIR", userDir);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(cli, arguments);
    const bool finished = process.waitForFinished(300000);
    if (errors) *errors = process.readAllStandardError();
    // A time-out, a crash or a failed start all give -1.
    return finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
