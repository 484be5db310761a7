// A picture control: shows a bitmap at the control's own size times a zoom (the main window's
// mosaic), or fitted into the widget with its aspect kept (the overview). Presses arrive in
// unscaled picture coordinates, which is what the cell hit tests take.
#pragma once

#include "core/render_view.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QWidget>
#include <optional>

class PictureView : public QWidget {
    Q_OBJECT
public:
    enum class Display { Zoomed, Fitted };

    explicit PictureView(Display display = Display::Zoomed, QWidget* parent = nullptr);

    // The control's size in window units (what the render routines size); the widget takes this
    // times the zoom.
    QSize pictureSize() const { return pictureSize_; }
    void setPictureSize(QSize size);
    // Display scale in both directions (1 = one window unit per control unit). Zoomed display only.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);

    // The bitmap shown; after drawing into it call update().
    QImage& bitmap() { return bitmap_; }
    const QImage& bitmap() const { return bitmap_; }
    // Replaces the bitmap (a copy shares its pixels until either is written).
    void setBitmap(const QImage& image);
    // Tells that the bitmap was drawn into or replaced: repaints and emits bitmapChanged.
    void bitmapWasChanged();
    // An outline drawn over the bitmap, in picture coordinates (the picked cell); an empty path
    // draws none.
    void setOutline(const QPainterPath& outline);
    const QPainterPath& outline() const { return outline_; }

    QSize sizeHint() const override;

signals:
    // A press on the picture at `position` in picture coordinates (unscaled by the zoom).
    void pressed(QPointF position);
    // The pointer moved with the left button held, and the button let go, in picture coordinates.
    void dragged(QPointF position);
    void released(QPointF position);
    // The bitmap was drawn into or replaced.
    void bitmapChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF pictureRect() const;   // where the bitmap is drawn, in widget coordinates
    // A widget position in picture coordinates; none while nothing is shown.
    std::optional<QPointF> toPicture(QPointF widgetPosition) const;
    void updateGeometryForZoom();

    Display display_;
    QSize pictureSize_{0, 0};
    double zoom_ = 1.0;
    QImage bitmap_;
    QPainterPath outline_;
};

// The render routines' view of a PictureView: its control size and its bitmap.
class PictureViewTarget final : public PictureTarget {
public:
    explicit PictureViewTarget(PictureView& view) : view_(view) {}
    QSize size() const override { return view_.pictureSize(); }
    void resize(int width, int height) override { view_.setPictureSize(QSize(width, height)); }
    QImage& bitmap() override { return view_.bitmap(); }
    void bitmapChanged() override { view_.bitmapWasChanged(); }
    PictureView& view() { return view_; }

private:
    PictureView& view_;
};
