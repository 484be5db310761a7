// The wizard's "Size and Pattern" page: a grid from a pattern or concentric circles, the cap
// size, the unit and resolution, the preview canvas, and the size memo that SizeUpdate fills.
#include "app/new_project_wizard.h"

#include "app/wizard_controls.h"
#include "core/mosaic_project.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QFormLayout* compactForm(QWidget* parent)
{
    auto* form = new QFormLayout(parent);
    form->setContentsMargins(4, 4, 4, 4);
    form->setVerticalSpacing(2);
    return form;
}

} // namespace

QWidget* NewProjectWizard::buildSizePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSizePattern"));
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(4, 4, 4, 4);

    // ---- the layout: "Grid" from a pattern, or "Circles" ----
    TabPattern = new QTabWidget;
    TabPattern->setObjectName(QStringLiteral("TabPattern"));

    auto* gridPage = new QWidget;
    auto* gridColumn = new QVBoxLayout(gridPage);
    gridColumn->setContentsMargins(4, 4, 4, 4);
    auto* patternGroup = new QGroupBox(QStringLiteral("Tile Shape and Pattern"));
    auto* patternRow = new QHBoxLayout(patternGroup);
    lbPatterns = new QListWidget;
    lbPatterns->setObjectName(QStringLiteral("lbPatterns"));
    lbPatterns_fullname = new QListWidget(page);
    lbPatterns_fullname->setObjectName(QStringLiteral("lbPatterns_fullname"));
    lbPatterns_fullname->hide();
    Img_patternov = new PictureView(PictureView::Display::Fitted);
    Img_patternov->setObjectName(QStringLiteral("Img_patternov"));
    Img_patternov->setFixedSize(120, 120);
    patternRow->addWidget(lbPatterns, 1);
    patternRow->addWidget(Img_patternov, 0, Qt::AlignTop);
    gridColumn->addWidget(patternGroup, 1);
    auto* gridForm = new QWidget;
    auto* gridFields = compactForm(gridForm);
    SpinBox_horzGap = decimalBox("SpinBox_horzGap", 0, 100, 0.5);
    SpinBox_vertgap = decimalBox("SpinBox_vertgap", 0, 100, 0.5);
    // At most the grid's capacity: 101 columns and 100 rows.
    sbhcc = wholeBox("sbhcc", 5, kMaxGridColumns, 60);
    sbvcc = wholeBox("sbvcc", 5, kMaxGridRows, 60);
    gridFields->addRow(QStringLiteral("Horizontal Gap size"), SpinBox_horzGap);
    gridFields->addRow(QStringLiteral("Vertical Gap Size"), SpinBox_vertgap);
    gridFields->addRow(QStringLiteral("Horizontal Tile Count"), sbhcc);
    gridFields->addRow(QStringLiteral("Vertical Tile Count"), sbvcc);
    gridColumn->addWidget(gridForm);
    TabPattern->addTab(gridPage, QStringLiteral("Grid"));

    auto* circlePage = new QWidget;
    auto* circleRow = new QHBoxLayout(circlePage);
    circleRow->setContentsMargins(4, 4, 4, 4);
    ListBox1 = new QListWidget;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->addItem(QStringLiteral("Caps"));
    ListBox1->setFixedWidth(70);
    circleRow->addWidget(ListBox1);
    auto* circleForm = new QWidget;
    auto* circleFields = compactForm(circleForm);
    sb_circleCount = wholeBox("sb_circleCount", 10, 60, 40);
    sb_rstart = decimalBox("sb_rstart", 0, 100, 20);
    sb_rinc = decimalBox("sb_rinc", 0, 100, 11);
    sb_cellSpace = decimalBox("sb_cellSpace", 0, 100, 11);
    sb_commonDivisor = wholeBox("sb_commonDivisor", 0, 100, 2);
    sb_rotateStart = decimalBox("sb_rotateStart", 0, 360, 0, 1);
    sb_rotatestep = decimalBox("sb_rotatestep", 0, 360, 0, 1);
    circleFields->addRow(QStringLiteral("Circle Count"), sb_circleCount);
    circleFields->addRow(QStringLiteral("R Start "), sb_rstart);
    circleFields->addRow(QStringLiteral("R Increment"), sb_rinc);
    circleFields->addRow(QStringLiteral("Tangent Space"), sb_cellSpace);
    circleFields->addRow(QStringLiteral("Common Divisor"), sb_commonDivisor);
    circleFields->addRow(QStringLiteral("Rotate Start at (degree)"), sb_rotateStart);
    circleFields->addRow(QStringLiteral("Rotate Step (degree)"), sb_rotatestep);
    circleRow->addWidget(circleForm, 1);
    TabPattern->addTab(circlePage, QStringLiteral("Circles"));
    columns->addWidget(TabPattern, 1);

    // ---- size, unit, canvas, memo ----
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    auto* tileGroup = new QGroupBox(QStringLiteral("Tile Shape and Tile Size"));
    auto* tileRow = new QHBoxLayout(tileGroup);
    tileRow->setContentsMargins(4, 2, 4, 2);
    auto* tileForm = new QWidget;
    auto* tileFields = compactForm(tileForm);
    sbcellwd = decimalBox("sbcellwd", 0.1, 500, 10);
    tileFields->addRow(QStringLiteral("Cap Size"), sbcellwd);
    tileRow->addWidget(tileForm, 1);
    Image_ShapeSample = new PictureView(PictureView::Display::Zoomed);
    Image_ShapeSample->setObjectName(QStringLiteral("Image_ShapeSample"));
    Image_ShapeSample->setPictureSize(QSize(113, 113));
    tileRow->addWidget(Image_ShapeSample);
    right->addWidget(tileGroup);

    auto* unitGroup = new QGroupBox(QStringLiteral("Unit and Resolution"));
    auto* unitFields = compactForm(unitGroup);
    C_MosaicUnit = new QComboBox;
    C_MosaicUnit->setObjectName(QStringLiteral("C_MosaicUnit"));
    C_MosaicUnit->addItems({QStringLiteral("inch"), QStringLiteral("mm"), QStringLiteral("pixel")});
    C_MosaicUnit->setCurrentIndex(kUnitMm);
    E_MosaicPPI = decimalBox("E_MosaicPPI", 50, 300, 100);
    unitFields->addRow(QStringLiteral("Size Unit"), C_MosaicUnit);
    unitFields->addRow(QStringLiteral("Resolution PPI"), E_MosaicPPI);
    right->addWidget(unitGroup);

    auto* canvasGroup = new QGroupBox(QStringLiteral("Preview Canvas Size"));
    auto* canvasRow = new QGridLayout(canvasGroup);
    canvasRow->setContentsMargins(4, 2, 4, 2);
    canvasRow->setVerticalSpacing(0);
    rb_canvas4000 = namedRadio("rb_canvas4000", QStringLiteral("4000x4000 pixels"), true);
    rb_canvas6000 = namedRadio("rb_canvas6000", QStringLiteral("6000x6000 pixels"), false);
    rb_canvas8000 = namedRadio("rb_canvas8000", QStringLiteral("8000x8000 pixels"), false);
    canvasRow->addWidget(rb_canvas4000, 0, 0);
    canvasRow->addWidget(rb_canvas6000, 0, 1);
    canvasRow->addWidget(rb_canvas8000, 1, 0);
    right->addWidget(canvasGroup);

    Memo_sizeinfo = new QPlainTextEdit(QStringLiteral("Cell size will be calculated automatically"));
    Memo_sizeinfo->setObjectName(QStringLiteral("Memo_sizeinfo"));
    Memo_sizeinfo->setReadOnly(true);
    right->addWidget(Memo_sizeinfo, 1);
    bt_updatePreview = namedButton("bt_updatePreview", QStringLiteral("Update Preview >>"));
    right->addWidget(bt_updatePreview);
    columns->addLayout(right, 1);
    return page;
}
