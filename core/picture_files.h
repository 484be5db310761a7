// Reading and writing picture files with errors that name the file.
#pragma once

#include <QImage>
#include <QString>

// Reads a picture (JPEG, PNG, BMP, TIFF...; the codec follows the content). Throws CorvaneError
// naming the file when it is missing or cannot be decoded.
QImage LoadPicture(const QString& path);
// Writes a picture in the format its extension names (.jpg/.jpeg, .png, .bmp, .tif), beside the
// target then renamed. Throws CorvaneError naming the file for an unknown extension or a failed write.
void SavePicture(const QImage& image, const QString& path, int jpegQuality = 92);
