// The match settings beside a project ("Matching.ini"): any bytes give one of the known choices
// each, or are refused.
#include "fuzz/fuzz_support.h"

#include "base/errors.h"
#include "base/paths.h"
#include "core/match_settings.h"

#include <QDir>

// Writes the input through writeOverlaid as the settings file in one scratch folder and loads it.
// A CorvaneError counts as a proper refusal; any settings that do load must hold one of the two
// known values for each choice.
int FuzzMatching(const uint8_t* data, size_t size)
{
    // Built once per process by the static initializer, so every input replaces the same file.
    static const QString folder = [] {
        const QString f = joinPath(fuzzScratch(), QStringLiteral("matching"));
        QDir().mkpath(f);
        return f;
    }();
    writeOverlaid(joinPath(folder, kMatchSettingsFileName),
                  {QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), qint64(size)});
    MatchSettings settings;
    try {
        settings = LoadMatchSettings(folder);
    } catch (const CorvaneError&) {
        return 0;
    }
    fuzzExpect(settings.match == MatchBy::Signature || settings.match == MatchBy::Look, QStringLiteral("unknown match"));
    fuzzExpect(settings.spread == DitherSpread::RightAndDown || settings.spread == DitherSpread::OpenNeighbours,
               QStringLiteral("unknown dither spread"));
    return 0;
}
