/*
 * Loads pictures by reading the whole file and decoding it by content, and saves them through an
 * atomic writer that replaces the target only on commit. Every refusal throws with the file's
 * path. Saving takes the format from the extension and flattens non-opaque pictures on white for
 * JPEG and BMP. PNG goes to the multithreaded writer and other formats to Qt's writer.
 */
#include "core/picture_files.h"

#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/file_reading.h"
#include "core/png_writer.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

QImage LoadPicture(const QString& path) { return DecodePicture(ReadPictureFile(path), path); }

QByteArray ReadPictureFile(const QString& path)
{
    // Checked first, so a missing path or a folder gets its own message before any read.
    if (!QFileInfo(path).isFile()) throwFileError(path, QStringLiteral("the picture does not exist"));
    return ReadWholeFile(path, kMaxPictureFileBytes, QStringLiteral("a picture"));
}

QImage DecodePicture(const QByteArray& bytes, const QString& name)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The content decides the codec, so a file whose extension names the wrong format still
    // decodes.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) throwFileError(name, QStringLiteral("the picture cannot be read (%1)").arg(reader.errorString()));
    return image;
}

namespace {

bool isOpaque(const QImage& image)
{
    // Other alpha layouts are not scanned and count as not opaque, so JPEG and BMP flatten them.
    if (!image.hasAlphaChannel()) return true;
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;  // flattened as it is
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

}  // namespace

bool SavePicture(const QImage& image, const QString& path, Progress& progress, const PictureEncoding& encoding)
{
    // Both spellings become one key, so the jpg and bmp checks and the quality choice below see a
    // single name.
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format == "jpeg") format = "jpg";
    if (format == "tiff") format = "tif";
    // The format is checked before the image, so an unknown extension is the error reported first.
    if (!QImageWriter::supportedImageFormats().contains(format))
        throwFileError(path, QStringLiteral("pictures cannot be written as \"%1\"; use .jpg, .png or .bmp")
                                 .arg(QString::fromLatin1(format)));
    if (image.isNull()) throwFileError(path, QStringLiteral("there is no picture to write"));
    AtomicFileWriter out(path);
    // JPEG and BMP have no alpha: flatten on white so transparent parts do not turn black. An opaque
    // picture (every mosaic) is written as it is.
    QImage toWrite = image;
    if ((format == "jpg" || format == "bmp") && !isOpaque(image)) {
        toWrite = QImage(image.size(), QImage::Format_RGB32);
        toWrite.fill(Qt::white);
        // Scale and resolution are copied so the flattened copy keeps the source's metadata.
        toWrite.setDevicePixelRatio(image.devicePixelRatio());
        toWrite.setDotsPerMeterX(image.dotsPerMeterX());
        toWrite.setDotsPerMeterY(image.dotsPerMeterY());
        QPainter(&toWrite).drawImage(0, 0, image);
    }
    bool written = false;
    if (format == "png")
        written = WritePng(toWrite, out.device(), progress, {encoding.workers});
    else
        written = toWrite.save(&out.device(), format.constData(), format == "jpg" ? encoding.jpegQuality : -1);
    // A cancelled or failed picture leaves its partial file to the writer, which removes it.
    if (progress.cancelled()) return false;
    if (!written) out.fail(QStringLiteral("the picture cannot be encoded"));
    out.commit();
    return true;
}

bool SavePicture(const QImage& image, const QString& path, int jpegQuality)
{
    NullProgress none;
    PictureEncoding encoding;
    encoding.jpegQuality = jpegQuality;
    return SavePicture(image, path, none, encoding);
}
