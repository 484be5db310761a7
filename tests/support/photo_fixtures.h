// Generated cap-like photos and small tile libraries in temporary folders, for the tests of
// library building, searching, rendering and the outputs.
#pragma once

#include "tilelib/tile_library.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

// A bottle-cap photo of width x height: a pale background, a disc of `colour` with a lighter rim,
// and a dark notch toward the top right, so turning the photo changes its colour grid.
QImage makeCapPhoto(int width, int height, QRgb colour);

// A colour for the i-th generated cap: hues spread around the circle, lightness varied.
QRgb capColour(int i);

// Writes makeCapPhoto into folder/name (format by the name's extension) and returns the path.
// Throws std::runtime_error when the picture cannot be written.
QString writeCapPhoto(const QString& folder, const QString& name, int width, int height, QRgb colour);

// Writes `count` caps "cap_000.<suffix>", "cap_001.<suffix>", ... of capColour(i) into folder.
QStringList writeCapPhotos(const QString& folder, int count, int width, int height,
                           const QString& suffix = QStringLiteral("png"));

// An empty library in `folder` (created with "source" and "ready"): default header named `name`,
// ready photos of widthPx x heightPx, Rootpath the folder. Nothing is saved.
std::unique_ptr<TTilelib> makeEmptyLibrary(const QString& folder, int widthPx, int heightPx,
                                           const QString& name = QStringLiteral("Test Lib"));

// A library in `folder` filled with `count` generated caps of photoSize x photoSize pixels
// (photos written to folder/"photos" first), saved with its "imagelib.dat".
std::unique_ptr<TTilelib> makeFilledLibrary(const QString& folder, int count, int tileSide = 100,
                                            int photoSize = 120);
