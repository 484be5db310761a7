// What a pattern record or a stored cell may hold: the checks the readers make before they copy a
// pattern file or a project's pattern and cells.
#pragma once

#include "patterns/pattern.h"

#include <QString>

// One of the cell shape codes (0, 1, 10, 20, 30, 32, 40, 41, 42, 60, 61, 80): the codes a stored
// cell or group may carry.
bool IsShapeCode(int code);

// Why a pattern record cannot be laid out, naming the field ("" when it can): group counts outside
// 1..8, a used group with an unknown shape code, scales, turns, factors or offsets that are not
// finite or beyond +-1000. LoadPatternCfg refuses such a file with this text, and the project
// readers a project holding such a pattern.
QString PatternProblem(const TpatternCfg& cfg);
