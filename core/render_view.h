// Pictures of the whole mosaic in a picture control: the cell views and the photo mosaic.
// A picture control is anything that has a size in window units and shows a bitmap; windows wrap
// their image widgets in a PictureTarget, headless callers use ImagePictureTarget.
#pragma once

#include "core/final_render.h"
#include "base/progress.h"
#include "core/render_context.h"

#include <QImage>
#include <QSize>

class PictureTarget {
public:
    virtual ~PictureTarget() = default;
    // The control's size in window units.
    virtual QSize size() const = 0;
    virtual void resize(int width, int height) = 0;
    // The bitmap the control shows; the render routines size and draw it.
    virtual QImage& bitmap() = 0;
    // The bitmap was drawn anew: a window shows it.
    virtual void bitmapChanged() {}
};

// A picture control without a window: a size and a bitmap.
class ImagePictureTarget final : public PictureTarget {
public:
    explicit ImagePictureTarget(QSize size = {}) : size_(size) {}
    QSize size() const override { return size_; }
    void resize(int width, int height) override { size_ = QSize(width, height); }
    QImage& bitmap() override { return image_; }

private:
    QSize size_;
    QImage image_;
};

// Sizes the control to the mosaic at `scale` window units per real unit (trunc(FullWidthF x scale)
// by trunc(FullHeightF x scale)), its bitmap to that times mainformScreenScale (the bitmap's
// device pixel ratio, so drawing stays in window units), clears it to white and draws: the photo
// mosaic for drawMode 50 (background, the colours of cells without a tile when FillEmptyCells is
// set, then Draw_FinalMosaic with `tuning`), the cell view of any other mode (Draw_Allcell).
// The bitmap ends as Format_ARGB32 and notes drawMode (viewDrawMode). Returns the photo mosaic's figures
// (empty for cell views). Throws CorvaneError when the bitmap cannot be allocated, and what the
// drawing throws (tile numbers without a QGuiApplication).
FinalRenderStats RenderView(const RenderContext& ctx, int drawMode, PictureTarget& image, double scale,
                            Progress& progress, const FinalRenderTuning& tuning = {});

// The key of the text in which RenderView notes the draw mode in the bitmap it drew, so that a
// later repaint of a part (an edited cell) draws in the same mode.
inline const QString kViewDrawModeKey = QStringLiteral("DrawMode");
// The draw mode RenderView drew `bitmap` in; the photo mosaic (50) when the bitmap notes none.
inline int viewDrawMode(const QImage& bitmap)
{
    bool ok = false;
    const int mode = bitmap.text(kViewDrawModeKey).toInt(&ok);
    return ok ? mode : kDrawTilePhotos;
}

// Sizes the control's bitmap to the control (trunc of its width and height), then RenderToBitmap.
// Returns the scale drawn at.
double RenderToImage(const RenderContext& ctx, int drawMode, PictureTarget& image, Progress& progress);

// Fits the mosaic (WidthPx by HeightPx, aspect kept) into the bitmap's current size, sets the
// bitmap to the fitted size (truncated), clears it to light blue (FF66CCFF) and draws the cell view
// of drawMode at the scale that makes the mosaic fill it: fitted width / FullWidthF, which it
// returns (pixels per real unit, what the hit tests take). An empty bitmap or mosaic draws nothing
// and returns 0. Throws as RenderView.
double RenderToBitmap(const RenderContext& ctx, int drawMode, QImage& bitmap, Progress& progress);
