/*
 * Implements the "Image Editor" crop window for one tile of edittilelib. openTile records the
 * index and, when the tile's source photo exists, OpenTileCrop loads the source and the current
 * ready photo, fits the source into the square view at the screen's device-pixel scale, resets the
 * frame and makes a first cut. Pointer events from TileCropView go to frame_, the overlay widgets
 * are moved after each pointer move, and the cut in Image2 is redone when a drag ends. apply
 * checks that the library still holds the same tile, by folder and file name, before writing the
 * cut as its ready photo.
 */
#include "tilelib/tile_crop_window.h"

#include "app/named_control.h"
#include "base/errors.h"
#include "core/picture_files.h"
#include "imaging/bitmap_ops.h"
#include "tilelib/library_editing.h"
#include "tilelib/tile_library.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace {

// Window geometry in units: the photo view, the two previews and the buttons above them.
constexpr int kViewLeft = 8, kViewTop = 57;
constexpr int kPreviewLeft = 416, kPreviewSide = 180;
constexpr int kImage1Top = 57, kImage2Top = 277;
constexpr int kClientWidth = 604, kClientHeight = 465;
constexpr int kFrameLineWidth = 2;
const QColor kFrameColour(0xFF, 0x40, 0x40);

// The frame (an outline of line width 2 without fill) or a corner handle (a filled circle).
class CropOverlay final : public QWidget {
public:
    enum class Kind { Frame, Handle };
    CropOverlay(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (kind_ == Kind::Frame) {
            p.setPen(QPen(kFrameColour, kFrameLineWidth));
            p.setBrush(Qt::NoBrush);
            // The rectangle is inset by half the pen width so the 2-unit stroke lies wholly inside
            // the widget instead of being half clipped at its edges.
            const qreal half = kFrameLineWidth / 2.0;
            p.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(TileCropWindow::kHandleColour));
            p.drawEllipse(QRectF(rect()));
        }
    }

private:
    Kind kind_;
};

// Display-only overlays: the view under them takes the pointer.
QWidget* overlay(CropOverlay::Kind kind, QWidget* parent, const char* name)
{
    QWidget* w = named(new CropOverlay(kind, parent), name);
    // Presses on the frame or handles fall through to Img_tilecrop beneath; without this a press
    // on a handle would never reach pressed.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setEnabled(false);
    // The overlays stay hidden until ShowTileCropFrame first places them over a loaded photo.
    w->hide();
    return w;
}

PictureView* preview(QWidget* parent, const char* name, int top)
{
    auto* view = named(new PictureView(PictureView::Display::Fitted, parent), name);
    view->setGeometry(kPreviewLeft, top, kPreviewSide, kPreviewSide);
    return view;
}

}  // namespace

TileCropView::TileCropView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TileCropView::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void TileCropView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // view_ carries the device pixel ratio, so drawing at the origin covers the photo's size in
    // units, not in device pixels.
    if (!picture_.isNull()) p.drawImage(QPointF(0, 0), picture_);
}

void TileCropView::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts a drag; each callback is called only when one has been set.
    if (event->button() == Qt::LeftButton && pressed) pressed(event->position());
}

void TileCropView::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking is not switched on here, so Qt sends these moves only while a button is held.
    if (moved) moved(event->position());
}

void TileCropView::mouseReleaseEvent(QMouseEvent*)
{
    if (released) released();
}

void TileCropView::leaveEvent(QEvent*)
{
    // Leaving the view ends a drag just as a release does, so the cut is redone with the frame as
    // it was left.
    if (released) released();
}

TileCropWindow::TileCropWindow(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), ctx_(ctx)
{
    setObjectName(QStringLiteral("fCellImageEdit"));
    setWindowTitle(kCaption);
    setFixedSize(kClientWidth, kClientHeight);

    Img_tilecrop = named(new TileCropView(this), "Img_tilecrop");
    Img_tilecrop->setGeometry(kViewLeft, kViewTop, kTileCropViewSide, kTileCropViewSide);
    Image1 = preview(this, "Image1", kImage1Top);
    Image2 = preview(this, "Image2", kImage2Top);
    Rect_MIcrop = overlay(CropOverlay::Kind::Frame, this, "Rect_MIcrop");
    Circle0 = overlay(CropOverlay::Kind::Handle, this, "Circle0");
    Circle1 = overlay(CropOverlay::Kind::Handle, this, "Circle1");
    Circle2 = overlay(CropOverlay::Kind::Handle, this, "Circle2");
    Circle3 = overlay(CropOverlay::Kind::Handle, this, "Circle3");

    Button1 = named(new QPushButton(QStringLiteral("Reload"), this), "Button1");
    Button4 = named(new QPushButton(QStringLiteral("Crop"), this), "Button4");
    ButtonApply = named(new QPushButton(QStringLiteral("Apply"), this), "ButtonApply");
    ButtonApply->setToolTip(QStringLiteral("Make the cut this tile's picture in the library"));
    Button2 = named(new QPushButton(QStringLiteral("Close"), this), "Button2");
    // The three left buttons are 96 wide at steps of 104, leaving a gap of 8; Close is aligned 8
    // from the right edge.
    int left = kViewLeft;
    for (QPushButton* b : {Button1, Button4, ButtonApply}) {
        b->setGeometry(left, 12, 96, 32);
        left += 104;
    }
    Button2->setGeometry(kClientWidth - 8 - 96, 12, 96, 32);

    // The scene scale, read once: the view bitmap has device pixels, the frame lives in units.
    TileCropScale = static_cast<float>(devicePixelRatioF());

    Img_tilecrop->pressed = [this](QPointF p) { pointerPressed(p); };
    Img_tilecrop->moved = [this](QPointF p) { pointerMoved(p); };
    Img_tilecrop->released = [this] { pointerReleased(); };
    connect(Button1, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { OpenTileCrop(); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { crop(); }); });
    connect(ButtonApply, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { apply(); }); });
    connect(Button2, &QPushButton::clicked, this, &QWidget::close);
    // "Apply" writes into edittilelib and its folder: not while photos are being added to it.
    ctx_.commands.add(ButtonApply);
}

void TileCropWindow::showCrop()
{
    show();
    raise();
}

QSize TileCropWindow::tileSize() const
{
    // The library being edited sets the proportions: its ready photos are what the cut replaces.
    const TtileLibCfg& cfg = ctx_.state.edittilelib->cfg;
    return QSize(cfg.widthPx, cfg.heightPx);
}

void TileCropWindow::openTile(int index)
{
    EditTileIndex = index;
    // The index is kept even when the source photo is missing; then nothing is loaded or shown,
    // and the window keeps whatever it showed before.
    if (!QFileInfo::exists(ctx_.state.edittilelib->GetsourceName(index))) return;
    OpenTileCrop();
    showCrop();
}

void TileCropWindow::OpenTileCrop()
{
    const TTilelib& lib = *ctx_.state.edittilelib;
    if (EditTileIndex < 0 || EditTileIndex >= lib.Count) return;
    const QString sourceName = lib.GetsourceName(EditTileIndex);
    const QString readyName = lib.GetFullName(EditTileIndex);
    if (!QFileInfo::exists(sourceName)) return;

    QImage source = LoadPicture(sourceName).convertToFormat(QImage::Format_ARGB32);
    // A tile with no ready photo yet shows its source photo as the current picture.
    const QImage current = QFileInfo::exists(readyName) ? LoadPicture(readyName) : source;
    source_ = source;
    // The folder and the file name are recorded so that apply can tell whether edittilelib still
    // holds this tile.
    openedFolder_ = QFileInfo(lib.rootPath()).canonicalFilePath();
    openedName_ = lib.items[EditTileIndex].FileName.str();
    Image1->setBitmap(current.convertToFormat(QImage::Format_ARGB32));

    // At a device pixel ratio of 1.5 the view bitmap is fitted into 600 x 600 pixels and then
    // marked with that ratio, so it is drawn in 400 x 400 units.
    const int side = static_cast<int>(std::trunc(kTileCropViewSide * TileCropScale));
    FitBitmap(source_, view_, side, side);
    view_.setDevicePixelRatio(TileCropScale);
    Img_tilecrop->setPicture(view_);

    ResetCropFrame();
    CropTileImage();
}

void TileCropWindow::ResetCropFrame()
{
    const QSize tile = tileSize();
    // The frame lives in units: a photo fitted to 600 x 450 pixels at a ratio of 1.5 gives a 400 x
    // 300 unit view.
    frame_.reset(view_.width() / TileCropScale, view_.height() / TileCropScale, tile.width(), tile.height());
    ShowTileCropFrame();
}

void TileCropWindow::ShowTileCropFrame()
{
    if (view_.isNull()) return;
    const QPoint origin = Img_tilecrop->pos();
    const TRectF& r = frame_.rect();
    // The overlays are children of the window, not of the view, so the view's position is added to
    // the frame's view coordinates.
    Rect_MIcrop->setGeometry(QRectF(origin.x() + r.Left, origin.y() + r.Top, r.width(), r.height()).toRect());
    const CropCornerArray corners = frame_.corners();
    QWidget* handles[4] = {Circle0, Circle1, Circle2, Circle3};
    for (int i = 0; i < 4; ++i) {
        const QPointF at(origin.x() + corners[static_cast<size_t>(i)].X - kHandleOffset,
                         origin.y() + corners[static_cast<size_t>(i)].Y - kHandleOffset);
        handles[i]->setGeometry(QRectF(at, QSizeF(kHandleSize, kHandleSize)).toRect());
    }
    for (QWidget* w : {Rect_MIcrop, Circle0, Circle1, Circle2, Circle3}) {
        // Each overlay is raised so that it is drawn above the photo view.
        w->show();
        w->raise();
    }
}

void TileCropWindow::CropTileImage()
{
    // Without a loaded photo nothing is cut and Image2 keeps its picture.
    if (source_.isNull()) return;
    const QSize tile = tileSize();
    // ::CropTileImage throws for a non-positive tile size; the exception leaves this method before
    // Image2 is changed.
    result_ = ::CropTileImage(source_, frame_.rect(), frame_.viewWidth(), tile.width(), tile.height());
    Image2->setBitmap(result_);
}

void TileCropWindow::crop()
{
    CropTileImage();
    // "Crop" only previews the cut in Image1 as well; nothing is written until apply.
    if (!result_.isNull()) Image1->setBitmap(result_);
}

void TileCropWindow::apply()
{
    if (source_.isNull()) return;
    TTilelib& lib = *ctx_.state.edittilelib;
    // The library may have been reloaded or changed since the tile was opened; the index must
    // still be in range and name the same file in the same canonical folder.
    const bool sameTile = EditTileIndex >= 0 && EditTileIndex < lib.Count &&
                          QFileInfo(lib.rootPath()).canonicalFilePath() == openedFolder_ &&
                          lib.items[EditTileIndex].FileName.str() == openedName_;
    if (!sameTile)
        throw CorvaneError(QStringLiteral("%1: the tile is no longer in the library being edited; open it again")
                               .arg(openedName_));
    // The cut is made again so that the picture written follows the current frame, even if no drag
    // has ended since the frame last changed.
    CropTileImage();
    lib.ReplaceReadyPhoto(EditTileIndex, result_);
    // The project's library renders the same photo from disk, so it takes the same signatures.
    ShareTileSignatures(lib, EditTileIndex, *ctx_.state.mtilelib);
    Image1->setBitmap(result_);
    emit tileReplaced(EditTileIndex);
}

void TileCropWindow::pointerPressed(QPointF p)
{
    frame_.press({static_cast<float>(p.x()), static_cast<float>(p.y())});
}

void TileCropWindow::pointerMoved(QPointF p)
{
    frame_.move({static_cast<float>(p.x()), static_cast<float>(p.y())});
    ShowTileCropFrame();
}

void TileCropWindow::pointerReleased()
{
    // The drag state is read before release, because release clears it.
    const bool wasDragging = frame_.dragging();
    frame_.release();
    // The cut follows the frame when a drag ends; leaving the view without a drag changes nothing.
    if (wasDragging) runCommand(ctx_.messages, [this] { CropTileImage(); });
}

void TileCropWindow::prepareForPictures()
{
    // With no tiles nothing is opened; otherwise the first tile is loaded without showing the
    // window.
    if (ctx_.state.edittilelib->Count <= 0) return;
    EditTileIndex = 0;
    OpenTileCrop();
}
