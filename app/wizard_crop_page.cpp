/*
 * Runs the crop page. setPicture fits the picture into mi_Zoom in device pixels and shows it in
 * the crop view. CropRect and CropCorners hold the frame in the view's logical pixels and always
 * change together through setCropRect. Pointer press, move and release choose between a corner
 * drag and a frame drag, and each move sends a new overlay through ShowCropFrame. cropInPicture
 * converts the frame back into the source picture's pixels.
 */
#include "app/wizard_crop_page.h"

#include "app/wizard_controls.h"
#include "core/mosaic_project.h"
#include "imaging/bitmap_ops.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CropPage::CropPage(const AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("TabMainimageCrop"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);

    auto* bar = new QHBoxLayout;
    bt_loadPicture = namedButton("bt_loadPicture", QStringLiteral("Load Picture"));
    bt_autoCrop = namedButton("bt_autoCrop", QStringLiteral("Auto Crop "));
    bt_cropPreview = namedButton("bt_cropPreview", QStringLiteral("Preview >>"));
    sb_SrcColorEnhance = new QDoubleSpinBox;
    sb_SrcColorEnhance->setObjectName(QStringLiteral("sb_SrcColorEnhance"));
    sb_SrcColorEnhance->setRange(1, 2);
    sb_SrcColorEnhance->setSingleStep(0.1);
    // The enhance factor ranges from 1 to 2 in steps of 0.1 and starts at 1.2. Without keyboard
    // tracking, enhanceChanged fires once per finished number.
    sb_SrcColorEnhance->setValue(1.2);
    sb_SrcColorEnhance->setKeyboardTracking(false);
    lb_miSize = namedLabel("lb_miSize", QStringLiteral("File Size"));
    lb_mosaicSize = namedLabel("lb_mosaicSize", QStringLiteral("Mosaic Size"));
    bar->addWidget(bt_loadPicture);
    bar->addWidget(bt_autoCrop);
    bar->addWidget(bt_cropPreview);
    bar->addWidget(new QLabel(QStringLiteral("Enhance")));
    bar->addWidget(sb_SrcColorEnhance);
    auto* sizes = new QVBoxLayout;
    sizes->setSpacing(0);
    sizes->addWidget(lb_miSize);
    sizes->addWidget(lb_mosaicSize);
    // Stretch 1 gives the two size labels the row's spare width.
    bar->addLayout(sizes, 1);
    column->addLayout(bar);

    // The view is the size corvane-cli fits pictures into, so both frame a picture alike.
    Img_maincrop = new CropView;
    Img_maincrop->setObjectName(QStringLiteral("Img_maincrop"));
    Img_maincrop->setFixedSize(kCropViewWidth, kCropViewHeight);
    column->addWidget(Img_maincrop, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addStretch(1);

    // The last cut, in the view's bottom-right corner; it takes no pointer input.
    Image_maincropPV = new PictureView(PictureView::Display::Fitted, Img_maincrop);
    Image_maincropPV->setObjectName(QStringLiteral("Image_maincropPV"));
    // Presses pass through this corner picture to the crop view beneath, so the frame can still be
    // grabbed there.
    Image_maincropPV->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The geometry puts the 121 x 113 box flush against the view's right and bottom edges.
    Image_maincropPV->setGeometry(kCropViewWidth - 121, kCropViewHeight - 113, 121, 113);

    connect(bt_loadPicture, &QPushButton::clicked, this, &CropPage::loadPictureRequested);
    connect(bt_cropPreview, &QPushButton::clicked, this, &CropPage::previewRequested);
    connect(sb_SrcColorEnhance, &QDoubleSpinBox::valueChanged, this, &CropPage::enhanceChanged);
    // After the rectangle is recomputed, the overlay is redrawn so that the new frame shows at
    // once.
    connect(bt_autoCrop, &QPushButton::clicked, this, [this] {
        AutoCropRect();
        ShowCropFrame();
    });
    connect(Img_maincrop, &CropView::pointerPressed, this, &CropPage::onCropPressed);
    connect(Img_maincrop, &CropView::pointerMoved, this, &CropPage::onCropMoved);
    connect(Img_maincrop, &CropView::pointerReleased, this, &CropPage::onCropReleased);
}

QImage CropPage::setPicture(const QImage& picture)
{
    // s is the screen scale. For example, a 500-pixel view at scale 2 gets a 1000-pixel bitmap.
    const float s = ctx_.mainformScreenScale;
    // A reused mi_Zoom is cleared to white before FitBitmap draws into it, and a null one is left
    // to FitBitmap.
    if (!mi_Zoom.isNull()) mi_Zoom.fill(Qt::white);
    FitBitmap(picture, mi_Zoom, int(Img_maincrop->width() * s), int(Img_maincrop->height() * s));
    QImage shown = mi_Zoom;
    // With the pixel ratio set, the 1000-pixel bitmap fills 500 logical pixels of the view.
    shown.setDevicePixelRatio(s);
    Img_maincrop->setPicture(shown);
    lb_miSize->setText(QStringLiteral("File Size %1x%2 pixels").arg(picture.width()).arg(picture.height()));
    return shown;
}

QSizeF CropPage::fittedPictureSize() const
{
    // A scale of zero or less falls back to 1. At scale 2, a 1000-pixel mi_Zoom gives a width of
    // 500.
    const double s = ctx_.mainformScreenScale > 0 ? ctx_.mainformScreenScale : 1.0;
    return QSizeF(mi_Zoom.width() / s, mi_Zoom.height() / s);
}

std::optional<TRectF> CropPage::cropInPicture(int pictureWidth) const
{
    const QSizeF fitted = fittedPictureSize();
    // Before any picture is set, mi_Zoom is null with width 0, so no crop is reported.
    if (fitted.width() <= 0) return std::nullopt;
    // The width ratio converts the frame from view pixels into the picture's own pixels.
    return CropRectInPicture(CropRect, pictureWidth, float(fitted.width()));
}

void CropPage::showMosaicSize(const QString& text)
{
    lb_mosaicSize->setText(text);
}

void CropPage::showCut(const QImage& cut)
{
    Image_maincropPV->setBitmap(cut);
}

float CropPage::enhance() const
{
    return float(sb_SrcColorEnhance->value());
}

void CropPage::setCropRect(const TRectF& r)
{
    CropRect = r;
    // Every change of the frame passes through here, so the corners never lag behind the
    // rectangle.
    CropCorners = ::CropCorners(r);
}

void CropPage::AutoCropRect()
{
    const QSizeF fitted = fittedPictureSize();
    const TprojectCFG& cfg = ctx_.state.mproject->cfg;
    // The frame is computed from the fitted picture's logical size and the project's WidthPx and
    // HeightPx.
    setCropRect(::AutoCropRect(float(fitted.width()), float(fitted.height()), cfg.WidthPx, cfg.HeightPx));
}

void CropPage::ShowCropFrame()
{
    // Without a picture there is nothing to frame, so no overlay is sent.
    if (mi_Zoom.isNull()) return;
    CropView::Overlay overlay;
    overlay.frame = CropRect.toQRectF();
    // The ellipse is shown for every pattern type except kLayoutGrid.
    overlay.ellipseVisible = ctx_.state.mproject->cfg.ProjectPatternType != kLayoutGrid;
    for (int i = 0; i < 4; ++i)
        overlay.handles[i] = QPointF(CropCorners[i].X - CropView::kHandleOffset, CropCorners[i].Y - CropView::kHandleOffset);
    Img_maincrop->setOverlay(overlay);
}

// ---- pointer on the crop picture ----

void CropPage::onCropPressed(QPointF position)
{
    // Both flags are cleared first, so a drag whose release was never seen does not carry on.
    cornerDrag_ = frameDrag_ = false;
    const TPointF p{float(position.x()), float(position.y())};
    // A corner hit is tested first and wins over a frame drag.
    const int corner = HitCropCorner(CropCorners, p);
    if (corner >= 0) {
        cornerDrag_ = true;
        dragCorner_ = corner;
    } else if (CanDragCropFrame(CropRect, p)) {
        frameDrag_ = true;
        // dragLast_ is the starting point from which the first move is measured.
        dragLast_ = p;
    }
}

void CropPage::onCropMoved(QPointF position)
{
    const TPointF p{float(position.x()), float(position.y())};
    const QSizeF fitted = fittedPictureSize();
    // The fitted picture's logical size bounds both kinds of drag.
    const float W = float(fitted.width()), H = float(fitted.height());
    if (cornerDrag_) {
        const TprojectCFG& cfg = ctx_.state.mproject->cfg;
        setCropRect(DragCropCorner(CropRect, dragCorner_, p, W, H, cfg.WidthPx, cfg.HeightPx));
    } else if (frameDrag_) {
        setCropRect(DragCropFrame(CropRect, dragLast_, p, W, H));
        // dragLast_ is updated after each step, so every move shifts the frame only by the
        // distance since the previous event.
        dragLast_ = p;
    }
    // The overlay is refreshed on every move, with or without a drag.
    ShowCropFrame();
}

void CropPage::onCropReleased()
{
    // A release ends either kind of drag.
    cornerDrag_ = frameDrag_ = false;
}
