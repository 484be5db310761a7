#include "core/png_writer.h"

#include "base/ordered_pipeline.h"
#include "base/parallel_for.h"
#include "core/run_deflate.h"

#include <QIODevice>
#include <QtEndian>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int kStripBytes = 512 * 1024;        // filtered bytes per strip, about: work for one thread step
constexpr unsigned char kFilterPaeth = 4;      // the row filter that suits photo detail best

// The picture's rows as PNG bytes (R, G, B[, A] per pixel), read from ARGB32 or RGB32.
class RowReader {
public:
    explicit RowReader(const QImage& image) : image_(image)
    {
        alpha_ = image.hasAlphaChannel() && !isOpaque();
    }
    int channels() const { return alpha_ ? 4 : 3; }
    int rowBytes() const { return image_.width() * channels(); }

    void read(int y, unsigned char* out) const
    {
        const QRgb* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        const int w = image_.width();
        if (!alpha_) {
            for (int x = 0; x < w; ++x, out += 3) {
                const QRgb p = line[x];
                out[0] = uchar(qRed(p));
                out[1] = uchar(qGreen(p));
                out[2] = uchar(qBlue(p));
            }
            return;
        }
        for (int x = 0; x < w; ++x, out += 4) {
            const QRgb p = line[x];
            out[0] = uchar(qRed(p));
            out[1] = uchar(qGreen(p));
            out[2] = uchar(qBlue(p));
            out[3] = uchar(qAlpha(p));
        }
    }

private:
    bool isOpaque() const
    {
        for (int y = 0; y < image_.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
            for (int x = 0; x < image_.width(); ++x)
                if (qAlpha(line[x]) != 255) return false;
        }
        return true;
    }

    const QImage& image_;
    bool alpha_ = false;
};

// Filtered rows [first, end): a filter byte and the Paeth differences of each row, the row above
// the first read from the picture so strips need nothing from each other.
QByteArray filteredRows(const RowReader& rows, int first, int end)
{
    const int n = rows.rowBytes(), bpp = rows.channels();
    QByteArray out(qsizetype(end - first) * (n + 1), Qt::Uninitialized);
    std::vector<unsigned char> above(size_t(n), 0);
    std::vector<unsigned char> current(size_t(n), 0);
    if (first > 0) rows.read(first - 1, above.data());
    unsigned char* o = reinterpret_cast<unsigned char*>(out.data());
    for (int y = first; y < end; ++y) {
        rows.read(y, current.data());
        *o++ = kFilterPaeth;
        // The first pixel has nothing to its left: its predictor is the byte above.
        for (int i = 0; i < std::min(bpp, n); ++i) *o++ = uchar(current[size_t(i)] - above[size_t(i)]);
        // The rest without a test per byte, which lets the compiler work on many bytes at once.
        const unsigned char* cur = current.data();
        const unsigned char* up = above.data();
        for (int i = bpp; i < n; ++i) {
            const int a = cur[i - bpp], b = up[i], c = up[i - bpp];
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            const int predictor = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
            o[i - bpp] = uchar(cur[i] - predictor);
        }
        o += std::max(0, n - bpp);
        above.swap(current);
    }
    return out;
}

struct Strip {
    QByteArray deflated;
    uLong adler = 1;
    qsizetype length = 0;  // uncompressed bytes
};

class StripCompressor {
public:
    StripCompressor(const RowReader& rows, int height)
        : rows_(rows), height_(height), rowsPerStrip_(std::max(1, kStripBytes / (rows.rowBytes() + 1)))
    {
    }
    int count() const { return (height_ + rowsPerStrip_ - 1) / rowsPerStrip_; }

    Strip compress(int index) const
    {
        const int first = index * rowsPerStrip_, end = std::min(height_, first + rowsPerStrip_);
        const bool last = end == height_;
        const QByteArray data = filteredRows(rows_, first, end);
        Strip strip;
        strip.length = data.size();
        strip.adler = adler32(1, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));

        std::vector<unsigned char> deflated;
        DeflateRuns(reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()), last, deflated);
        strip.deflated = QByteArray(reinterpret_cast<const char*>(deflated.data()), qsizetype(deflated.size()));
        return strip;
    }

private:
    const RowReader& rows_;
    const int height_;
    const int rowsPerStrip_;
};

bool writeChunk(QIODevice& out, const char type[4], const QByteArray& head, const QByteArray& data = {})
{
    const quint32 length = quint32(head.size() + data.size());
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(head.constData()), uInt(head.size()));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    const quint32 lengthBE = qToBigEndian(length), crcBE = qToBigEndian(quint32(crc));
    return out.write(reinterpret_cast<const char*>(&lengthBE), 4) == 4 && out.write(type, 4) == 4 &&
           out.write(head) == head.size() && out.write(data) == data.size() &&
           out.write(reinterpret_cast<const char*>(&crcBE), 4) == 4;
}

QByteArray bigEndian(quint32 v)
{
    const quint32 be = qToBigEndian(v);
    return QByteArray(reinterpret_cast<const char*>(&be), 4);
}

QByteArray header(const QImage& image, int channels)
{
    QByteArray h = bigEndian(quint32(image.width())) + bigEndian(quint32(image.height()));
    h.append(char(8));                       // bits per channel
    h.append(char(channels == 4 ? 6 : 2));   // RGBA or RGB
    h.append(char(0)).append(char(0)).append(char(0));  // deflate, adaptive filters, no interlace
    return h;
}

// zlib's two-byte stream header: a 32 KB window, made at the fastest level class.
QByteArray zlibHeader()
{
    const int cmf = 0x78;
    int flg = 0;
    flg += 31 - (cmf * 256 + flg) % 31;
    QByteArray h;
    h.append(char(cmf)).append(char(flg));
    return h;
}

}  // namespace

bool WritePng(const QImage& source, QIODevice& out, Progress& progress, const PngEncoding& encoding)
{
    if (source.isNull()) return false;
    // Straight alpha is what the file stores; other layouts are converted once, as Qt converts them.
    QImage image = source;
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const RowReader rows(image);
    const StripCompressor strips(rows, image.height());
    const int workers = encoding.workers >= 0 ? encoding.workers : ProcessorCount();

    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (out.write(signature, 8) != 8 || !writeChunk(out, "IHDR", header(image, rows.channels()))) return false;
    progress.setRange(strips.count());
    OrderedPipeline<Strip> pipeline(strips.count(), workers, 2 * workers + 2,
                                    [&strips](int i) { return strips.compress(i); });
    uLong adler = 1;
    for (int i = 0; i < strips.count(); ++i) {
        const Strip strip = pipeline.take(i);
        adler = adler32_combine(adler, strip.adler, z_off_t(strip.length));
        const bool first = i == 0, last = i + 1 == strips.count();
        if (!writeChunk(out, "IDAT", first ? zlibHeader() : QByteArray(), strip.deflated + (last ? bigEndian(quint32(adler)) : QByteArray())))
            return false;
        progress.setValue(i + 1);
        progress.keepAlive();
        if (progress.cancelled()) return false;
    }
    return writeChunk(out, "IEND", {});
}
