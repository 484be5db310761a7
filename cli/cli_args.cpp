/*
 * Parses a subcommand's arguments once, in the constructor, into three stores: the last value
 * given for each option, every value given for each option in order, and the positional arguments.
 * The accessors only read those stores. The typed getters turn a stored string into a checked
 * number or list and throw UsageError naming the option. optionsHelp lays out the option table as
 * aligned text and adds the --json and --help lines itself.
 */
#include "cli/cli_args.h"

CliArgs::CliArgs(const QStringList& args, const std::vector<OptionSpec>& options)
{
    // Arguments are read left to right. "-h" or "--help" anywhere sets the flag and parsing goes
    // on, so a later unknown option still throws.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            help_ = true;
            continue;
        }
        // Anything not starting with "--" is positional, a single-dash word other than "-h"
        // included.
        if (!a.startsWith(QLatin1String("--"))) {
            positional_ << a;
            continue;
        }
        QString name = a, inlineValue;
        bool hasInline = false;
        // Requiring eq > 0 means only an '=' after the first character splits the argument, and
        // the split is at the first '=': "--out=a=b" gives name "--out" and value "a=b".
        if (const int eq = a.indexOf(QLatin1Char('=')); eq > 0) {
            name = a.left(eq);
            inlineValue = a.mid(eq + 1);
            hasInline = true;
        }
        // Names match exactly, so an abbreviation of a known option throws as unknown.
        const auto option = std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) { return o.name == name; });
        if (option == options.end()) throw UsageError(QStringLiteral("unknown option %1").arg(name));
        // A flag stores "1" so that has() sees it, but it adds nothing to repeated_, so values()
        // of a flag is always empty.
        if (option->valueName.isEmpty()) {
            if (hasInline) throw UsageError(QStringLiteral("%1 takes no value").arg(name));
            values_[name] = QStringLiteral("1");
        } else if (hasInline) {
            values_[name] = inlineValue;
            repeated_[name] << inlineValue;
        } else {
            // The next argument is taken as the value whatever it looks like, even "--help", and i
            // steps past it. A repeated option overwrites values_, so the last one wins, while
            // repeated_ keeps every value.
            if (i + 1 >= args.size()) throw UsageError(QStringLiteral("%1 needs a value (%2)").arg(name, option->valueName));
            values_[name] = args[++i];
            repeated_[name] << values_[name];
        }
    }
}

QString CliArgs::value(const QString& name, const QString& fallback) const
{
    const auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

QStringList CliArgs::values(const QString& name) const
{
    const auto it = repeated_.find(name);
    return it == repeated_.end() ? QStringList() : it->second;
}

int CliArgs::intValue(const QString& name, int fallback, int min, int max) const
{
    // An absent option returns the fallback without checking it against min..max.
    if (!has(name)) return fallback;
    bool ok = false;
    const int v = value(name).toInt(&ok);
    if (!ok) throw UsageError(QStringLiteral("%1 needs a whole number, not \"%2\"").arg(name, value(name)));
    // For example, "--count 7" with min 1 and max 5 throws "--count must lie in 1..5, not 7".
    if (v < min || v > max) throw UsageError(QStringLiteral("%1 must lie in %2..%3, not %4").arg(name).arg(min).arg(max).arg(v));
    return v;
}

double CliArgs::doubleValue(const QString& name, double fallback, double min, double max) const
{
    // As with intValue, the fallback is returned unchecked.
    if (!has(name)) return fallback;
    bool ok = false;
    const double v = value(name).toDouble(&ok);
    if (!ok) throw UsageError(QStringLiteral("%1 needs a number, not \"%2\"").arg(name, value(name)));
    if (v < min || v > max) throw UsageError(QStringLiteral("%1 must lie in %2..%3, not %4").arg(name).arg(min).arg(max).arg(v));
    return v;
}

std::optional<std::vector<double>> CliArgs::numberList(const QString& name, int count) const
{
    if (!has(name)) return std::nullopt;
    // The count check comes first, so "1,2" for a count of 4 fails here. Empty parts are kept, so
    // "1,,2,3" has the right count and then fails on the empty part.
    const QStringList parts = value(name).split(QLatin1Char(','));
    if (parts.size() != count)
        throw UsageError(QStringLiteral("%1 needs %2 comma-separated numbers, not \"%3\"").arg(name).arg(count).arg(value(name)));
    std::vector<double> out;
    for (const QString& p : parts) {
        bool ok = false;
        // Each part is trimmed, so "1, 2, 3, 4" parses.
        out.push_back(p.trimmed().toDouble(&ok));
        if (!ok) throw UsageError(QStringLiteral("%1: \"%2\" is not a number").arg(name, p));
    }
    return out;
}

QString optionsHelp(const std::vector<OptionSpec>& options)
{
    QString text = QStringLiteral("Options:\n");
    for (const OptionSpec& o : options) {
        const QString head = o.valueName.isEmpty() ? o.name : o.name + QLatin1Char(' ') + o.valueName;
        // A field width of -28 left-aligns the head in 28 characters. A longer head is not cut; it
        // only pushes its help text to the right.
        text += QStringLiteral("  %1 %2\n").arg(head, -28).arg(o.help);
    }
    text += QStringLiteral("  %1 %2\n").arg(QStringLiteral("--json"), -28).arg(QStringLiteral("print what was done as one JSON object"));
    text += QStringLiteral("  %1 %2\n").arg(QStringLiteral("--help"), -28).arg(QStringLiteral("show this text"));
    return text;
}
