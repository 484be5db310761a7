/*
 * Starts a program in a child process with a chosen user folder and environment, waits for it, and
 * returns its exit code with its captured output as text; json() parses that output as one JSON
 * object.
 */
#include "cli_runner.h"

#include <QJsonDocument>
#include <QProcess>

QJsonObject CliRun::json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }

CliRun runCli(const QString& program, const QStringList& args, const QString& userDir,
              const QMap<QString, QString>& environment)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_USER_DIR"), userDir);
    for (auto it = environment.begin(); it != environment.end(); ++it) {
        // An empty value removes the variable, so callers can unset ones inherited from this
        // process.
        if (it.value().isEmpty()) env.remove(it.key());
        else env.insert(it.key(), it.value());
    }
    p.setProcessEnvironment(env);
    p.start(program, args);
    // Waits at most 300000 ms, that is five minutes; a timeout or a crash gives code -1.
    const bool ended = p.waitForFinished(300000);
    return {ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
