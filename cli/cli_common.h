// What every subcommand of corvane-cli shares: the process-wide objects, JSON output, the user
// folder with its first-run content, and the exit codes (0 done, 1 failed, 2 usage).
#pragma once

#include "cli/cli_args.h"
#include "cli/terminal_progress.h"
#include "core/core_state.h"

#include <QJsonObject>
#include <QString>
#include <memory>

enum ExitCode : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

struct CliContext {
    bool json = false;
    QJsonObject result;          // printed on stdout with --json
    TerminalProgress progress;   // stderr bar when stderr is a terminal

    // The process-wide objects, created on first use (folders under CORVANE_USER_DIR or Documents).
    CoreState& state();
    // Installs the embedded patterns and default library on first use, as the program's first run.
    void ensureFirstRunContent();
    // A line for the user on stdout, unless --json asked for one object only.
    void say(const QString& line) const;
    void addFile(const QString& path);

private:
    std::unique_ptr<CoreState> state_;
};

// The subcommands; each returns an exit code and throws UsageError or CorvaneError.
int runMosaic(CliContext& ctx, const QStringList& args);
int runLibrary(CliContext& ctx, const QStringList& args);
int runLibraryCapture(CliContext& ctx, const QStringList& args);
int runRender(CliContext& ctx, const QStringList& args);
int runWorkplan(CliContext& ctx, const QStringList& args);
int runCounts(CliContext& ctx, const QStringList& args);
int runShortage(CliContext& ctx, const QStringList& args);
int runRobot(CliContext& ctx, const QStringList& args);
int runCards(CliContext& ctx, const QStringList& args);
int runPacks(CliContext& ctx, const QStringList& args);
int runQuality(CliContext& ctx, const QStringList& args);

// The view names of --view and their draw modes.
int drawModeForView(const QString& view);
QString viewNamesHelp();
