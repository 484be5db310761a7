// Running corvane-cli as a user does, for the stories about the command-line tool: its own user
// folder, the exit code, what it printed, and the one JSON object --json prints.
#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

struct CliRun {
    int code = -1;      // -1 when the program crashed or did not end within five minutes
    QString out, err;
    QJsonObject json() const;
};

// Runs `program` with `args`, CORVANE_USER_DIR set to userDir and the variables of `environment`
// set (an empty value removes the variable).
CliRun runCli(const QString& program, const QStringList& args, const QString& userDir,
              const QMap<QString, QString>& environment = {});
