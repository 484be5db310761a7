/*
 * Builds the render option page as a grid of group boxes whose controls start from a
 * default-constructed RenderPageSettings; read() copies every control back into such a struct.
 * Track bars rewrite their value labels, check boxes enable or grey their dependent values, the
 * grout combo emits its colour on each change, and the create button is forwarded as
 * createRequested. The page runs nothing itself: the time label and progress bar are only laid out
 * here, for other code to update.
 */
#include "app/wizard_render_page.h"

#include "app/value_track_bar.h"
#include "app/wizard_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

namespace {

// Gives the bar an object name so it can be found by name like the other named controls.
ValueTrackBar* trackBar(const char* name, double minimum, double maximum, int steps, double value)
{
    auto* bar = new ValueTrackBar(minimum, maximum, steps, value);
    bar->setObjectName(QString::fromLatin1(name));
    return bar;
}

// A value label keeps its width while its text changes.
QLabel* valueLabel(const char* name, const QString& text)
{
    QLabel* label = namedLabel(name, text);
    label->setMinimumWidth(36);
    return label;
}

QGroupBox* group(const QString& caption, QLayout* content)
{
    auto* box = new QGroupBox(caption);
    // Margins and spacing are set on the content layout before the box takes it, so every group
    // gets the same tight 4 by 2 padding.
    content->setContentsMargins(4, 2, 4, 2);
    content->setSpacing(2);
    box->setLayout(content);
    return box;
}

// A group holding only its choices, laid out by `layout` (side by side or one under the other).
QGroupBox* choiceGroup(const QString& caption, QBoxLayout* layout, std::initializer_list<QWidget*> choices)
{
    // Choices are added in the given order; the group box then owns the layout and, through it,
    // the widgets.
    for (QWidget* choice : choices) layout->addWidget(choice);
    return group(caption, layout);
}

// A row of a caption-less track bar and its value label.
QHBoxLayout* barRow(QWidget* bar, QWidget* label)
{
    auto* row = new QHBoxLayout;
    row->addWidget(bar, 1);
    // With a null label the bar sits alone on its row and takes all the width.
    if (label) row->addWidget(label);
    return row;
}

// The grout colours: the named colours, each with its swatch.
void fillColourBox(QComboBox* box, TAlphaColor initial)
{
    // Each item stores its colour's ARGB as a uint in its data; read() and groutColorChosen hand
    // that value on.
    for (const QString& name : QColor::colorNames()) {
        const QColor colour = QColor::fromString(name);
        QPixmap swatch(12, 12);
        swatch.fill(colour);
        box->addItem(QIcon(swatch), name, QVariant::fromValue<uint>(colour.rgba()));
    }
    // findData gives -1 when the initial colour matches none of the named colours, and max then
    // selects the first item. When several names share one value, as aqua and cyan do, the first
    // one listed is chosen.
    box->setCurrentIndex(std::max(0, box->findData(QVariant::fromValue<uint>(initial))));
}

} // namespace

RenderPage::RenderPage(QWidget* parent) : QWidget(parent)
{
    // Read once and used for every control's starting state, so changing the struct's defaults
    // moves the page with it.
    const RenderPageSettings defaults;
    setObjectName(QStringLiteral("TabRenderOption"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(4);

    // "Searching Algorithm"
    rb_scanline = namedRadio("rb_scanline", QStringLiteral("ScanLine, Top to Bottom, Left to Right"), defaults.scanline);
    // The pair starts complementary, so exactly one is checked; read() stores only rb_scanline,
    // and random start is its negation.
    rb_randomStart = namedRadio("rb_randomStart", QStringLiteral("Start at Random Position"), !defaults.scanline);
    cb_dither = namedCheckBox("cb_dither", QStringLiteral("Enable Dither Rendering "), defaults.dither);
    TrackBar_dither = trackBar("TrackBar_dither", 0, 100, 100, defaults.ditherPercent);
    Label_ditherLevel = valueLabel("Label_ditherLevel", QStringLiteral("100%"));
    auto* search = new QVBoxLayout;
    search->addWidget(rb_scanline);
    search->addWidget(rb_randomStart);
    search->addWidget(cb_dither);
    search->addLayout(barRow(TrackBar_dither, Label_ditherLevel));
    grid->addWidget(group(QStringLiteral("Searching Algorithm"), search), 0, 0);

    // "Basic Repeat Control"
    cb_useAllTiles = namedCheckBox("cb_useAllTiles", QStringLiteral("Use All Image (target to Full Size Cell only)"),
                              defaults.useAllTiles);
    // The maximum is stored as a float-free int in the spin box; the default is cast to int to fit
    // its 1 to 100000 range.
    cb_limitMaxCount = namedCheckBox("cb_limitMaxCount", QStringLiteral("Limit Max tile count"), defaults.limitMaxCount);
    SpinBox_RepeatMax = wholeBox("SpinBox_RepeatMax", 1, 100000, int(defaults.maxCount));
    cb_limitRepeatRadius =
        namedCheckBox("cb_limitRepeatRadius", QStringLiteral("Limit Repeat Radius"), defaults.limitRepeatRadius);
    SpinBox_repeatRadius = wholeBox("SpinBox_repeatRadius", 0, 100, int(defaults.repeatRadius));
    cb_useStock = namedCheckBox("cb_useStock", QStringLiteral("Use my stock"), defaults.useStock);
    cb_useStock->setToolTip(QStringLiteral("Each cap at most as often as the library's stock counts it (and the max "
                                           "tile count); caps not counted are left out"));
    auto* repeat = new QGridLayout;
    // Use-all-tiles and use-stock span both columns; each limit check box shares its row with its
    // value box.
    repeat->addWidget(cb_useAllTiles, 0, 0, 1, 2);
    repeat->addWidget(cb_limitMaxCount, 1, 0);
    repeat->addWidget(SpinBox_RepeatMax, 1, 1);
    repeat->addWidget(cb_limitRepeatRadius, 2, 0);
    repeat->addWidget(SpinBox_repeatRadius, 2, 1);
    repeat->addWidget(cb_useStock, 3, 0, 1, 2);
    grid->addWidget(group(QStringLiteral("Basic Repeat Control"), repeat), 0, 1);

    // "Color Matching Algorithm"
    rb_lightRgbMatch = namedRadio("rb_lightRgbMatch", QStringLiteral("Light-RGB Match"), !defaults.rgbMatch);
    // The same pattern as the search order: only rb_rgbMatch is read back.
    rb_rgbMatch = namedRadio("rb_rgbMatch", QStringLiteral("RGB Match"), defaults.rgbMatch);
    // Each bar's step count splits its range into hundredths: 4.5 in 450 here, 0.24 in 24 for
    // enhance and blend, 99 in 99 for randomness, and 100 in 100 for dither.
    tb_labWeight = trackBar("tb_labWeight", 0.5, 5, 450, defaults.labWeight);
    tb_rgbWeight = trackBar("tb_rgbWeight", 0.5, 5, 450, defaults.rgbWeight);
    tb_randomLevel = trackBar("tb_randomLevel", 1, 100, 99, defaults.randomLevel);
    lb_randomlevel = valueLabel("lb_randomlevel", QStringLiteral("10"));
    auto* matching = new QGridLayout;
    auto* matchRow = new QHBoxLayout;
    matchRow->addWidget(rb_lightRgbMatch);
    matchRow->addWidget(rb_rgbMatch);
    // The match choice spans three columns. The weight bars take columns 1 and 2 because they have
    // no value label, while randomness keeps column 2 for its label.
    matching->addLayout(matchRow, 0, 0, 1, 3);
    matching->addWidget(new QLabel(QStringLiteral("Weight of Light Factor")), 1, 0);
    matching->addWidget(tb_labWeight, 1, 1, 1, 2);
    matching->addWidget(new QLabel(QStringLiteral("Weight of Color Factor")), 2, 0);
    matching->addWidget(tb_rgbWeight, 2, 1, 1, 2);
    matching->addWidget(new QLabel(QStringLiteral("Randomize Level")), 3, 0);
    matching->addWidget(tb_randomLevel, 3, 1);
    matching->addWidget(lb_randomlevel, 3, 2);
    grid->addWidget(group(QStringLiteral("Color Matching Algorithm"), matching), 1, 0);

    // "Color Enhance" and "Alpha Blend"
    cb_enableColorEnhance =
        namedCheckBox("cb_enableColorEnhance", QStringLiteral("Enable Color Enhance"), defaults.enableColorEnhance);
    tb_coloradj = trackBar("tb_coloradj", 0.01, 0.25, 24, defaults.colorEnhance);
    Lb_colorenhance = valueLabel("Lb_colorenhance", QStringLiteral("0.17"));
    cb_enableAlphaBlend = namedCheckBox("cb_enableAlphaBlend", QStringLiteral("Enable Alpha Blend"), defaults.enableAlphaBlend);
    tb_alphablend = trackBar("tb_alphablend", 0.01, 0.25, 24, defaults.alphaBlend);
    lb_alphablend = valueLabel("lb_alphablend", QStringLiteral("0.17"));
    auto* enhance = new QVBoxLayout;
    enhance->addWidget(cb_enableColorEnhance);
    enhance->addLayout(barRow(tb_coloradj, Lb_colorenhance));
    auto* blend = new QVBoxLayout;
    blend->addWidget(cb_enableAlphaBlend);
    blend->addLayout(barRow(tb_alphablend, lb_alphablend));
    auto* tints = new QVBoxLayout;
    tints->addWidget(group(QStringLiteral("Color Enhance"), enhance));
    tints->addWidget(group(QStringLiteral("Alpha Blend"), blend));
    // Color Enhance and Alpha Blend are stacked in one layout so both fill the single grid cell
    // beside Color Matching.
    grid->addLayout(tints, 1, 1);

    // "BackGround Filling" and "Empty Cell Filling"
    rb_mainImageBackground =
        namedRadio("rb_mainImageBackground", QStringLiteral("Main Image as Background"), defaults.mainImageBackground);
    // Only rb_mainImageBackground is read back; the grout colour is read from colorpicker1
    // whichever radio is on.
    rb_groutBackground = namedRadio("rb_groutBackground", QStringLiteral("Fill by Grout Color"), !defaults.mainImageBackground);
    colorpicker1 = new QComboBox;
    colorpicker1->setObjectName(QStringLiteral("colorpicker1"));
    fillColourBox(colorpicker1, defaults.groutColor);
    auto* background = new QVBoxLayout;
    background->addWidget(rb_mainImageBackground);
    auto* groutRow = new QHBoxLayout;
    groutRow->addWidget(rb_groutBackground);
    groutRow->addWidget(colorpicker1, 1);
    background->addLayout(groutRow);
    grid->addWidget(group(QStringLiteral("BackGround Filling"), background), 2, 0);

    rb_transparentCell = namedRadio("rb_transparentCell", QStringLiteral("Transparent Cell"), !defaults.fillEmptyCells);
    rb_fillCellColor = namedRadio("rb_fillCellColor", QStringLiteral("Fill by Original Cell Color"), defaults.fillEmptyCells);
    grid->addWidget(choiceGroup(QStringLiteral("Empty Cell Filling"), new QVBoxLayout, {rb_transparentCell, rb_fillCellColor}),
                    2, 1);

    // "Match caps by" and "Dither to": kept beside the project, not among its stored options.
    rb_matchSignature = namedRadio("rb_matchSignature", QStringLiteral("Signature (design)"), !defaults.matchByLook);
    // Both pairs are read back by their second radio, matchByLook and ditherOpen.
    rb_matchLook = namedRadio("rb_matchLook", QStringLiteral("Look from afar"), defaults.matchByLook);
    grid->addWidget(choiceGroup(QStringLiteral("Match caps by"), new QHBoxLayout, {rb_matchSignature, rb_matchLook}), 3, 0);
    rb_ditherRightDown = namedRadio("rb_ditherRightDown", QStringLiteral("right and down (design)"), !defaults.ditherOpen);
    rb_ditherOpen = namedRadio("rb_ditherOpen", QStringLiteral("all unfilled neighbours"), defaults.ditherOpen);
    grid->addWidget(choiceGroup(QStringLiteral("Dither to"), new QHBoxLayout, {rb_ditherRightDown, rb_ditherOpen}), 3, 1);

    // " Create Mosaic >>>"
    ButtonStartMosaic = namedButton("ButtonStartMosaic", QStringLiteral(" Create Mosaic >>>"));
    // The bold font is copied from the button's own font, so only the weight changes.
    QFont bold = ButtonStartMosaic->font();
    bold.setBold(true);
    ButtonStartMosaic->setFont(bold);
    Label_timecost2 = namedLabel("Label_timecost2", QStringLiteral("Time Elapsed"));
    pbar1 = namedProgressBar("pbar1");
    auto* start = new QHBoxLayout;
    start->addWidget(ButtonStartMosaic);
    start->addWidget(Label_timecost2, 1);
    start->addWidget(pbar1);
    grid->addLayout(start, 4, 0, 1, 2);
    // Row 5 holds nothing. Stretching it pushes rows 0 to 4 to the top when the page is taller
    // than its content.
    grid->setRowStretch(5, 1);

    // Value labels follow their bars; the two weights have none.
    connect(TrackBar_dither, &ValueTrackBar::valueMoved, Label_ditherLevel,
            [this](double v) { Label_ditherLevel->setText(QString::number(int(v)) + QLatin1Char('%')); });
    // Two decimals are shown, so 0.17 stays "0.17" and a randomness of 10 shows "10.00". The
    // dither label above truncates instead, e.g. 99.6 shows "99%".
    const auto twoDecimals = [](double v) { return QString::asprintf("%2.2f", v); };
    connect(tb_randomLevel, &ValueTrackBar::valueMoved, lb_randomlevel,
            [this, twoDecimals](double v) { lb_randomlevel->setText(twoDecimals(v)); });
    connect(tb_coloradj, &ValueTrackBar::valueMoved, Lb_colorenhance,
            [this, twoDecimals](double v) { Lb_colorenhance->setText(twoDecimals(v)); });
    connect(tb_alphablend, &ValueTrackBar::valueMoved, lb_alphablend,
            [this, twoDecimals](double v) { lb_alphablend->setText(twoDecimals(v)); });
    // Connected after fillColourBox has set the first selection, so that starting choice emits
    // nothing; later changes emit the stored ARGB.
    connect(colorpicker1, &QComboBox::currentIndexChanged, this,
            [this] { emit groutColorChosen(colorpicker1->currentData().toUInt()); });
    connect(ButtonStartMosaic, &QPushButton::clicked, this, &RenderPage::createRequested);

    // A value its box switches off is not used: it is greyed while the box is off.
    const std::pair<QCheckBox*, QList<QWidget*>> switched[] = {
        {cb_dither, {TrackBar_dither, Label_ditherLevel}},
        {cb_limitMaxCount, {SpinBox_RepeatMax}},
        {cb_limitRepeatRadius, {SpinBox_repeatRadius}},
        {cb_enableColorEnhance, {tb_coloradj, Lb_colorenhance}},
        {cb_enableAlphaBlend, {tb_alphablend, lb_alphablend}},
    };
    // follow takes the widget list by value, so it outlives the local array. It is called once
    // because toggled fires only on changes, so the greyed state must match each box's starting
    // check first.
    for (const auto& [box, values] : switched) {
        const auto follow = [values](bool on) {
            for (QWidget* value : values) value->setEnabled(on);
        };
        follow(box->isChecked());
        connect(box, &QCheckBox::toggled, this, follow);
    }
}

// Every field is read from its control whatever the state of its switch. Values are read even when
// their check box is off, and the grout colour even with the main image as background. So a
// consumer must check the matching flag.
RenderPageSettings RenderPage::read() const
{
    RenderPageSettings p;
    p.scanline = rb_scanline->isChecked();
    p.dither = cb_dither->isChecked();
    // exactValue is used for every track bar value.
    p.ditherPercent = TrackBar_dither->exactValue();
    p.useAllTiles = cb_useAllTiles->isChecked();
    p.limitMaxCount = cb_limitMaxCount->isChecked();
    p.maxCount = SpinBox_RepeatMax->value();
    p.limitRepeatRadius = cb_limitRepeatRadius->isChecked();
    p.repeatRadius = SpinBox_repeatRadius->value();
    p.rgbMatch = rb_rgbMatch->isChecked();
    p.labWeight = tb_labWeight->exactValue();
    p.rgbWeight = tb_rgbWeight->exactValue();
    p.randomLevel = tb_randomLevel->exactValue();
    p.enableColorEnhance = cb_enableColorEnhance->isChecked();
    p.colorEnhance = tb_coloradj->exactValue();
    p.enableAlphaBlend = cb_enableAlphaBlend->isChecked();
    p.alphaBlend = tb_alphablend->exactValue();
    p.mainImageBackground = rb_mainImageBackground->isChecked();
    p.groutColor = colorpicker1->currentData().toUInt();
    p.fillEmptyCells = rb_fillCellColor->isChecked();
    p.matchByLook = rb_matchLook->isChecked();
    p.ditherOpen = rb_ditherOpen->isChecked();
    p.useStock = cb_useStock->isChecked();
    return p;
}
