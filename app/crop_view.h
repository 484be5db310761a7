// The wizard's crop picture (Img_maincrop): the fitted main picture shown unscaled at its top-left
// corner, with the crop frame, its inscribed ellipse and the four corner handles drawn over it.
// The overlays take no pointer input: every press, move, release and leave of the pointer is
// passed on in the picture's logical units.
#pragma once

#include "base/geometry.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <array>

class CropView : public QWidget {
    Q_OBJECT
public:
    inline static constexpr QRgb kFrameColour = 0xFFFEF576u;    // at opacity 0.4
    inline static constexpr QRgb kEllipseColour = 0xFF66CCFFu;  // at opacity 0.33
    inline static constexpr QRgb kHandleColour = 0xFF66CCFFu;   // at opacity 0.5
    inline static constexpr int kHandleSize = 25;
    inline static constexpr int kHandleOffset = 13;             // a handle's top-left is its corner minus this

    explicit CropView(QWidget* parent = nullptr);

    // The picture shown; its device pixel ratio gives its logical size.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    // Where the overlays stand, in logical units of the picture.
    struct Overlay {
        QRectF frame;
        bool ellipseVisible = false;
        std::array<QPointF, 4> handles{};   // top-left corners of the 25 x 25 handles
    };
    void setOverlay(const Overlay& overlay);
    const Overlay& overlay() const { return overlay_; }

signals:
    void pointerPressed(QPointF position);
    void pointerMoved(QPointF position);
    // Release, or the pointer leaving the picture.
    void pointerReleased();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage picture_;
    Overlay overlay_;
};
