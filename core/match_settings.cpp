/*
 * Turns the two match settings to and from their words and keeps them in a two-line key=value file
 * in the project folder. SaveMatchSettings writes both lines and replaces the file whole.
 * LoadMatchSettings starts from the struct's defaults and reads the file back line by line through
 * the FromName parsers, so a missing file or a missing key leaves that choice at its default. Any
 * parse error is thrown again with the file path and the line number, counted from one.
 */
#include "core/match_settings.h"

#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/file_reading.h"
#include "base/paths.h"

#include <QFile>

namespace {

const QString kMatchKey = QStringLiteral("match");
const QString kSpreadKey = QStringLiteral("dither-spread");

}  // namespace

QString matchByName(MatchBy match)
{
    // Any value other than Look yields "signature"; ditherSpreadName below likewise gives "design"
    // for anything but OpenNeighbours.
    return match == MatchBy::Look ? QStringLiteral("look") : QStringLiteral("signature");
}

QString ditherSpreadName(DitherSpread spread)
{
    return spread == DitherSpread::OpenNeighbours ? QStringLiteral("open") : QStringLiteral("design");
}

MatchBy matchByFromName(const QString& name)
{
    // Words match exactly, case included, so "Look" is refused.
    if (name == QLatin1String("signature")) return MatchBy::Signature;
    if (name == QLatin1String("look")) return MatchBy::Look;
    throw CorvaneError(QStringLiteral("match \"%1\": it must be signature or look").arg(name));
}

DitherSpread ditherSpreadFromName(const QString& name)
{
    if (name == QLatin1String("design")) return DitherSpread::RightAndDown;
    if (name == QLatin1String("open")) return DitherSpread::OpenNeighbours;
    throw CorvaneError(QStringLiteral("dither-spread \"%1\": it must be design or open").arg(name));
}

void SaveMatchSettings(const QString& projectFolder, const MatchSettings& settings)
{
    const QString path = joinPath(projectFolder, kMatchSettingsFileName);
    const QByteArray text = (kMatchKey + QLatin1Char('=') + matchByName(settings.match) + QLatin1Char('\n') +
                             kSpreadKey + QLatin1Char('=') + ditherSpreadName(settings.spread) + QLatin1Char('\n'))
                                .toUtf8();
    WriteFileAtomically(path, text);
}

MatchSettings LoadMatchSettings(const QString& projectFolder)
{
    const QString path = joinPath(projectFolder, kMatchSettingsFileName);
    MatchSettings settings;
    // A missing file is not an error; it means the defaults.
    if (!QFile::exists(path)) return settings;
    // Two short lines; a settings file of some kilobytes at most.
    const QList<QByteArray> lines = ReadWholeFile(path, 64 << 10, QStringLiteral("match settings")).split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]).trimmed();
        if (line.isEmpty()) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // These are taken before the eq < 0 check, but with no '=' they go unused, because the
        // check inside the try throws first.
        const QString key = line.left(eq).trimmed(), value = line.mid(eq + 1).trimmed();
        try {
            if (eq < 0) throw CorvaneError(QStringLiteral("\"%1\" is not key=value").arg(line));
            // A key given twice is not refused; the later line wins.
            if (key == kMatchKey) settings.match = matchByFromName(value);
            else if (key == kSpreadKey) settings.spread = ditherSpreadFromName(value);
            else throw CorvaneError(QStringLiteral("unknown setting \"%1\"").arg(key));
        } catch (const CorvaneError& e) {
            throwFileError(path, QStringLiteral("line %1: %2").arg(i + 1).arg(e.message()));
        }
    }
    return settings;
}
