/*
 * Fits a library tile's photo into a square of a background colour, and refuses to draw text when
 * no QGuiApplication exists.
 */
#include "outputs/tile_thumbnail.h"

#include "base/errors.h"
#include "core/picture_files.h"
#include "imaging/bitmap_ops.h"
#include "tilelib/tile_library.h"

#include <QGuiApplication>

QImage TileThumbnail(const TTilelib& lib, int id, int side, TAlphaColor back)
{
    QImage thumbnail;
    FitBitmapInBox(LoadPicture(lib.GetFullName(id)), thumbnail, side, side, back);
    return thumbnail;
}

void requireFontsFor(const QString& what)
{
    // qobject_cast gives null both when no application exists and when it is only a
    // QCoreApplication, so both cases throw.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw CorvaneError(QStringLiteral("%1: fonts need a QGuiApplication, and none exists").arg(what));
}
