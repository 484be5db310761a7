/*
 * Builds the priority page: an exclusive group of four level buttons, a number or colour display
 * choice, Reset and quick save and load buttons, and a scrolled, zoomed picture view into which
 * the priority map is drawn through mapTarget_. A press on the view writes the checked level into
 * the regular cell or addon under the pointer. The map is redrawn only when the display choice
 * toggles or Reset is clicked. Quick save and load are only forwarded as signals.
 */
#include "app/wizard_priority_page.h"

#include "app/wizard_controls.h"
#include "core/render_view.h"
#include "imaging/crop_frame.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

// mapTarget_ is built from *Image_Priority, so Image_Priority must already exist; it is declared
// before mapTarget_ in the class, and members are initialised in that order.
PriorityPage::PriorityPage(const AppContext& ctx, QWidget* parent)
    : QWidget(parent),
      Image_Priority(new PictureView(PictureView::Display::Zoomed)),
      ctx_(ctx),
      mapTarget_(*Image_Priority)
{
    setObjectName(QStringLiteral("TabPriority"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);

    auto* bar = new QHBoxLayout;
    priorityLevels = new QButtonGroup(this);
    priorityLevels->setExclusive(true);
    const QStringList captions = {QStringLiteral("Lv0 High"), QStringLiteral("Lv1 Normal"), QStringLiteral("Lv2 Low"),
                                  QStringLiteral("Do Not Fill Me!")};
    // Each button's group id is its index, so ids 0 to 3 follow the captions and level 0 starts
    // checked.
    for (int level = 0; level < captions.size(); ++level) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("bt_priLevel%1").arg(level));
        button->setText(captions[level]);
        button->setCheckable(true);
        button->setChecked(level == 0);
        priorityLevels->addButton(button, level);
        bar->addWidget(button);
    }
    rb_showNumber = namedRadio("rb_showNumber", QStringLiteral("Show Number"), true);
    rb_showColor = namedRadio("rb_showColor", QStringLiteral("Show Color"), false);
    bt_priorityReset = namedButton("bt_priorityReset", QStringLiteral("Reset"));
    bt_quickSave = namedButton("bt_quickSave", QStringLiteral("Quick Save"));
    bt_quickLoad = namedButton("bt_quickLoad", QStringLiteral("Quick Load"));
    for (QWidget* w : std::initializer_list<QWidget*>{rb_showNumber, rb_showColor, bt_priorityReset, bt_quickSave,
                                                      bt_quickLoad})
        bar->addWidget(w);
    bar->addStretch(1);
    column->addLayout(bar);

    ScrollBox_priority = new QScrollArea;
    ScrollBox_priority->setObjectName(QStringLiteral("ScrollBox_priority"));
    // Not resizable: the view keeps its own picture size and the scroll area scrolls a map larger
    // than the viewport instead of squeezing it.
    ScrollBox_priority->setWidgetResizable(false);
    Image_Priority->setObjectName(QStringLiteral("Image_Priority"));
    Image_Priority->setPictureSize(QSize(kCropViewWidth, kCropViewHeight));
    ScrollBox_priority->setWidget(Image_Priority);
    column->addWidget(ScrollBox_priority, 1);

    // Only rb_showNumber is connected. Picking Show Color unchecks it, so this same slot sees
    // false and switches to shading.
    connect(rb_showNumber, &QRadioButton::toggled, this, [this](bool checked) {
        PriorityDrawMode = checked ? kDrawPriorityNumber : kDrawPriorityShade;
        runCommand(ctx_.messages, [this] { redrawPriorityMap(); });
    });
    // Reset only redraws the map from the levels the cells hold now.
    connect(bt_priorityReset, &QPushButton::clicked, this,
            [this] { runCommand(ctx_.messages, [this] { redrawPriorityMap(); }); });
    connect(Image_Priority, &PictureView::pressed, this, [this](QPointF p) { onPriorityPressed(p); });
    connect(bt_quickSave, &QPushButton::clicked, this, &PriorityPage::quickSaveRequested);
    connect(bt_quickLoad, &QPushButton::clicked, this, &PriorityPage::quickLoadRequested);
}

int PriorityPage::selectedPriorityLevel() const
{
    // checkedId is -1 when no button is checked; max turns that into level 0.
    return std::max(0, priorityLevels->checkedId());
}

void PriorityPage::redrawPriorityMap()
{
    NullProgress none;
    RenderView(renderContextOf(ctx_), PriorityDrawMode, mapTarget_, ctx_.state.mproject->cfg.CellPlanScale,
               none);
}

void PriorityPage::onPriorityPressed(QPointF position)
{
    // The level goes into the cell; the map shows it at the next redraw. Not while a long
    // operation holds the command lock: a search under way reads the levels.
    if (ctx_.commands.busy()) return;
    TMosaicProject& project = *ctx_.state.mproject;
    const float scale = float(project.cfg.CellPlanScale);
    // The view position is mapped with the same plan scale the map is drawn at. A negative y means
    // no regular cell was hit, so the addon cells are tried next. A negative addon id means the
    // press hit nothing, and it is ignored.
    const QPoint id = project.Cell_GetIdByMouse(float(position.x()), float(position.y()), scale);
    if (id.y() >= 0) {
        project.Cells[id.y()][id.x()].PriLevel = selectedPriorityLevel();
        return;
    }
    const int addon = project.Cell_GetAddonIdByMouse(float(position.x()), float(position.y()), scale);
    if (addon >= 0) project.addon(addon).PriLevel = selectedPriorityLevel();
}
