// Cell shape codes, cell outlines, and shape drawing on a QPainter (antialiased).
#pragma once

#include "base/geometry.h"
#include "imaging/color_types.h"
#include "patterns/pattern.h"

#include <QImage>
#include <QPolygonF>

class QPainter;

// Shape codes: 0, 1, 10 rectangle; 20 ellipse; 30, 32 triangles; 40 rhombus; 41 kite;
// 42 trapezoid; 60, 61 hexagons; 80 octagon; any other code has no outline.
enum : int {
    kShapeRect0 = 0, kShapeRect = 1, kShapeRect10 = 10, kShapeEllipse = 20,
    kShapeTriangleUp = 30, kShapeTriangleDown = 32, kShapeRhombus = 40, kShapeKite = 41,
    kShapeTrapezoid = 42, kShapeHexagonPointy = 60, kShapeHexagonFlat = 61, kShapeOctagon = 80,
};

// The outline of a W x H cell of the shape, turned by angle (radians, clockwise on screen)
// and centred on `centre`. Count 0 for the ellipse and unknown codes.
Tpoly BuildCellPoly(int shape, double width, double height, double angle, TPointF centre);

// The "scene" of the design is the painter's lifetime between begin and end: the ...At routines
// draw on a painter the caller keeps open across many cells.
void DrawCellPoly(QPainter& canvas, const Tpoly& poly, bool fill, float opacity, TAlphaColor colour, double scale);
QPolygonF DrawCellPolyAt(QPainter& canvas, const Tpoly& poly, bool fill, float opacity, TAlphaColor colour,
                         double scale, QPointF offset);
void DrawEllipseCell(QPainter& canvas, const TRectF& rect, double angle, bool fill, float opacity,
                     TAlphaColor colour, double scale);
void DrawEllipseCellAt(QPainter& canvas, const TRectF& rect, double angle, bool fill, float opacity,
                       TAlphaColor colour, double scale, QPointF offset);
// The shape inscribed in rect, unrotated.
void DrawShape(QPainter& canvas, const TRectF& rect, int shape, bool fill, float opacity, TAlphaColor colour,
               double scale);
// bmp := 256 x 256, the shape opaque (with its outline) on transparent.
void DrawShapeMask(int shape, QImage& bmp);
// Fills masks[row][column] for the pattern's used groups; the others keep what they held.
void DrawGroupShapes(const TpatternCfg& cfg, QImage (&masks)[8][8]);
