/*
 * Builds the cell preview page: a row of buttons, a time label and a progress bar, above a fixed
 * scroll area that holds a zoomed PictureView. planTarget_ wraps that view so that the core's
 * RenderView can draw into it. The buttons only re-emit signals. A press on the picture redraws
 * the plan from ctx_'s project through runCommand. ctx_ is held by reference, so the context must
 * outlive the page.
 */
#include "app/wizard_cell_preview_page.h"

#include "app/wizard_controls.h"
#include "core/render_view.h"
#include "imaging/crop_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// planTarget_ is bound to *Image_CellPreview. This works because Image_CellPreview is declared
// before planTarget_ in the class, so it is built first.
CellPreviewPage::CellPreviewPage(const AppContext& ctx, QWidget* parent)
    : QWidget(parent),
      Image_CellPreview(new PictureView(PictureView::Display::Zoomed)),
      ctx_(ctx),
      planTarget_(*Image_CellPreview)
{
    setObjectName(QStringLiteral("TabCellPreview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);

    auto* bar = new QHBoxLayout;
    bt_cellPreview = namedButton("bt_cellPreview", QStringLiteral("Preview"));
    bt_fullSize = namedButton("bt_fullSize", QStringLiteral("Full Size"));
    bt_colorRange = namedButton("bt_colorRange", QStringLiteral("Color Range"));
    Label_timecost1 = namedLabel("Label_timecost1", QStringLiteral("Time Elapsed"));
    pbar2 = namedProgressBar("pbar2");
    pbar2->setMaximumWidth(140);
    // Quick save and load sit outside the window's fixed area; --advanced shows them.
    bt_cellpreview_QS = namedButton("bt_cellpreview_QS", QStringLiteral("Quick Save"));
    bt_cellpreview_QL = namedButton("bt_cellpreview_QL", QStringLiteral("Quick Load"));
    // ctx_.advanced is read only here, so a later change to it does not show or hide the buttons.
    bt_cellpreview_QS->setVisible(ctx_.advanced);
    bt_cellpreview_QL->setVisible(ctx_.advanced);
    for (QWidget* w : std::initializer_list<QWidget*>{bt_cellPreview, bt_fullSize, bt_colorRange, Label_timecost1})
        bar->addWidget(w);
    // The stretch pushes the progress bar and the quick buttons to the row's right end.
    bar->addStretch(1);
    bar->addWidget(pbar2);
    bar->addWidget(bt_cellpreview_QS);
    bar->addWidget(bt_cellpreview_QL);
    column->addLayout(bar);

    // The area the cell plan is fitted into; the picture inside takes each drawing's size.
    ScrollBox_cellpreview = new QScrollArea;
    ScrollBox_cellpreview->setObjectName(QStringLiteral("ScrollBox_cellpreview"));
    ScrollBox_cellpreview->setFrameShape(QFrame::NoFrame);
    ScrollBox_cellpreview->setFixedSize(kCropViewWidth, kCropViewHeight);
    // A non-resizable widget keeps each drawing's own size, and the area scrolls when a drawing is
    // larger than it.
    ScrollBox_cellpreview->setWidgetResizable(false);
    Image_CellPreview->setObjectName(QStringLiteral("Image_CellPreview"));
    Image_CellPreview->setPictureSize(QSize(kCropViewWidth, kCropViewHeight));
    ScrollBox_cellpreview->setWidget(Image_CellPreview);
    column->addWidget(ScrollBox_cellpreview, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addStretch(1);

    connect(bt_cellPreview, &QPushButton::clicked, this, &CellPreviewPage::previewRequested);
    connect(bt_fullSize, &QPushButton::clicked, this, &CellPreviewPage::fullSizeRequested);
    connect(bt_colorRange, &QPushButton::clicked, this, &CellPreviewPage::colorRangeRequested);
    connect(bt_cellpreview_QS, &QPushButton::clicked, this, &CellPreviewPage::quickSaveRequested);
    connect(bt_cellpreview_QL, &QPushButton::clicked, this, &CellPreviewPage::quickLoadRequested);
    connect(Image_CellPreview, &PictureView::pressed, this,
            [this] { runCommand(ctx_.messages, [this] { redrawPlan(); }); });
}

QSize CellPreviewPage::planArea(float scale) const
{
    // Fractions are truncated: a 500 x 400 area at scale 1.5 gives 750 x 600.
    return QSize(int(ScrollBox_cellpreview->width() * scale), int(ScrollBox_cellpreview->height() * scale));
}

void CellPreviewPage::redrawPlan()
{
    // Cells are not split by a press: the plan is only drawn again.
    NullProgress none;
    // Nothing reports progress here. The plan is drawn with CellPreviewDrawMode at
    // cfg.CellPlanScale, so a project must be loaded in mproject.
    RenderView(renderContextOf(ctx_), CellPreviewDrawMode, planTarget_, ctx_.state.mproject->cfg.CellPlanScale, none);
}
