// How the search judges a cap and where a filled cell's colour error goes. These settings are not
// part of the options record the project file carries: a project keeps them in a small text file
// beside "Mosaic.Prj", and a project without it uses the first choice of each.
#pragma once

#include <QString>

// "Match caps by": the signature measure (64 samples of the cell against each of a cap's 12 turns)
// or the look from afar (the average colour of the visible cell against the cap's average colour).
enum class MatchBy { Signature, Look };
// "Dither to": right and down (the Floyd-Steinberg neighbours, filled or not), or every unfilled
// neighbour, with the weights shared out over those still open.
enum class DitherSpread { RightAndDown, OpenNeighbours };

struct MatchSettings {
    MatchBy match = MatchBy::Signature;
    DitherSpread spread = DitherSpread::RightAndDown;

    bool operator==(const MatchSettings&) const = default;
};

inline const QString kMatchSettingsFileName = QStringLiteral("Matching.ini");

// The words of the file and of corvane-cli: "signature" / "look", "design" / "open".
QString matchByName(MatchBy match);
QString ditherSpreadName(DitherSpread spread);
// Throws CorvaneError naming the word and the words allowed.
MatchBy matchByFromName(const QString& name);
DitherSpread ditherSpreadFromName(const QString& name);

// Writes "match=..." and "dither-spread=..." lines to kMatchSettingsFileName in the folder,
// replacing the file whole. Throws CorvaneError naming the file.
void SaveMatchSettings(const QString& projectFolder, const MatchSettings& settings);
// The settings of the folder's file; the defaults when there is none. A line that is not
// "key=value" with a known key and value is refused with CorvaneError naming the file and line.
MatchSettings LoadMatchSettings(const QString& projectFolder);
