/*
 * Builds the window that writes position guide cards for the tile library, one form of spin boxes,
 * a colour list and a start button. "Start Output" runs OutputGuideCards, which stops unless the
 * library has tiles and the project is saved. It then copies the form into a GuideCardSettings and
 * passes it to the free ::OutputGuideCards with the project, library, mosaic image and shared
 * random state, reporting progress in Label_progress. The constructor also registers a top-panel
 * command that only brings the window to the front.
 */
#include "outputs/pos_card_window.h"

#include "app/command_host.h"
#include "app/picture_view.h"
#include "app/window_placement.h"
#include "app/window_progress.h"
#include "base/errors.h"
#include "outputs/guide_cards.h"

#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The range is set before the value: QSpinBox starts at 0..99, so a value above 99 set first would
// be clamped and stay wrong after the range widens.
QSpinBox* spinBox(const char* name, int min, int max, int value)
{
    auto* box = new QSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(min, max);
    box->setValue(value);
    return box;
}

}  // namespace

PosCardWindow::PosCardWindow(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(ctx)
{
    setObjectName(QStringLiteral("fPosCard"));
    setWindowTitle(kCaption);

    rb4x6 = new QRadioButton(QStringLiteral("4x6 Inch"));
    rb4x6->setObjectName(QStringLiteral("rb4x6"));
    rb4x6->setChecked(true);
    SpinBox_indicatorcount = spinBox("SpinBox_indicatorcount", 1, 5, 2);
    SpinBox_indicatorsize = spinBox("SpinBox_indicatorsize", 20, 100, 50);
    SpinBox_indiLinesize = spinBox("SpinBox_indiLinesize", 1, 10, 5);
    // The colour box lists the named colours with a swatch each; lime is the default.
    colorpicker1 = new QComboBox;
    colorpicker1->setObjectName(QStringLiteral("colorpicker1"));
    // Each item stores its colour's QRgb (0xAARRGGBB) as item data, so OutputGuideCards reads the
    // number back with toUInt and never parses the name.
    for (const QString& name : QColor::colorNames()) {
        QPixmap swatch(16, 16);
        swatch.fill(QColor::fromString(name));
        colorpicker1->addItem(QIcon(swatch), name, QColor::fromString(name).rgba());
    }
    colorpicker1->setCurrentIndex(colorpicker1->findText(QStringLiteral("lime")));
    Button1 = new QPushButton(QStringLiteral("Start Output"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Label_progress = new QLabel(QStringLiteral("Progress"));
    Label_progress->setObjectName(QStringLiteral("Label_progress"));

    auto* size = new QGroupBox(QStringLiteral("Card Size"));
    (new QVBoxLayout(size))->addWidget(rb4x6);
    auto* options = new QGroupBox(QStringLiteral("Option"));
    auto* grid = new QGridLayout(options);
    grid->addWidget(new QLabel(QStringLiteral("Position Indicator count")), 0, 0);
    grid->addWidget(SpinBox_indicatorcount, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Indicator Radius")), 1, 0);
    grid->addWidget(SpinBox_indicatorsize, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Indicator Line Size")), 2, 0);
    grid->addWidget(SpinBox_indiLinesize, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Position Indicator Color")), 3, 0);
    grid->addWidget(colorpicker1, 3, 1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(size);
    column->addWidget(options);
    column->addWidget(Button1);
    column->addWidget(Label_progress);

    connect(Button1, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { OutputGuideCards(); }); });

    // Without a command host the window is still built but has no button to open it.
    if (CommandHost* host = ctx_.commandHost) {
        QToolButton* button = host->addPageCommand(CommandHost::kTopPanel, QStringLiteral("btPosCard"),
                                                   QStringLiteral("Pos Card"), [this] {
                                                       showInFront(this);
                                                   });
        button->setVisible(ctx_.advanced);   // the layout hides it; --advanced shows it
    }
}

void PosCardWindow::OutputGuideCards()
{
    CoreState& st = ctx_.state;
    // An empty library gives no cards and no message.
    if (st.mtilelib->Count <= 0) return;
    // The message is shown and the method returns whichever of Ok or Cancel is pressed; nothing is
    // written for an unsaved project.
    if (!GuideCardProjectSaved(*st.mproject)) {
        ctx_.messages.show(MessageKind::Information, kGuideCardUnsavedMessage, QMessageBox::Ok | QMessageBox::Cancel);
        return;
    }
    GuideCardSettings settings;
    settings.indicatorCount = SpinBox_indicatorcount->value();
    settings.indicatorRadius = SpinBox_indicatorsize->value();
    settings.lineWidth = SpinBox_indiLinesize->value();
    settings.color = colorpicker1->currentData().toUInt();
    // The overview holds the mosaic once a project was opened; a mosaic just made shows in the
    // main window only.
    QImage mosaic = st.overviewBmp;
    // When both sources are empty, a null image is passed on.
    if (mosaic.isNull() && ctx_.mainPicture) mosaic = ctx_.mainPicture->bitmap();

    GuideCardOutput cards;
    {
        CommandLock::Hold hold(ctx_.commands);
        WindowProgress progress(nullptr, Label_progress);
        cards = ::OutputGuideCards(*st.mproject, *st.mtilelib, mosaic, settings, st.random, progress);
    }
    // The card folder is opened only on Yes; No just closes the question.
    if (ctx_.messages.show(MessageKind::Information, kGuideCardFinishedQuestion, QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::Yes)
        ctx_.openInShell(cards.folder);
}
