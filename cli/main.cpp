// corvane-cli: the mosaic tools without a window, for batch work, scripts and servers.
#include "cli/cli_common.h"

#include "base/errors.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <cstdio>
#include <unistd.h>

namespace {

// The top-level usage, printed for no command and for --help, -h or help.
void printUsage()
{
    std::printf("Usage: corvane-cli COMMAND [options]   (COMMAND --help for its options)\n\n"
                "Commands:\n"
                "  mosaic    make a mosaic from a picture and a tile library\n"
                "  render    draw a saved project folder\n"
                "  workplan  a saved project's work-plan pages (pictures and PDF)\n"
                "  counts    how many pieces of each tile a saved project needs\n"
                "  shortage  the caps a project made with --stock is short of: a buy list\n"
                "  robot     pick-and-place robot code for one page of a saved project\n"
                "  cards     guide cards of a saved project's tiles\n"
                "  quality   how closely a saved project's mosaic follows its picture\n"
                "  library   create a tile library, add photos to it, show it and your stock of it\n"
                "  packs     list, install and make content packs (libraries, patterns)\n\n"
                "Every command takes --json (one JSON object on stdout). Exit codes: 0 done,\n"
                "1 failed (the error is printed on stderr), 2 wrong usage.\n");
}

} // namespace

// Prepares an off-screen Qt session, strips --json, runs one command, and turns its result and any
// error into an exit code and, in JSON mode, one JSON object on stdout.
int main(int argc, char** argv)
{
    // Pictures and text are drawn off-screen: no display is ever needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only a missing or empty XDG_RUNTIME_DIR is replaced; an existing one is kept.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // The off-screen platform wants a private runtime folder; a server session may have none.
        const QByteArray runtime = QDir::tempPath().toLocal8Bit() + "/corvane-runtime-" + QByteArray::number(getuid());
        QDir().mkpath(QString::fromLocal8Bit(runtime));
        // Owner-only permissions are set even when the folder already existed.
        QFile::setPermissions(QString::fromLocal8Bit(runtime), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    // Created only after the environment is set, since the platform and runtime folder are read
    // when the application starts.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvane-cli"));
    QStringList args = app.arguments().mid(1);

    CliContext ctx;
    // Every --json is removed wherever it stands, so it works before or after the command, and no
    // command ever sees it among its own arguments.
    ctx.json = args.removeAll(QStringLiteral("--json")) > 0;
    int code = kExitOk;
    try {
        const QString command = args.value(0);
        const QStringList rest = args.mid(1);
        if (command.isEmpty()) {
            printUsage();
            throw UsageError(QStringLiteral("a command is needed"));
        }
        // Help returns at once, before the JSON object is printed.
        if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
            printUsage();
            return kExitOk;
        }
        // Recorded before the command runs, so even a failed run reports which command it was.
        ctx.result[QStringLiteral("command")] = command;
        if (command == QLatin1String("mosaic")) code = runMosaic(ctx, rest);
        else if (command == QLatin1String("render")) code = runRender(ctx, rest);
        else if (command == QLatin1String("workplan")) code = runWorkplan(ctx, rest);
        else if (command == QLatin1String("counts")) code = runCounts(ctx, rest);
        else if (command == QLatin1String("shortage")) code = runShortage(ctx, rest);
        else if (command == QLatin1String("robot")) code = runRobot(ctx, rest);
        else if (command == QLatin1String("cards")) code = runCards(ctx, rest);
        else if (command == QLatin1String("library")) code = runLibrary(ctx, rest);
        else if (command == QLatin1String("packs")) code = runPacks(ctx, rest);
        else if (command == QLatin1String("quality")) code = runQuality(ctx, rest);
        else throw UsageError(QStringLiteral("unknown command \"%1\"").arg(command));
    } catch (const UsageError& e) {
        // Usage errors are caught first and give exit code 2; the error text also goes into the
        // result.
        std::fprintf(stderr, "corvane-cli: %s\n(try corvane-cli --help)\n", e.what());
        ctx.result[QStringLiteral("error")] = QString::fromLocal8Bit(e.what());
        code = kExitUsage;
    } catch (const std::exception& e) {
        // Any other failure closes an open progress stage before the message, then gives exit code
        // 1.
        ctx.progress.finish();
        std::fprintf(stderr, "corvane-cli: %s\n", e.what());
        ctx.result[QStringLiteral("error")] = QString::fromLocal8Bit(e.what());
        code = kExitFailed;
    }
    // "ok" is set on every path that reaches here, so the JSON object always says whether the
    // command succeeded, together with "error" when it did not.
    ctx.result[QStringLiteral("ok")] = code == kExitOk;
    if (ctx.json) std::printf("%s\n", QJsonDocument(ctx.result).toJson(QJsonDocument::Compact).constData());
    return code;
}
