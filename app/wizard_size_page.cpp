/*
 * Builds the wizard page where a grid layout from a pattern list or a concentric-circle layout is
 * picked on two tabs, beside the cap size, unit, resolution and preview canvas. The controls do no
 * work of their own: each change is forwarded as one of the page's signals, and the listener
 * decides what to recompute. readInto copies the current values into a SizeSettings, and results
 * come back through drawShapeSample and showSizeInfo.
 */
#include "app/wizard_size_page.h"

#include "app/library_lists.h"
#include "app/wizard_controls.h"
#include "core/mosaic_creation.h"
#include "core/mosaic_project.h"
#include "patterns/tile_sample.h"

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

// Tight margins and 2-pixel row spacing, shared by every form on the page. Constructing the
// QFormLayout with `parent` installs it as that widget's layout, so callers only add rows.
QFormLayout* compactForm(QWidget* parent)
{
    auto* form = new QFormLayout(parent);
    form->setContentsMargins(4, 4, 4, 4);
    form->setVerticalSpacing(2);
    return form;
}

} // namespace

// Two columns, each added with stretch 1, so they split the page's width evenly: the layout tabs
// on the left, and size, unit, canvas and memo on the right.
SizePage::SizePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSizePattern"));
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(4, 4, 4, 4);

    // ---- the layout: "Grid" from a pattern, or "Circles" ----
    TabPattern = new QTabWidget;
    TabPattern->setObjectName(QStringLiteral("TabPattern"));

    // Grid is added as tab 0 and Circles as tab 1. readInto reads index 1 as the circles layout,
    // so swapping the addTab calls would swap the meaning of the stored flag.
    auto* gridPage = new QWidget;
    auto* gridColumn = new QVBoxLayout(gridPage);
    gridColumn->setContentsMargins(4, 4, 4, 4);
    auto* patternGroup = new QGroupBox(QStringLiteral("Tile Shape and Pattern"));
    auto* patternRow = new QHBoxLayout(patternGroup);
    lbPatterns = new QListWidget;
    lbPatterns->setObjectName(QStringLiteral("lbPatterns"));
    Img_patternov = new PictureView(PictureView::Display::Fitted);
    Img_patternov->setObjectName(QStringLiteral("Img_patternov"));
    Img_patternov->setFixedSize(120, 120);
    patternRow->addWidget(lbPatterns, 1);
    // Stretch 0 and top alignment keep the fixed 120x120 preview in its corner while the pattern
    // list takes all spare width.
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
    // The only circle-cell shape. circleShapeChosen fires only when the current row changes, so
    // choosing this single item again emits nothing.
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
    // The combo's item order (inch, mm, pixel) matters: readInto stores the index itself as the
    // unit, not the text.
    C_MosaicUnit->setCurrentIndex(kUnitMm);
    E_MosaicPPI = decimalBox("E_MosaicPPI", 50, 300, 100);
    unitFields->addRow(QStringLiteral("Size Unit"), C_MosaicUnit);
    unitFields->addRow(QStringLiteral("Resolution PPI"), E_MosaicPPI);
    right->addWidget(unitGroup);

    auto* canvasGroup = new QGroupBox(QStringLiteral("Preview Canvas Size"));
    auto* canvasRow = new QGridLayout(canvasGroup);
    canvasRow->setContentsMargins(4, 2, 4, 2);
    canvasRow->setVerticalSpacing(0);
    // All three radios end up in canvasGroup, so Qt's automatic exclusivity lets only one be
    // checked. 4000 starts checked, which gives readInto a checked button from the start.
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
    // Stretch 1 lets the memo take the right column's spare height.
    right->addWidget(Memo_sizeinfo, 1);
    bt_updatePreview = namedButton("bt_updatePreview", QStringLiteral("Update Preview >>"));
    right->addWidget(bt_updatePreview);
    columns->addLayout(right, 1);

    // The connections are made only after every control has its starting value, so building the
    // page emits no signals.
    connect(TabPattern, &QTabWidget::currentChanged, this, &SizePage::sizeChanged);
    for (QSpinBox* box : {sbhcc, sbvcc, sb_circleCount, sb_commonDivisor})
        connect(box, &QSpinBox::valueChanged, this, &SizePage::sizeChanged);
    for (QDoubleSpinBox* box : {SpinBox_horzGap, SpinBox_vertgap, sb_rstart, sb_rinc, sb_cellSpace, sb_rotateStart,
                                sb_rotatestep, E_MosaicPPI})
        connect(box, &QDoubleSpinBox::valueChanged, this, &SizePage::sizeChanged);
    connect(C_MosaicUnit, &QComboBox::currentIndexChanged, this, &SizePage::sizeChanged);
    // Switching the canvas toggles two radios, one off and one on. Passing on only the `on` edge
    // gives exactly one sizeChanged per switch.
    for (QRadioButton* rb : {rb_canvas4000, rb_canvas6000, rb_canvas8000})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on) emit sizeChanged();
        });
    // Cap size has its own signal, separate from sizeChanged, so the shape sample can be redrawn
    // before the sizes.
    connect(sbcellwd, &QDoubleSpinBox::valueChanged, this, &SizePage::capSizeChanged);
    // The row is forwarded as is. Qt reports -1 when the list has no current row.
    connect(lbPatterns, &QListWidget::currentRowChanged, this, &SizePage::patternChosen);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &SizePage::circleShapeChosen);
    connect(bt_updatePreview, &QPushButton::clicked, this, &SizePage::previewRequested);
}

void SizePage::readInto(SizeSettings& s) const
{
    // Whole-number spin boxes are stored as floats too, for example 60 columns becomes 60.0f. The
    // unit is stored as the combo index.
    s.circles = TabPattern->currentIndex() == 1;
    s.capSize = float(sbcellwd->value());
    s.gapW = float(SpinBox_horzGap->value());
    s.gapH = float(SpinBox_vertgap->value());
    s.hcc = float(sbhcc->value());
    s.vcc = float(sbvcc->value());
    s.circleCount = float(sb_circleCount->value());
    s.rstart = float(sb_rstart->value());
    s.rinc = float(sb_rinc->value());
    s.cellSpace = float(sb_cellSpace->value());
    s.commonDivisor = float(sb_commonDivisor->value());
    s.rotateStartDeg = float(sb_rotateStart->value());
    s.rotateStepDeg = float(sb_rotatestep->value());
    s.unit = C_MosaicUnit->currentIndex();
    s.ppi = float(E_MosaicPPI->value());
    // 8000 is tested first, then 6000, and anything else gives 4000. For example, with 6000
    // checked the result is 6000.
    s.previewCanvas = rb_canvas8000->isChecked() ? 8000 : rb_canvas6000->isChecked() ? 6000 : 4000;
}

QString SizePage::patternFile(int row) const
{
    return PathAt(lbPatterns, row);
}

void SizePage::drawShapeSample(float width, float height, int shape, float scale)
{
    QImage sample(int(Image_ShapeSample->pictureSize().width() * scale),
                  int(Image_ShapeSample->pictureSize().height() * scale), QImage::Format_ARGB32);
    DrawTileSample(sample, width, height, shape, scale);
    sample.setDevicePixelRatio(scale);
    Image_ShapeSample->setBitmap(sample);
}

void SizePage::showSizeInfo(const QStringList& lines)
{
    // Replaces the whole memo text, one line per entry.
    Memo_sizeinfo->setPlainText(lines.join(QLatin1Char('\n')));
}
