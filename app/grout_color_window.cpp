/*
 * A tool window holding a combo box of Qt's named colours, with each item carrying its ARGB value
 * as uint data; colour() reads the selected item's data. "Grout Color" on the Edit page loads the
 * project's grout colour into the box and shows the window. "Apply " pushes an undoable
 * GroutColorCommand and hands it a callback that draws the main picture again. Colours without a
 * name, from the colour dialog or an opened project, are appended by setColour as hex items.
 */
#include "app/grout_color_window.h"

#include "app/command_host.h"
#include "app/window_placement.h"
#include "core/grout_color_command.h"
#include "core/render_view.h"
#include "core/tile_picker.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

namespace {

// A 12 x 12 pixel square filled with the colour, used as the icon beside each entry of the colour
// box.
QIcon swatch(QColor colour)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

GroutColorWindow::GroutColorWindow(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), ctx_(ctx)
{
    setObjectName(QStringLiteral("fChangeGrout"));
    setWindowTitle(kCaption);

    colorpicker1 = new QComboBox;
    colorpicker1->setObjectName(QStringLiteral("colorpicker1"));
    for (const QString& name : QColor::colorNames()) {
        const QColor c = QColor::fromString(name);
        // The stored value is compared exactly by findData in setColour; where several names share
        // one value, the first of them is found.
        colorpicker1->addItem(swatch(c), name, QVariant::fromValue<uint>(c.rgba()));
    }
    ButtonAnyColor = new QPushButton(QStringLiteral("Any Color..."));
    ButtonAnyColor->setObjectName(QStringLiteral("ButtonAnyColor"));
    Label_rgb = new QLabel;
    Label_rgb->setObjectName(QStringLiteral("Label_rgb"));
    ButtonApply = new QPushButton(QStringLiteral("Apply "));
    ButtonApply->setObjectName(QStringLiteral("ButtonApply"));
    ButtonClose = new QPushButton(QStringLiteral("Close"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Grout Color")), 0, 0);
    grid->addWidget(colorpicker1, 0, 1);
    grid->addWidget(ButtonAnyColor, 0, 2);
    grid->addWidget(Label_rgb, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonApply);
    buttons->addWidget(ButtonClose);
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->setRowStretch(1, 1);
    // Wider than the named list alone, for the dialog's button beside it.
    setFixedSize(369, 168);

    // Fires for every change of selection, whether from the user or from setCurrentIndex.
    connect(colorpicker1, &QComboBox::currentIndexChanged, this, [this] { ShowGroutColorValues(); });
    // apply runs inside runCommand, which is given ctx_.messages for what apply throws.
    connect(ButtonApply, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { apply(); }); });
    connect(ButtonAnyColor, &QPushButton::clicked, this, &GroutColorWindow::chooseAnyColour);
    connect(ButtonClose, &QPushButton::clicked, this, &QWidget::hide);
    // Joined to the command lock, like the main window's project-changing commands.
    ctx_.commands.add(ButtonApply);

    if (CommandHost* host = ctx_.commandHost) {
        // With CommandGate::Rendered, MainWindow::guarded returns without calling groutColor while
        // renderedGate(ctx_) fails.
        host->addPageCommand(CommandHost::kPageEdit, QStringLiteral("btGroutColor"), QStringLiteral("Grout Color"),
                             [this] { groutColor(); }, CommandGate::Rendered);
    }
}

TAlphaColor GroutColorWindow::colour() const { return colorpicker1->currentData().value<uint>(); }

void GroutColorWindow::setColour(TAlphaColor colour)
{
    // The match is on the full ARGB value, so a colour with the same RGB but another alpha becomes
    // a new entry.
    int index = colorpicker1->findData(QVariant::fromValue<uint>(colour));
    if (index < 0) {
        // A grout colour of an opened project need not have a name.
        const QColor c = QColor::fromRgba(colour);
        // Named by its hex ARGB text; for example, an opaque colour with red 0x12, green 0x34 and
        // blue 0x56 is listed as "#ff123456".
        colorpicker1->addItem(swatch(c), c.name(QColor::HexArgb), QVariant::fromValue<uint>(colour));
        index = colorpicker1->count() - 1;
    }
    colorpicker1->setCurrentIndex(index);
    // Also called directly: when index is already current, currentIndexChanged does not fire and
    // the label would keep its old text.
    ShowGroutColorValues();
}

void GroutColorWindow::groutColor()
{
    setColour(ctx_.state.RenderOption.GroutColor);
    showCentredInFront(this);
}

void GroutColorWindow::chooseAnyColour()
{
    const QColor chosen = ctx_.colors.color(this, kCaption, QColor::fromRgba(colour()));
    // An invalid result from the colour chooser leaves the box as it was.
    if (chosen.isValid()) setColour(chosen.rgba());
}

void GroutColorWindow::ShowGroutColorValues() { Label_rgb->setText(colourText(colour())); }

void GroutColorWindow::apply()
{
    const TAlphaColor chosen = colour();
    // QUndoStack::push runs the command's redo at once and owns the command afterwards. The undo
    // text is "Grout Color " followed by the box's shown name, for example "Grout Color red".
    ctx_.document.undoStack().push(new GroutColorCommand(
        ctx_.state.RenderOption, chosen, [this] { redrawMosaic(); },
        QStringLiteral("Grout Color ") + colorpicker1->currentText()));
}

void GroutColorWindow::redrawMosaic()
{
    CoreState& st = ctx_.state;
    // Without a main picture there is nothing to draw on, and the method returns before taking the
    // lock.
    if (!ctx_.mainPicture) return;
    // The lock is held for the whole drawing and released when hold leaves scope, also when
    // RenderView throws.
    CommandLock::Hold hold(ctx_.commands);
    QProgressBar* bar = ctx_.mainProgressBar;
    WindowProgress progress(bar);
    RenderView(renderContextOf(ctx_), kDrawTilePhotos, *ctx_.mainPicture, st.mproject->cfg.PreviewScale, progress);
    // The bar may be null; when it exists, it is set back to empty after the drawing.
    if (bar) bar->setValue(0);
    // Signals that the bitmap was replaced; the main window uses this to enable or disable its
    // picture commands.
    ctx_.mainPicture->bitmapChanged();
}

void GroutColorWindow::prepareForPictures()
{
    // Only after a mosaic has been rendered; before that the box keeps whatever it shows.
    if (ctx_.state.mproject->Rendered) setColour(ctx_.state.RenderOption.GroutColor);
}
