// The "Image Editor" window: one tile of edittilelib, its source photo with a crop frame in the
// tiles' proportions that the mouse moves and resizes, its current library picture and a live
// preview of the cut. "Crop" shows the cut; "Apply" makes it the tile's ready photo with fresh
// signatures, so a badly framed cap photo is mended without adding it again.
#pragma once

#include "app/app_context.h"
#include "app/picture_view.h"
#include "tilelib/tile_crop.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QPushButton;

// Img_tilecrop: the fitted source photo drawn at its natural size from the top-left corner; the
// pointer is reported in the view's units.
class TileCropView : public QWidget {
public:
    explicit TileCropView(QWidget* parent = nullptr);
    // The picture shown; its device pixel ratio gives its size in units.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    std::function<void(QPointF)> pressed;
    std::function<void(QPointF)> moved;
    std::function<void()> released;  // mouse up, or the pointer leaving the view

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage picture_;
};

class TileCropWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Image Editor");
    inline static constexpr int kHandleSize = 25;
    inline static constexpr int kHandleOffset = 13;  // a handle's top-left is its corner minus this
    inline static constexpr QRgb kHandleColour = 0xFF66CCFFu;

    // A tool window kept in front of the others.
    TileCropWindow(AppContext& ctx, QWidget* parent);

    // Shows the window in front.
    void showCrop();
    // Tile `index` of edittilelib becomes EditTileIndex; when its source photo exists it is opened
    // (OpenTileCrop) and the window shown.
    void openTile(int index);
    // The tile EditTileIndex of edittilelib: its source photo fitted into the view with the frame
    // reset, its ready photo (or the source when there is none) in Image1 and the cut in Image2.
    // Nothing when the tile has no source photo. Throws CorvaneError naming a photo that cannot be read.
    void OpenTileCrop();
    // For pictures of the window: the first tile of edittilelib opened, when it has one. Nothing
    // is shown. Throws what reading the tile's photos throws.
    void prepareForPictures();
    // The centred 90 % frame in the tiles' proportions, then ShowTileCropFrame.
    void ResetCropFrame();
    // Places the frame and the four handles over the view (nothing before a photo is shown).
    void ShowTileCropFrame();
    // The cut at the library's tile size (nothing before a photo is shown), shown in Image2.
    void CropTileImage();
    // "Crop": the cut shown in Image1 and Image2.
    void crop();
    // "Apply": the cut becomes the tile's ready photo with its 13 signatures recomputed, in
    // edittilelib, in its "imagelib.dat" and in the project's library when that is the same
    // library. Throws CorvaneError when the tile is no longer the one opened or a file cannot be written.
    void apply();

    int EditTileIndex = 0;
    // The tile's pixel size the frame keeps to, and the view extent V in units.
    QSize tileSize() const;
    const TileCropFrame& frame() const { return frame_; }
    float TileCropScale = 1.0f;
    const QImage& cut() const { return result_; }

    TileCropView* Img_tilecrop;
    QWidget* Rect_MIcrop;
    QWidget* Circle0;
    QWidget* Circle1;
    QWidget* Circle2;
    QWidget* Circle3;
    PictureView* Image1;
    PictureView* Image2;
    QPushButton* Button1;
    QPushButton* Button4;
    QPushButton* ButtonApply;
    QPushButton* Button2;

signals:
    // Tile `index` of edittilelib got a new ready photo (Apply).
    void tileReplaced(int index);

private:
    void pointerPressed(QPointF p);
    void pointerMoved(QPointF p);
    void pointerReleased();

    AppContext& ctx_;
    QImage source_;  // the tile's source photo at full size
    QImage view_;    // the source fitted into the view, in device pixels
    QImage result_;  // the cut
    TileCropFrame frame_;
    QString openedFolder_, openedName_;  // the tile shown, so "Apply" never writes another one
};
