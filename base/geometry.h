// Points and rectangles of Singles, as stored in cells and patterns.
#pragma once

#include <QPointF>
#include <QRectF>
#include <cmath>

#pragma pack(push, 1)
struct TPointF {
    float X, Y;
};

// Left, top, right, bottom.
struct TRectF {
    float Left, Top, Right, Bottom;

    float width() const { return Right - Left; }
    float height() const { return Bottom - Top; }
    TPointF center() const { return {(Left + Right) / 2.0f, (Top + Bottom) / 2.0f}; }
    // Edges included, as the hit tests use it.
    bool contains(TPointF p) const { return p.X >= Left && p.X <= Right && p.Y >= Top && p.Y <= Bottom; }
    bool intersects(const TRectF& o) const {
        return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
    }
    QRectF toQRectF() const { return QRectF(QPointF(Left, Top), QPointF(Right, Bottom)); }
};
#pragma pack(pop)
static_assert(sizeof(TPointF) == 8);
static_assert(sizeof(TRectF) == 16);

// The four coordinates multiplied by a factor, each product formed in double and stored as float.
inline TRectF ScaleRect(const TRectF& r, double factor)
{
    return {static_cast<float>(r.Left * factor), static_cast<float>(r.Top * factor),
            static_cast<float>(r.Right * factor), static_cast<float>(r.Bottom * factor)};
}
