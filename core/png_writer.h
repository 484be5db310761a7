// Writing large pictures as PNG on all cores. The rows are cut into strips that are filtered and
// compressed independently (each strip ends on a byte boundary with a sync flush and refers to
// nothing before it), then written in order as one zlib stream, so the file is an ordinary PNG
// that every reader opens.
#pragma once

#include "base/progress.h"

#include <QImage>

class QIODevice;

struct PngEncoding {
    int workers = -1;  // threads compressing strips; -1 one per processor, 0 the caller's thread only
};

// Writes `image` as an 8-bit PNG to `out`: RGB when every pixel is opaque, RGBA (straight alpha)
// otherwise. Progress runs over the strips; when it asks to cancel, writing stops and false is
// returned (what was written is incomplete). False also when the device refuses a write or the
// image is null.
bool WritePng(const QImage& image, QIODevice& out, Progress& progress, const PngEncoding& encoding = {});
