// Writing pictures: PNGs compressed in strips on several threads read back pixel for pixel in
// every layout; a cancelled save leaves the target as it was; only transparent parts are flattened
// for JPEG.
#include "base/errors.h"
#include "core/picture_files.h"
#include "core/png_writer.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

namespace {

// Noise with smooth runs: compresses a little, and every strip's dictionary matters.
QImage testPicture(int w, int h, QImage::Format format, bool translucent, uint32_t seed)
{
    // Every picture is drawn in straight ARGB32 and converted to the requested format only at the
    // end, so all formats start from the same pixels. Converting to RGB32 or RGB888 drops the
    // alpha, and converting to the premultiplied format rounds it.
    QImage img(w, h, QImage::Format_ARGB32);
    std::mt19937 gen(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The noise is 0..39. When translucent, the alpha follows (x*7 + y*3 + noise) % 256.
            // For example, at (1, 0) with noise 5 the alpha is 12, so neighbouring pixels differ
            // and runs stay short.
            const int noise = int(gen() % 40);
            const int a = translucent ? int((x * 7 + y * 3 + noise) % 256) : 255;
            img.setPixel(x, y, qRgba((x * 3 + noise) % 256, (y * 5) % 256, (x + y + noise) % 256, a));
        }
    return img.convertToFormat(format);
}

// Forces the PNG reader onto the bytes instead of guessing the format. A failed read gives a null
// image, which the size assertion then catches.
QImage decoded(const QByteArray& png)
{
    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

// Each setValue call uses up one step, and cancelled() turns true once the count reaches zero.
// CancelAfter(2) therefore cancels after the second progress report, and a count of zero or less
// cancels before the first.
class CancelAfter final : public Progress {
public:
    explicit CancelAfter(int steps) : left_(steps) {}
    void setValue(int) override { --left_; }
    bool cancelled() const override { return left_ <= 0; }

private:
    int left_;
};

}  // namespace

TEST(WritePng, ReadsBackPixelForPixel)
{
    struct Case {
        const char* what;
        int w, h;
        QImage::Format format;
        bool translucent;
        PngEncoding encoding;
        // Opaque input is expected to decode without an alpha channel, even when it was ARGB32.
        bool hasAlpha;  // what the file says
    };
    const Case cases[] = {
        {"opaque ARGB32, one strip", 37, 11, QImage::Format_ARGB32, false, {}, false},
        {"opaque ARGB32, many strips on 3 threads", 1500, 300, QImage::Format_ARGB32, false, {3}, false},
        {"RGB32, many strips on the caller's thread", 1500, 120, QImage::Format_RGB32, false, {0}, false},
        {"translucent, straight", 900, 260, QImage::Format_ARGB32, true, {2}, true},
        {"translucent, premultiplied", 1400, 200, QImage::Format_ARGB32_Premultiplied, true, {2}, true},
        {"RGB888 converted first", 333, 77, QImage::Format_RGB888, false, {}, false},
        {"one pixel", 1, 1, QImage::Format_ARGB32, true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage picture = testPicture(c.w, c.h, c.format, c.translucent, 11);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        NullProgress none;
        // NullProgress never cancels, so any failure here comes from encoding.
        ASSERT_TRUE(WritePng(picture, out, none, c.encoding));
        const QImage back = decoded(out.data());
        ASSERT_EQ(back.size(), picture.size());
        EXPECT_EQ(back.hasAlphaChannel(), c.hasAlpha);
        // The expected image comes from the converted test picture, not from its straight source.
        // Any rounding from premultiplying is then already in the expectation and does not count
        // as a wrong pixel.
        const QImage expected = picture.convertToFormat(QImage::Format_ARGB32);
        const QImage got = back.convertToFormat(QImage::Format_ARGB32);
        // Counting mismatches keeps a broken case to one failure line instead of one per pixel.
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                if (got.pixel(x, y) != expected.pixel(x, y)) ++wrong;
        EXPECT_EQ(wrong, 0);
    }
}

TEST(SavePicture, ACancelledPngLeavesTheTargetAsItWas)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mosaic.png"));
    const QImage small = testPicture(20, 20, QImage::Format_ARGB32, false, 1);
    // A first, small save gives the target known bytes to compare against after the cancelled
    // save.
    ASSERT_TRUE(SavePicture(small, file));
    const QByteArray before = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    CancelAfter stop(2);
    // The 1500×400 picture gets at least two progress reports, so CancelAfter(2) stops it partway
    // through.
    EXPECT_FALSE(SavePicture(testPicture(1500, 400, QImage::Format_ARGB32, false, 2), file, stop));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // Besides matching bytes, the old file must still decode as the 20×20 picture.
    EXPECT_EQ(QImage(file).size(), QSize(20, 20));
}

TEST(SavePicture, JpegFlattensOnlyWhatIsTransparent)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QRgb pixel;
        QRgb expected;
    };
    const Case cases[] = {
        {"opaque red stays red", 0xFFC02020u, 0xFFC02020u},
        {"transparent becomes white", 0x00000000u, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage picture(64, 64, QImage::Format_ARGB32);
        // A uniform fill makes the centre pixel stand for the whole picture. The tolerance of 3
        // per channel absorbs JPEG loss.
        picture.fill(QColor::fromRgba(c.pixel));
        const QString file = dir.filePath(QStringLiteral("picture.jpg"));
        ASSERT_TRUE(SavePicture(picture, file));
        const QRgb got = QImage(file).pixel(32, 32);
        EXPECT_LE(std::abs(qRed(got) - qRed(c.expected)), 3);
        EXPECT_LE(std::abs(qGreen(got) - qGreen(c.expected)), 3);
        EXPECT_LE(std::abs(qBlue(got) - qBlue(c.expected)), 3);
    }
    // An extension with no known picture format throws instead of returning false.
    EXPECT_THROW(SavePicture(QImage(8, 8, QImage::Format_ARGB32), dir.filePath(QStringLiteral("x.xyz"))), CorvaneError);
}
