/*
 * A widget that paints a picture at its top-left corner with translucent crop overlays on top. It
 * reports mouse presses, moves and releases as signals in widget coordinates, and its owner acts
 * on them and sends back new overlays.
 */
#include "app/crop_view.h"

#include <QMouseEvent>
#include <QPainter>

CropView::CropView(QWidget* parent) : QWidget(parent)
{
    // Moves without a pressed button refresh the overlays as well.
    setMouseTracking(true);
}

void CropView::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void CropView::setOverlay(const Overlay& overlay)
{
    overlay_ = overlay;
    update();
}

void CropView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!picture_.isNull()) painter.drawImage(QPointF(0, 0), picture_);
    // An empty frame means no crop is shown, so the ellipse and the handles are skipped too.
    if (overlay_.frame.isEmpty()) return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(0.4);
    painter.setBrush(QColor::fromRgba(kFrameColour));
    painter.drawRect(overlay_.frame);
    if (overlay_.ellipseVisible) {
        painter.setOpacity(0.33);
        painter.setBrush(QColor::fromRgba(kEllipseColour));
        painter.drawEllipse(overlay_.frame);
    }
    painter.setOpacity(0.5);
    painter.setBrush(QColor::fromRgba(kHandleColour));
    // Each handle point is the top-left corner of its circle, not its centre.
    for (const QPointF& h : overlay_.handles) painter.drawEllipse(QRectF(h, QSizeF(kHandleSize, kHandleSize)));
}

void CropView::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts an interaction, but moves and releases are reported for any
    // button.
    if (event->button() == Qt::LeftButton) emit pointerPressed(event->position());
}

void CropView::mouseMoveEvent(QMouseEvent* event)
{
    emit pointerMoved(event->position());
}

void CropView::mouseReleaseEvent(QMouseEvent*)
{
    emit pointerReleased();
}

void CropView::leaveEvent(QEvent*)
{
    // Leaving the widget counts as a release, so a drag does not stay open once the pointer is
    // outside.
    emit pointerReleased();
}
