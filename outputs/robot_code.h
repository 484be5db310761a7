// Robot control code: one page of the mosaic's grid cells as a text program for a pick-and-place
// robot. For each library tile in turn the program picks the pieces from that tile's feeder pallet
// and places each at its cell, in a G-code-like dialect ("g0 X.. Y..", "M201", "G4P 500",
// comment lines in parentheses). Addon cells are never part of it.
//
// Machine controllers read numbers with a decimal point, so every coordinate is written with a
// point and two decimals whatever the user's locale.
#pragma once

#include "base/geometry.h"
#include "base/progress.h"

#include <QString>
#include <QStringList>

class TMosaicProject;

// What the window shows about the mosaic and its pages (UpdateRobotPageInfo).
struct RobotPageInfo {
    int RobotPageHcc = 10;   // tile columns per page
    int RobotPageVcc = 10;   // tile rows per page
    int horzPages = 0;       // ceil(Hcc / RobotPageHcc)
    int vertPages = 0;       // ceil(Vcc / RobotPageVcc)
    QString hccLine;         // "Horizontal Tile Count :" + Hcc
    QString vccLine;         // "Vertical Tile Count :" + Vcc
    QString sizeLine;        // "Mosaic size: W x HUnit"
    QString pageCountLine;   // "Page count: hp x vp = hp*vp"
};

// The grid cells of one page, columns x1..x2 and rows y1..y2 (empty when x2 < x1 or y2 < y1).
struct RobotPageCells {
    int x1, y1, x2, y2;
};

// The pallet geometry and feeder origins, the same at every generation.
inline constexpr int kPalletCols = 8;
inline constexpr int kPalletRows = 10;
inline constexpr float kPalletPitchX = 20.0f;
inline constexpr float kPalletPitchY = 20.0f;

// UpdateRobotPageInfo: the mosaic and page-count lines for pages of pageHcc x pageVcc cells.
// Throws CorvaneError when a page size lies outside 1..100.
RobotPageInfo UpdateRobotPageInfo(const TMosaicProject& project, int pageHcc, int pageVcc);

// The cells of page (px, py): x1 = px x RobotPageHcc, y1 = py x RobotPageVcc, x2 and y2 the page's
// last column and row cut at the mosaic's edge. A page beyond the mosaic gives an empty range.
RobotPageCells RobotPageRange(const TMosaicProject& project, const RobotPageInfo& info, int px, int py);

// Throws CorvaneError "page <px>,<py> is outside the <h> x <v> plan" unless (px, py) is one of the
// plan's pages. The window draws any page it is given; a script asking for a page that does not
// exist has made a mistake, and an empty program would hide it.
void RequireRobotPageInPlan(const RobotPageInfo& info, int px, int py);

// The origin of feeder n's pallet (n >= 1): (0, 0), (0, 300), (0, 0), (0, 0) for feeders 1 to 4,
// and (0, 300 x (n - 1)) beyond them, continuing the spacing of feeder 2.
TPointF FeederPos(int feeder);

// GenerateRobotCode: for each tile 0..tileCount-1 (feeder tile + 1), a feeder block that picks and
// places every grid cell of columns x1..x2 and rows y1..y2 holding the tile, column by column and
// each column top to bottom; places are relative to the centre of cell (x1, y1), shifted by -400 in
// X; a change-panel line after every 80 pieces; then the return to zero. Returns the lines.
// Progress: one step per placed piece.
QStringList GenerateRobotCode(const TMosaicProject& project, int tileCount, int x1, int y1, int x2, int y2,
                              Progress& progress);

// "Single Page Robot Code": the line "(** Page X<px>Y<py>  **)" and the code of the page's cells.
QStringList SinglePageRobotCode(const TMosaicProject& project, int tileCount, const RobotPageInfo& info, int px,
                                int py, Progress& progress);

// "Robot_X<px>Y<py>", the name "Save Code" suggests.
QString RobotCodeFileName(int px, int py);

// "Save Code": each line ended by CR LF, written beside `path` and renamed over it. Throws
// CorvaneError naming the file when it cannot be written.
void SaveRobotCode(const QStringList& lines, const QString& path);
