// Checks of the records a project file carries, made by the readers before anything is copied.
// The files have no header or checksum, so these checks are the only thing that stands between a
// hostile or damaged file and code that draws, counts and indexes with its values. Each returns ""
// when the record is sound, otherwise what is wrong, naming the field and its value.
#pragma once

#include "core/project_types.h"

#include <QString>

// The longest side of a bitmap the program makes from a stored size: the preview canvas and every
// view drawn at its scale (the wizard's size memo gives the same limit).
inline constexpr int kMaxViewSide = 8192;

// Layout kind, unit, shape, counts, finite lengths and scales, and a preview canvas and view that
// fit kMaxViewSide.
QString ProjectCfgProblem(const TprojectCFG& cfg);
// Counts and weights inside the ranges of the wizard's controls, finite fractions.
QString RenderOptionProblem(const TRenderOption& option);
// One cell: TileID -1 or a tile of a library of `tileCount` tiles, a known shape, finite geometry and
// colours, an outline of at most 11 points, priority 0..3, and a grid position inside the array
// (grid cells) or an index inside the addon array (addon cells).
QString CellProblem(const TCell& cell, int tileCount, bool gridCell);
