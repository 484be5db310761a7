/*
 * Draws a reduced copy of a tray photo with each captured cap's circle and a shadowed number
 * label, for showing what the capture found. It reads the caps and groups from a TrayCapture and
 * maps their photo-pixel circles by the same scale as the picture.
 */
#include "tilelib/tray_preview.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

QImage DrawTrayPreview(const QImage& photo, const TrayCapture& capture, int maxSide)
{
    if (photo.isNull()) return {};
    // For example, a 4000×3000 photo with maxSide 1600 gives scale 0.4 and a 1600×1200 picture.
    // Smaller photos keep their size.
    const double scale = std::min(1.0, static_cast<double>(maxSide) / std::max(photo.width(), photo.height()));
    QImage preview = photo.scaled(std::max(1, static_cast<int>(photo.width() * scale)),
                                  std::max(1, static_cast<int>(photo.height() * scale)), Qt::IgnoreAspectRatio,
                                  Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    QPainter p(&preview);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    for (size_t i = 0; i < capture.caps.size(); ++i) {
        const CapturedCap& cap = capture.caps[i];
        const QPointF c = cap.circle.centre * scale;
        const double r = cap.circle.radius * scale;
        const QColor colour = (cap.overexposed || cap.blurred) ? QColor(255, 140, 0) : QColor(40, 220, 60);
        // The pen grows with the circle, at 6% of its radius but never under 2 pixels.
        p.setPen(QPen(colour, std::max(2.0, r * 0.06)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r, r);
        QString label = QString::number(i + 1);
        if (cap.group >= 0 && cap.group < static_cast<int>(capture.groups.size()) &&
            capture.groups[static_cast<size_t>(cap.group)].caps.size() > 1)
            label += QStringLiteral(" g%1").arg(cap.group + 1);
        font.setPixelSize(std::max(10, static_cast<int>(r * 0.4)));
        p.setFont(font);
        // The label sits in a band 0.6 radius tall across the circle's centre. The black copy one
        // pixel down and right keeps the white text readable on light caps.
        const QRectF box(c.x() - r, c.y() - r * 0.3, 2 * r, r * 0.6);
        p.setPen(QColor(0, 0, 0, 160));
        p.drawText(box.translated(1, 1), Qt::AlignCenter, label);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, label);
    }
    return preview;
}
