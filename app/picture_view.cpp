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
    update();
}

void PictureView::updateGeometryForZoom()
{
    if (display_ == Display::Zoomed) {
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
    s.scale(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s);
}

void PictureView::paintEvent(QPaintEvent*)
{
    if (bitmap_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), bitmap_);
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    const QRectF r = pictureRect();
    if (r.isEmpty()) return;
    // Back to control units: the zoom (or the fit) only scales what is shown.
    const QSizeF shown = display_ == Display::Zoomed ? QSizeF(pictureSize_) : bitmap_.deviceIndependentSize();
    if (shown.isEmpty()) return;
    const double sx = r.width() / shown.width();
    const double sy = r.height() / shown.height();
    const QPointF p = event->position() - r.topLeft();
    emit pressed(QPointF(p.x() / sx, p.y() / sy));
}
