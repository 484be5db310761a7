// Small pictures of a colour signature: the average swatch, the 8 x 8 grid and the card of both.
#include "imaging/bitmap_ops.h"

#include <QPainter>

void DrawAverageSwatch(QPainter& canvas, float x, float y, const TimgColorInfo& info)
{
    if (!canvas.isActive()) return;
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(QColor::fromRgba(info.ci1.rgb));
    canvas.drawRoundedRect(QRectF(x, y, 64, 64), 5, 5);
    canvas.restore();
}

void DrawColorGrid(QPainter& canvas, float x, float y, const TimgColorInfo& info)
{
    if (!canvas.isActive()) return;
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.setPen(Qt::NoPen);
    // 7-pixel squares on an 8-pixel pitch, so the samples stay apart; a sample's alpha shows.
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            canvas.setBrush(QColor::fromRgba(info.ci64[row * 8 + column].rgb));
            canvas.drawRoundedRect(QRectF(x + 8 * column, y + 8 * row, 7, 7), 1, 1);
        }
    }
    canvas.restore();
}

void DrawColorInfoCard(const TimgColorInfo& info, const QImage& photo, QImage& card)
{
    card = QImage(128, 192, QImage::Format_ARGB32);
    card.fill(Qt::transparent);
    QPainter canvas(&card);
    DrawBitmapFitted(photo, canvas, QRect(0, 0, 128, 128));
    DrawAverageSwatch(canvas, 0, 128, info);
    DrawColorGrid(canvas, 64, 128, info);
}
