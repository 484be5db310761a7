// Opening a saved project folder for the subcommands that work on one (render and the outputs).
#pragma once

#include "cli/cli_common.h"

#include <QSize>
#include <QString>
#include <utility>

// The project file of a folder, or the file itself when one is named.
QString projectFileOf(const QString& path);

// Opens the project as the program's "Open" does (project file, library and main picture checked
// before anything changes), marks it rendered and names it in the JSON result. Returns the
// project's folder. Throws CorvaneError naming the file that is missing or unsound.
QString openProjectForOutputs(CliContext& ctx, const QString& path);

// The mosaic as data for --json: "cols", "rows" (grid), "cells" (every cell in use, grid and
// addon), "width", "height" and "unit" in the project's unit, "widthMm" and "heightMm".
QJsonObject mosaicJson(const TMosaicProject& project);

// "HxV" of an option such as --pages 3x2: two whole numbers in min..max. Throws UsageError.
std::pair<int, int> parseCountPair(const CliArgs& args, const QString& name, std::pair<int, int> fallback, int min,
                                   int max);
