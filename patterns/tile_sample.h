// The wizard's preview of the chosen tile size and shape.
#pragma once

#include <QImage>

// A sample tile of aspect w:h and the given shape code, drawn into bmp (the wizard's size preview).
// screenScale is the main window's display scale.
void DrawTileSample(QImage& bmp, float w, float h, int shape, float screenScale);
