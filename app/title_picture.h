// The title picture of the start screen and the about box: a 640 x 480 bottle-cap mosaic that
// Corvane renders from one of its embedded pictures when it is built, and the program's icon.
#pragma once

#include <QIcon>
#include <QImage>

// The title picture (640 x 480); a plain grey picture when the build did not embed one.
QImage titlePicture();
// A cap drawn in code, for the windows' title bars.
QIcon programIcon();
