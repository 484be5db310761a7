// The wizard's "Cell Preview" page: the laid-out cells in their sampled colours, drawn here or at
// full size on the main window, the colour range comparison, and the quick save and load that
// --advanced shows.
#pragma once

#include "app/app_context.h"
#include "app/picture_view.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

class CellPreviewPage : public QWidget {
    Q_OBJECT
public:
    // The quick save and load buttons show with ctx.advanced; a press on the plan draws it again
    // from ctx's project.
    CellPreviewPage(const AppContext& ctx, QWidget* parent = nullptr);

    // Where the cell plan is drawn.
    PictureViewTarget& planTarget() { return planTarget_; }
    // The area the plan is fitted into, in device pixels at the display scale `scale`.
    QSize planArea(float scale) const;

    int CellPreviewDrawMode = 10;

    QPushButton* bt_cellPreview;
    QPushButton* bt_fullSize;
    QPushButton* bt_colorRange;
    QLabel* Label_timecost1;
    QProgressBar* pbar2;
    QScrollArea* ScrollBox_cellpreview;
    PictureView* Image_CellPreview;
    QPushButton* bt_cellpreview_QS;
    QPushButton* bt_cellpreview_QL;

signals:
    // "Preview", "Full Size", "Color Range", "Quick Save" and "Quick Load".
    void previewRequested();
    void fullSizeRequested();
    void colorRangeRequested();
    void quickSaveRequested();
    void quickLoadRequested();

private:
    void redrawPlan();

    const AppContext& ctx_;
    PictureViewTarget planTarget_;
};
