// Draws photo-like bottle caps for the default cap library: a round cap with a crimped rim,
// shading and a highlight, a printed design, on a neutral background.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>

class QPainter;

enum class CapDesign { Plain, TwoTone, Rings, Stripes, Star, Letter, Logo, Dots };

struct CapStyle {
    QColor body;        // the crown's colour
    QColor print;       // the printed design's colour
    CapDesign design = CapDesign::Plain;
    QChar letter;       // for CapDesign::Letter
    bool metallic = false;
    int variant = 0;    // small differences of angle and proportion between caps of one kind
    QString family;     // colour family for the file name ("red", "silver"...)
};

// The style of cap number i (0..count-1): hues spread over the wheel, then whites, greys, blacks,
// silver and gold; designs alternate so neighbouring hues look different.
CapStyle CapStyleFor(int index, int count);

// A photo of one cap, `size` x `size` pixels, on a light neutral background with a soft shadow.
QImage PaintCap(const CapStyle& style, int size);

// The cap alone, without background or shadow: crimped rim of outer radius `radius` around
// `centre`, the crown, its print turned clockwise by `turnDegrees`, and the highlight.
void PaintCapOn(QPainter& painter, const CapStyle& style, QPointF centre, double radius, double turnDegrees = 0);

// A distinct file name for cap `index`: "cap_017_red_star.jpg".
QString CapFileName(int index, const CapStyle& style);
