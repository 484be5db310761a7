// Drawing one picture into another with smooth interpolation that stays smooth when shrinking.
#pragma once

#include <QRectF>

class QImage;
class QPainter;

// Draws `source` of src into `target` on canvas (in the canvas's current coordinates) with
// smooth interpolation and the canvas's opacity. Bilinear drawing alone would skip pixels when
// shrinking a photo several times, so where the drawing shrinks by more than two, the covered
// part of src is first reduced by area averaging to about the size it will take on the device.
void drawImageSmooth(QPainter& canvas, const QRectF& target, const QImage& src, const QRectF& source);
