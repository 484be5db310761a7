#include "core/picture_files.h"

#include "base/atomic_file.h"
#include "base/errors.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

QImage LoadPicture(const QString& path)
{
    if (!QFileInfo(path).isFile()) throwFileError(path, QStringLiteral("the picture does not exist"));
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) throwFileError(path, QStringLiteral("the picture cannot be read (%1)").arg(reader.errorString()));
    return image;
}

void SavePicture(const QImage& image, const QString& path, int jpegQuality)
{
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format == "jpeg") format = "jpg";
    if (format == "tiff") format = "tif";
    if (!QImageWriter::supportedImageFormats().contains(format))
        throwFileError(path, QStringLiteral("pictures cannot be written as \"%1\"; use .jpg, .png or .bmp")
                                 .arg(QString::fromLatin1(format)));
    if (image.isNull()) throwFileError(path, QStringLiteral("there is no picture to write"));
    AtomicFileWriter out(path);
    // JPEG and BMP have no alpha: flatten on white so transparent parts do not turn black.
    QImage toWrite = image;
    if ((format == "jpg" || format == "bmp") && image.hasAlphaChannel()) {
        toWrite = QImage(image.size(), QImage::Format_RGB32);
        toWrite.fill(Qt::white);
        toWrite.setDevicePixelRatio(image.devicePixelRatio());
        QPainter(&toWrite).drawImage(0, 0, image);
    }
    out.writePicture(toWrite, format.constData(), format == "jpg" ? jpegQuality : -1);
    out.commit();
}
