/*
 * The control draws a bitmap in one of two ways. Zoomed fixes the widget to pictureSize_ times
 * zoom_ and stretches the bitmap over it. Fitted lets the widget expand and centres the bitmap,
 * scaled with its aspect kept. pictureRect is the single placement used both by painting and by
 * mouse mapping, so toPicture inverts exactly what paintEvent drew, and the outline is drawn in
 * the same picture coordinates. The setters only store the value and repaint; the Zoomed geometry
 * follows from setPictureSize and setZoom.
 */
#include "app/picture_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

PictureView::PictureView(Display display, QWidget* parent) : QWidget(parent), display_(display)
{
    if (display_ == Display::Fitted) setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PictureView::setPictureSize(QSize size)
{
    pictureSize_ = size;
    updateGeometryForZoom();
}

void PictureView::setZoom(double zoom)
{
    zoom_ = zoom;
    updateGeometryForZoom();
}

void PictureView::setBitmap(const QImage& image)
{
    bitmap_ = image;
    bitmapWasChanged();
}

void PictureView::bitmapWasChanged()
{
    update();
    emit bitmapChanged();
}

void PictureView::setOutline(const QPainterPath& outline)
{
    outline_ = outline;
    update();
}

void PictureView::updateGeometryForZoom()
{
    if (display_ == Display::Zoomed) {
        // For example, 300 x 1.5 rounds to 450; a negative product is clamped to 0.
        setFixedSize(qMax(0, int(std::lround(pictureSize_.width() * zoom_))),
                     qMax(0, int(std::lround(pictureSize_.height() * zoom_))));
    }
    update();
}

QSize PictureView::sizeHint() const
{
    if (display_ == Display::Fitted) return QSize(640, 480);
    return QSize(int(pictureSize_.width() * zoom_), int(pictureSize_.height() * zoom_));
}

QRectF PictureView::pictureRect() const
{
    if (display_ == Display::Zoomed) return QRectF(0, 0, pictureSize_.width() * zoom_, pictureSize_.height() * zoom_);
    if (bitmap_.isNull()) return {};
    QSizeF s = bitmap_.deviceIndependentSize();
    // For example, a 2048 x 1536 bitmap in a 640 x 400 widget is drawn at 533.3 x 400, offset 53.3
    // from the left.
    s.scale(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s);
}

void PictureView::paintEvent(QPaintEvent*)
{
    if (bitmap_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = pictureRect();
    painter.drawImage(r, bitmap_);
    if (outline_.isEmpty()) return;
    // In the Zoomed display, picture units are the control size whatever the bitmap's pixel size;
    // in the Fitted display they are the bitmap's own units.
    const QSizeF shown = display_ == Display::Zoomed ? QSizeF(pictureSize_) : bitmap_.deviceIndependentSize();
    if (shown.isEmpty()) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(r.topLeft());
    // After this scale, one picture unit maps onto the drawn rectangle, so the outline lines up
    // with the bitmap at any zoom or fit.
    painter.scale(r.width() / shown.width(), r.height() / shown.height());
    // Dark under light, so that the outline shows on any tile; the pens keep their width at any zoom.
    for (const auto& [colour, width] : {std::pair{QColor(0, 0, 0, 200), 4.0}, std::pair{QColor(255, 235, 60), 2.0}}) {
        QPen pen(colour, width);
        pen.setCosmetic(true);
        painter.strokePath(outline_, pen);
    }
}

std::optional<QPointF> PictureView::toPicture(QPointF widgetPosition) const
{
    const QRectF r = pictureRect();
    if (r.isEmpty()) return std::nullopt;
    // Back to control units: the zoom (or the fit) only scales what is shown.
    const QSizeF shown = display_ == Display::Zoomed ? QSizeF(pictureSize_) : bitmap_.deviceIndependentSize();
    if (shown.isEmpty()) return std::nullopt;
    const QPointF p = widgetPosition - r.topLeft();
    // For example, with a control width of 400 and zoom 2, the rect is 800 wide, and widget x 300
    // maps to 150.
    return QPointF(p.x() * shown.width() / r.width(), p.y() * shown.height() / r.height());
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    // Any button emits pressed. Positions outside the picture are mapped too, giving coordinates
    // below 0 or past its size.
    if (const auto p = toPicture(event->position())) emit pressed(*p);
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves without the left button held are ignored, so dragged only reports left-button drags.
    if (!event->buttons().testFlag(Qt::LeftButton)) return;
    if (const auto p = toPicture(event->position())) emit dragged(*p);
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left-button release emits released, matching the drags above.
    if (event->button() != Qt::LeftButton) return;
    if (const auto p = toPicture(event->position())) emit released(*p);
}
