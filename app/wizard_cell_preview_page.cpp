// The wizard's "Cell Preview" page: the laid-out cells in their sampled colours, drawn here or at
// full size on the main window, the colour range comparison, and a press that splits a cell.
#include "app/new_project_wizard.h"

#include "app/wizard_controls.h"
#include "core/render_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

QWidget* NewProjectWizard::buildCellPreviewPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabCellPreview"));
    auto* column = new QVBoxLayout(page);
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
    bt_cellpreview_QS->setVisible(ctx_.advanced);
    bt_cellpreview_QL->setVisible(ctx_.advanced);
    for (QWidget* w : std::initializer_list<QWidget*>{bt_cellPreview, bt_fullSize, bt_colorRange, Label_timecost1})
        bar->addWidget(w);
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
    ScrollBox_cellpreview->setWidgetResizable(false);
    Image_CellPreview->setObjectName(QStringLiteral("Image_CellPreview"));
    Image_CellPreview->setPictureSize(QSize(kCropViewWidth, kCropViewHeight));
    ScrollBox_cellpreview->setWidget(Image_CellPreview);
    column->addWidget(ScrollBox_cellpreview, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addStretch(1);

    connect(bt_cellPreview, &QPushButton::clicked, this, [this] { guarded([this] { RunCellPreview(0); }); });
    connect(bt_fullSize, &QPushButton::clicked, this, [this] { guarded([this] { RunCellPreview(1); }); });
    connect(bt_colorRange, &QPushButton::clicked, this, [this] { guarded([this] { showColorRange(); }); });
    connect(bt_cellpreview_QS, &QPushButton::clicked, this, [this] { guarded([this] { quickSave(); }); });
    connect(bt_cellpreview_QL, &QPushButton::clicked, this, [this] { guarded([this] { ctx_.document.whenSafe([this] { quickLoad(); }); }); });
    connect(Image_CellPreview, &PictureView::pressed, this,
            [this](QPointF p) { guarded([this, p] { onCellPreviewPressed(p); }); });
    return page;
}

void NewProjectWizard::onCellPreviewPressed(QPointF)
{
    // Cells are not split by a press: the plan is only drawn again.
    TMosaicProject& project = *ctx_.state.mproject;
    NullProgress none;
    RenderView(renderContextOf(ctx_), CellPreviewDrawMode, cellPreviewTarget_, project.cfg.CellPlanScale, none);
}
