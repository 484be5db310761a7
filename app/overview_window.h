// The "Monitor" window: the whole mosaic at a moderate size, independent of the main window's
// zoom. It shows the progress of the drawing when a project is opened, then a copy of the main
// picture; "RePaint" draws the photo mosaic afresh at up to 4096 pixels. It follows the mosaic:
// after every creation, opening and edit it shows the current one, and "Monitor" (View page and
// menu) shows it again after it was closed.
#pragma once

#include "app/app_context.h"
#include "app/picture_view.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class OverviewWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Monitor");

    // A tool window kept in front of the main window `parent`.
    OverviewWindow(AppContext& ctx, QWidget* parent);

    // Shows the window in front of the main window (a project is being opened).
    void showWithProject();
    // "Monitor": shows the window with the current mosaic.
    void showMonitor();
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
    // The mosaic changed: shown at once while the window is open, else when it opens again.
    void followMosaic();

    AppContext& ctx_;
    bool behind_ = false;   // the overview shows an older mosaic than the main window
    // Edits come in bursts (a pen drag): the copy follows the last of them.
    QTimer followEdits_;
};
