// A small option parser for the subcommands of corvane-cli: "--name value" and "--flag" options,
// positional arguments, a usage text per level. Usage mistakes are UsageError (exit code 2).
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct OptionSpec {
    QString name;      // "--out"
    QString valueName; // "FILE"; empty for a flag
    QString help;
};

class CliArgs {
public:
    // Parses args against the options; throws UsageError for unknown options or missing values.
    // "--help" anywhere sets helpRequested() instead of failing.
    CliArgs(const QStringList& args, const std::vector<OptionSpec>& options);

    bool helpRequested() const { return help_; }
    bool has(const QString& name) const { return values_.count(name) > 0; }
    QString value(const QString& name, const QString& fallback = {}) const;
    // Every value an option was given, in order, for options that may be repeated.
    QStringList values(const QString& name) const;
    const QStringList& positional() const { return positional_; }

    // Typed values; a malformed number is a UsageError naming the option.
    int intValue(const QString& name, int fallback, int min, int max) const;
    double doubleValue(const QString& name, double fallback, double min, double max) const;
    // "X,Y,W,H" and the like: exactly `count` comma-separated numbers.
    std::optional<std::vector<double>> numberList(const QString& name, int count) const;

private:
    std::map<QString, QString> values_;
    std::map<QString, QStringList> repeated_;
    QStringList positional_;
    bool help_ = false;
};

// "Options:" followed by one aligned line per option.
QString optionsHelp(const std::vector<OptionSpec>& options);
