// The "Monitor" window: the whole mosaic at a moderate size, independent of the main window's
// zoom. It shows the progress of the drawing when a project is opened, then a copy of the main
// picture; "RePaint" draws the photo mosaic afresh at up to 4096 pixels.
#pragma once

#include "app/app_context.h"
#include "app/picture_view.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class OverviewWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Monitor");

    // A tool window kept in front of the main window `parent`; sets ctx.windows.foverview.
    OverviewWindow(AppContext& ctx, QWidget* parent);

    // Shows the window in front of the main window (a project is being opened).
    void showWithProject();
    // The main window's picture, scaled to fit 2048 x 2048 (twice its control size fitted into
    // 1024 x 1024), becomes the overview.
    void CopyMainViewToOverview();
    // "RePaint": the photo mosaic drawn into the overview at up to 4096 pixels on the longer side,
    // with progress; nothing when no tile search has finished. Throws what the drawing throws.
    void RepaintOverview();

    QPushButton* ButtonRepaint;
    QPushButton* ButtonSavePicture;
    QPushButton* ButtonClose;
    QLabel* LB_Progress;
    QProgressBar* Overview_pbar1;
    PictureView* Img_overview;

private:
    void savePicture();
    void showOverviewBitmap();

    AppContext& ctx_;
};
