// The wizard's "Mainimage Crop" page: the main picture fitted into the crop view, the frame whose
// aspect always equals the mosaic's, its corner and frame dragging, and the last cut. The
// arithmetic is imaging/crop_frame.h; this page holds the pointer states and the overlays.
#pragma once

#include "app/app_context.h"
#include "app/crop_view.h"
#include "app/picture_view.h"
#include "imaging/crop_frame.h"

#include <QWidget>
#include <optional>

class QDoubleSpinBox;
class QLabel;
class QPushButton;

class CropPage : public QWidget {
    Q_OBJECT
public:
    // The frame follows the aspect of ctx's project; pictures are fitted at its display scale.
    CropPage(const AppContext& ctx, QWidget* parent = nullptr);

    // Fits `picture` (the main picture) into the crop view as mi_Zoom and shows it with its size in
    // pixels. Returns the fitted picture at the display scale, as the main image page shows it too.
    QImage setPicture(const QImage& picture);
    // The automatic frame for the mosaic's aspect; then ShowCropFrame is due.
    void AutoCropRect();
    // Places the frame, ellipse and handles over the crop picture (nothing without a picture).
    void ShowCropFrame();
    // The fitted picture's logical size (W, H).
    QSizeF fittedPictureSize() const;
    // The frame in the pixels of a main picture `pictureWidth` wide; none before a picture is fitted.
    std::optional<TRectF> cropInPicture(int pictureWidth) const;
    // The text "Mosaic Size ..." and the last cut of the picture.
    void showMosaicSize(const QString& text);
    void showCut(const QImage& cut);
    // "Enhance", the colour factor of the cells' sampling.
    float enhance() const;

    TRectF CropRect{0, 0, 0, 0};              // logical units of the fitted picture
    CropCornerArray CropCorners{};
    QImage mi_Zoom;  // the main picture fitted into the crop view at the display scale; the frame is drawn on it

    QPushButton* bt_loadPicture;
    QPushButton* bt_autoCrop;
    QPushButton* bt_cropPreview;
    QDoubleSpinBox* sb_SrcColorEnhance;
    QLabel* lb_miSize;
    QLabel* lb_mosaicSize;
    CropView* Img_maincrop;
    PictureView* Image_maincropPV;

signals:
    // "Load Picture", "Preview >>", and a new "Enhance".
    void loadPictureRequested();
    void previewRequested();
    void enhanceChanged();

private:
    void setCropRect(const TRectF& r);
    void onCropPressed(QPointF p);
    void onCropMoved(QPointF p);
    void onCropReleased();

    const AppContext& ctx_;
    bool cornerDrag_ = false;
    int dragCorner_ = -1;
    bool frameDrag_ = false;
    TPointF dragLast_{0, 0};
};
