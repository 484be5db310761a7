/*
 * Works out the program's folders and builds the process-wide state at start-up.
 * CorePaths::startup resolves the executable's folders, picks the user folder (the argument, then
 * the environment variable, then Documents) and creates that folder and its four subfolders.
 * CoreState runs startup first, because paths is its first member, then creates the project and
 * both libraries.
 */
#include "core/core_state.h"

#include "base/errors.h"

#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

static void makeFolder(const QString& path)
{
    // mkpath also creates missing parents and succeeds when the folder already exists; only a real
    // failure throws.
    if (!QDir().mkpath(path)) throwFileError(path, QStringLiteral("the folder cannot be created"));
}

CorePaths CorePaths::startup(const QString& appDir, const QString& userDir)
{
    CorePaths p;
    p.AppPath = QDir(appDir).absolutePath();
    // absolutePath drops a trailing slash except at a root, so one is appended only when it is
    // missing.
    if (!p.AppPath.endsWith(QLatin1Char('/'))) p.AppPath += QLatin1Char('/');
    p.AppDataPath = joinPath(p.AppPath, QStringLiteral("Data"));
    p.AppTilelibPath = joinPath(p.AppDataPath, QStringLiteral("Tilelibs"));
    p.AppPatternPath = joinPath(p.AppDataPath, QStringLiteral("Patterns"));

    QString user = userDir;
    if (user.isEmpty()) user = qEnvironmentVariable("CORVANE_USER_DIR");
    if (user.isEmpty())
        user = joinPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QStringLiteral("Corvane"));
    p.UserPath = QDir(user).absolutePath();
    // The user folder is created first; if that fails, start-up stops before any subfolder is
    // tried.
    makeFolder(p.UserPath);
    p.UserTilelibPath = joinPath(p.UserPath, QStringLiteral("Tilelibs"));
    p.UserPatternPath = joinPath(p.UserPath, QStringLiteral("Patterns"));
    p.UserProjectPath = QDir(joinPath(p.UserPath, QStringLiteral("Projects"))).absolutePath();
    p.UserDLCPath = QDir(joinPath(p.UserPath, QStringLiteral("DLCs"))).absolutePath();
    for (const QString& folder : {p.UserTilelibPath, p.UserPatternPath, p.UserProjectPath, p.UserDLCPath})
        makeFolder(folder);
    return p;
}

CoreState::CoreState(const QString& appDir, const QString& userDir)
    : paths(CorePaths::startup(appDir, userDir)),
      mproject(std::make_unique<TMosaicProject>()),
      mtilelib(std::make_unique<TTilelib>()),
      edittilelib(std::make_unique<TTilelib>()),
      RenderOption(DefaultRenderOption())
{
    // The generator is seeded in the body, after every member, including the paths and their
    // folders, has been constructed.
    random.seedFromClock();
}

CoreState::~CoreState() = default;
