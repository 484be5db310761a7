// A tile's photo made ready for the final render: decoded, cut to the cell's proportions and
// scaled to the size the tiles are prepared at, optionally grey.
#pragma once

#include <QImage>
#include <QString>

// Loads the photo at `path` and crops it to exactly W x H (CropToFill), then greys it when
// `gray` is set. With reducedDecode, a JPEG far larger than W x H is decoded directly at about
// the size the crop needs, which is several times faster and keeps the detail that survives the
// shrinking. A photo that cannot be read gives a null image (its cells stay unpainted).
// The result is Format_ARGB32.
QImage loadTileBase(const QString& path, int W, int H, bool gray, bool reducedDecode);
