// Small pictures of library tiles for the outputs: list rows, count sheets, PDF pick lists, cards.
#pragma once

#include "imaging/color_types.h"

#include <QImage>

class TTilelib;

// The tile's prepared photo (GetFullName) fitted and centred on a side x side square of `back`.
// Throws CorvaneError naming the photo when it is missing or cannot be read, or when id is not a
// tile of the library.
QImage TileThumbnail(const TTilelib& lib, int id, int side, TAlphaColor back = 0xFFFFFFFFu);

// Throws CorvaneError saying what needs text when the process has no QGuiApplication: Qt's fonts
// need one, and drawing text without it would abort the process.
void requireFontsFor(const QString& what);
