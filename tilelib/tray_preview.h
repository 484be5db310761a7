// A picture of what was found on a tray photo: the photo with every cap's circle and number.
#pragma once

#include "tilelib/tray_capture.h"

#include <QImage>

// The photo scaled to fit maxSide x maxSide with each cap's rim drawn: green for a good crop,
// orange for one flagged overexposed or blurred, and the cap's number (its index + 1) with its
// group's number when the group holds more than one cap ("7 g2").
QImage DrawTrayPreview(const QImage& photo, const TrayCapture& capture, int maxSide = 1600);
