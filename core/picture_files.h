// Reading and writing picture files with errors that name the file.
#pragma once

#include "base/progress.h"

#include <QImage>
#include <QString>

// Reads a picture (JPEG, PNG, BMP, TIFF...; the codec follows the content). Throws CorvaneError
// naming the file when it is missing or cannot be decoded.
QImage LoadPicture(const QString& path);
// A picture file's bytes as they are, a few MB where the decoded picture takes tens: what is kept
// of a picture nothing shows at the moment. Throws CorvaneError naming the file when it is
// missing, cannot be read or is larger than kMaxPictureFileBytes.
QByteArray ReadPictureFile(const QString& path);
// The picture in `bytes` decoded as LoadPicture decodes a file; errors name `name`.
QImage DecodePicture(const QByteArray& bytes, const QString& name);
// How SavePicture encodes: JPEG quality, PNG compression level (zlib 1..9), and the threads
// compressing a PNG (-1 one per processor, 0 the caller's thread only).
struct PictureEncoding {
    int jpegQuality = 92;
    int workers = -1;
};

// Writes a picture in the format its extension names (.jpg/.jpeg, .png, .bmp, .tif), beside the
// target then renamed. PNG is compressed in strips on all cores; JPEG and BMP flatten
// transparent parts on white. Progress runs while a PNG is written; cancelling it leaves
// the target as it was and returns false. Throws CorvaneError naming the file for an unknown
// extension or a failed write.
bool SavePicture(const QImage& image, const QString& path, Progress& progress, const PictureEncoding& encoding = {});
bool SavePicture(const QImage& image, const QString& path, int jpegQuality = 92);
