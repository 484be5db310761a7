#include "app/title_picture.h"

#include <QPainter>
#include <QPixmap>

QImage titlePicture()
{
    QImage image(QStringLiteral(":/app/title.png"));
    // The pattern's staggered rows make the mosaic's aspect only close to 4:3: cover the
    // 640 x 480 place and cut the overhang evenly, so no cap is squeezed.
    const QSize place(640, 480);
    if (!image.isNull() && image.size() != place) {
        image = image.scaled(place, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        image = image.copy(QRect(QPoint((image.width() - place.width()) / 2, (image.height() - place.height()) / 2), place));
    }
    if (image.isNull()) {
        image = QImage(640, 480, QImage::Format_ARGB32);
        image.fill(QColor(0x80, 0x80, 0x80));
    }
    return image;
}

QIcon programIcon()
{
    QPixmap p(64, 64);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x90, 0x20, 0x20), 4));
    g.setBrush(QColor(0xd8, 0x38, 0x30));
    g.drawEllipse(QRectF(4, 4, 56, 56));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xf0, 0xe0, 0xc0));
    g.drawEllipse(QRectF(20, 20, 24, 24));
    return QIcon(p);
}
