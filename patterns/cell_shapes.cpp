// Cell outlines from shape codes, and drawing of outlines, ellipses and shape masks.
#include "patterns/cell_shapes.h"
#include "patterns/pattern_checks.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr TAlphaColor kOutlineColour = 0xFF000000;
constexpr double kOutlineWidth = 1.0;
constexpr int kEllipseVertices = 60;
constexpr TAlphaColor kMaskColour = 0xFF66CCFF;
constexpr int kMaskSize = 256;

struct Vertex {
    double x, y;  // fractions of the cell width and height, from the centre
};

// The shape's vertices relative to its centre, as fractions of the width and height, in drawing
// order. Returns the number of vertices (0 for the ellipse and unknown codes).
int vertexList(int shape, Vertex (&v)[8])
{
    auto set = [&v](std::initializer_list<Vertex> list) {
        int n = 0;
        for (const Vertex& p : list) v[n++] = p;
        return n;
    };
    switch (shape) {
    case kShapeRect0:
    case kShapeRect:
    case kShapeRect10:
        return set({{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}});
    case kShapeTriangleUp:
        return set({{0.0, -0.5}, {0.5, 0.5}, {-0.5, 0.5}});
    case kShapeTriangleDown:
        return set({{0.0, 0.5}, {0.5, -0.5}, {-0.5, -0.5}});
    case kShapeRhombus:
        return set({{0.0, -0.5}, {0.5, 0.0}, {0.0, 0.5}, {-0.5, 0.0}});
    case kShapeKite:
        return set({{0.0, -0.5}, {0.5, 0.25}, {0.0, 0.5}, {-0.5, 0.25}});
    case kShapeTrapezoid:
        return set({{-0.25, -0.5}, {0.25, -0.5}, {0.5, 0.5}, {-0.5, 0.5}});
    case kShapeHexagonPointy:
        return set({{0.0, -0.5}, {0.5, -0.25}, {0.5, 0.25}, {0.0, 0.5}, {-0.5, 0.25}, {-0.5, -0.25}});
    case kShapeHexagonFlat:
        return set({{-0.25, -0.5}, {0.25, -0.5}, {0.5, 0.0}, {0.25, 0.5}, {-0.25, 0.5}, {-0.5, 0.0}});
    case kShapeOctagon:
        // Corners cut at a quarter of each side, so not regular even in a square cell.
        return set({{-0.25, -0.5}, {0.25, -0.5}, {0.5, -0.25}, {0.5, 0.25},
                    {0.25, 0.5}, {-0.25, 0.5}, {-0.5, 0.25}, {-0.5, -0.25}});
    default:
        return 0;  // the ellipse (20) is drawn from its rectangle; other codes have no outline
    }
}

// A stored outline may come from a file: never read past its 11 points.
int usablePointCount(const Tpoly& poly)
{
    return std::clamp<int32_t>(poly.Count, 0, static_cast<int32_t>(std::size(poly.pt)));
}

QPolygonF scaledOutline(const Tpoly& poly, double scale, QPointF offset)
{
    const int count = usablePointCount(poly);
    QPolygonF outline;
    if (count == 0) return outline;
    outline.reserve(count + 1);
    for (int i = 0; i < count; ++i)
        outline.append(QPointF(poly.pt[i].X * scale, poly.pt[i].Y * scale) + offset);
    outline.append(outline.front());  // closed: the last point repeats the first
    return outline;
}

QPolygonF ellipseOutline(const TRectF& rect, double angle, double scale, QPointF offset)
{
    const double rx = rect.width() / 2.0;
    const double ry = rect.height() / 2.0;
    const TPointF centre = rect.center();
    const double cosA = std::cos(angle);
    const double sinA = std::sin(angle);
    QPolygonF outline;
    outline.reserve(kEllipseVertices + 1);
    for (int i = 0; i < kEllipseVertices; ++i) {
        const double t = i * 2.0 * std::numbers::pi / kEllipseVertices;
        const double x = rx * std::cos(t);
        const double y = ry * std::sin(t);
        const double px = (x * cosA - y * sinA + centre.X) * scale;
        const double py = (x * sinA + y * cosA + centre.Y) * scale;
        outline.append(QPointF(px, py) + offset);
    }
    outline.append(outline.front());
    return outline;
}

// The outline opaque black at full opacity, then (with fill) the inside in `colour` at `opacity`.
// Sets the painter's pen, brush and antialiasing; gives back the caller's opacity.
void strokeAndFill(QPainter& canvas, const QPolygonF& outline, bool fill, float opacity, TAlphaColor colour)
{
    if (outline.isEmpty()) return;
    const qreal callerOpacity = canvas.opacity();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.setOpacity(1.0);
    // One shared pen: views draw thousands of cells through here.
    static const QPen outlinePen(QColor::fromRgba(kOutlineColour), kOutlineWidth);
    canvas.setPen(outlinePen);
    canvas.setBrush(Qt::NoBrush);
    canvas.drawPolygon(outline);
    if (fill) {
        canvas.setOpacity(opacity);
        canvas.setPen(Qt::NoPen);
        canvas.setBrush(QColor::fromRgba(colour));
        canvas.drawPolygon(outline);
    }
    canvas.setOpacity(callerOpacity);
}

} // namespace

bool IsShapeCode(int code)
{
    switch (code) {
    case kShapeRect0: case kShapeRect: case kShapeRect10: case kShapeEllipse: case kShapeTriangleUp:
    case kShapeTriangleDown: case kShapeRhombus: case kShapeKite: case kShapeTrapezoid:
    case kShapeHexagonPointy: case kShapeHexagonFlat: case kShapeOctagon:
        return true;
    default:
        return false;
    }
}

Tpoly BuildCellPoly(int shape, double width, double height, double angle, TPointF centre)
{
    Tpoly poly{};
    Vertex v[8];
    const int count = vertexList(shape, v);
    const double cosA = std::cos(angle);
    const double sinA = std::sin(angle);
    for (int i = 0; i < count; ++i) {
        // The unturned vertex is held at single precision, as the outline stores it.
        const double x = static_cast<float>(v[i].x * width);
        const double y = static_cast<float>(v[i].y * height);
        poly.pt[i] = {static_cast<float>(x * cosA - y * sinA + centre.X),
                      static_cast<float>(x * sinA + y * cosA + centre.Y)};
    }
    poly.Count = count;
    return poly;
}

void DrawCellPoly(QPainter& canvas, const Tpoly& poly, bool fill, float opacity, TAlphaColor colour, double scale)
{
    canvas.save();
    strokeAndFill(canvas, scaledOutline(poly, scale, QPointF()), fill, opacity, colour);
    canvas.restore();
}

QPolygonF DrawCellPolyAt(QPainter& canvas, const Tpoly& poly, bool fill, float opacity, TAlphaColor colour,
                         double scale, QPointF offset)
{
    QPolygonF outline = scaledOutline(poly, scale, offset);
    strokeAndFill(canvas, outline, fill, opacity, colour);
    return outline;
}

void DrawEllipseCell(QPainter& canvas, const TRectF& rect, double angle, bool fill, float opacity,
                     TAlphaColor colour, double scale)
{
    canvas.save();
    strokeAndFill(canvas, ellipseOutline(rect, angle, scale, QPointF()), fill, opacity, colour);
    canvas.restore();
}

void DrawEllipseCellAt(QPainter& canvas, const TRectF& rect, double angle, bool fill, float opacity,
                       TAlphaColor colour, double scale, QPointF offset)
{
    strokeAndFill(canvas, ellipseOutline(rect, angle, scale, offset), fill, opacity, colour);
}

void DrawShape(QPainter& canvas, const TRectF& rect, int shape, bool fill, float opacity, TAlphaColor colour,
               double scale)
{
    // For the ellipse the polygon is empty and draws nothing; the ellipse is drawn from the rectangle.
    DrawCellPoly(canvas, BuildCellPoly(shape, rect.width(), rect.height(), 0.0, rect.center()),
                 fill, opacity, colour, scale);
    if (shape == kShapeEllipse) DrawEllipseCell(canvas, rect, 0.0, fill, opacity, colour, scale);
}

void DrawShapeMask(int shape, QImage& bmp)
{
    bmp = QImage(kMaskSize, kMaskSize, QImage::Format_ARGB32);
    bmp.fill(Qt::transparent);
    QPainter canvas(&bmp);
    DrawShape(canvas, TRectF{0.0f, 0.0f, float(kMaskSize), float(kMaskSize)}, shape, true, 1.0f, kMaskColour, 1.0);
}

void DrawGroupShapes(const TpatternCfg& cfg, QImage (&masks)[8][8])
{
    const int rows = std::clamp<int32_t>(cfg.VertGroupCount, 0, 8);
    const int columns = std::clamp<int32_t>(cfg.HorzGroupCount, 0, 8);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) DrawShapeMask(cfg.CellGroup[r][c].Shape, masks[r][c]);
}
