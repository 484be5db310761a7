/*
 * Draws each command's icon on a transparent 32-pixel square, or takes it from the current style
 * for the file and folder commands. commandIcon picks by exact caption, and any caption it does
 * not know gets a cap in a second colour. Icons are drawn again on every call, so two buttons with
 * the same caption get equal but separate icons.
 */
#include "app/command_icons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace {

constexpr int kSide = 32;

QPixmap blank()
{
    QPixmap p(kSide, kSide);
    // A new QPixmap's contents are undefined, so it is cleared to transparent first and only the
    // painted shapes show.
    p.fill(Qt::transparent);
    return p;
}

// A round cap: the photo-mosaic view and the tile commands.
QIcon capIcon(QColor colour)
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(colour.darker(150), 2));
    g.setBrush(colour);
    // An outer cap 24 pixels wide, centred from 4 to 28, then a lighter 12-pixel highlight at its
    // centre from 10 to 22.
    g.drawEllipse(QRectF(4, 4, 24, 24));
    g.setBrush(colour.lighter(140));
    g.drawEllipse(QRectF(10, 10, 12, 12));
    return QIcon(p);
}

// A 3 x 3 grid of colours: the colour views.
QIcon gridIcon(bool sourceColours)
{
    QPixmap p = blank();
    QPainter g(&p);
    static const QRgb tile[] = {0xffd04040, 0xff40a040, 0xff4060d0, 0xffe0c040, 0xff8040c0,
                                0xff40c0c0, 0xffe08030, 0xff606060, 0xffc0c0c0};
    for (int i = 0; i < 9; ++i) {
        QColor c = QColor::fromRgb(tile[i]);
        // The source-colour variant uses the same table, lightened.
        if (sourceColours) c = c.lighter(130);
        // Index i maps to column i % 3 and row i / 3; each 9-pixel swatch sits on a 10-pixel
        // pitch, so i = 5 lands at x 22, y 12.
        g.fillRect(QRect(2 + (i % 3) * 10, 2 + (i / 3) * 10, 9, 9), c);
    }
    return QIcon(p);
}

// A number on a cell: the tile-number views.
QIcon numberIcon(bool filled)
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::darkGray, 2));
    g.setBrush(filled ? QColor(0xe0, 0xb0, 0x40) : QColor(Qt::white));
    g.drawRect(QRectF(3, 3, 26, 26));
    QFont f = g.font();
    f.setPixelSize(14);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::black);
    g.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("12"));
    return QIcon(p);
}

QIcon standard(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which);
}

} // namespace

QIcon commandIcon(const QString& caption)
{
    if (caption == QLatin1String("Save Pic")) return standard(QStyle::SP_DesktopIcon);
    if (caption == QLatin1String("Save")) return standard(QStyle::SP_DialogSaveButton);
    if (caption == QLatin1String("Open")) return standard(QStyle::SP_DialogOpenButton);
    if (caption == QLatin1String("New")) return standard(QStyle::SP_FileIcon);
    if (caption == QLatin1String("Tile Pic")) return capIcon(QColor(0xd0, 0x40, 0x40));
    if (caption == QLatin1String("Tile Color")) return gridIcon(false);
    if (caption == QLatin1String("Source Color")) return gridIcon(true);
    if (caption == QLatin1String("Tile ID with Color")) return numberIcon(true);
    if (caption == QLatin1String("Tile ID without Color")) return numberIcon(false);
    if (caption == QLatin1String("Show Project Folder")) return standard(QStyle::SP_DirOpenIcon);
    if (caption == QLatin1String("Project Info")) return standard(QStyle::SP_FileDialogInfoView);
    // Any other caption, including an empty one, falls through to a cap in a colour different from
    // Tile Pic's.
    return capIcon(QColor(0x40, 0x80, 0xc0));
}
