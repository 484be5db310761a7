/*
 * Builds the Match Quality tool window and measures the rendered mosaic on request. The
 * constructor lays out a read-only report, a heat-map legend coloured by the same MatchErrorColour
 * the heat map uses, a progress bar and two buttons. When a command host exists, it also puts the
 * window's command on the main window's View page. Both public commands go through measure, which
 * reads ctx_.state into quality_ with progress on pbar_quality and writes the report lines.
 * showHeatMap then passes quality_.cellErrors on through heatMapRequested.
 */
#include "app/match_quality_window.h"

#include "app/command_host.h"
#include "app/window_placement.h"
#include "core/cell_drawing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

MatchQualityWindow::MatchQualityWindow(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Tool), ctx_(ctx)
{
    setObjectName(QStringLiteral("fMatchQuality"));
    setWindowTitle(kCaption);

    Memo_quality = new QPlainTextEdit;
    Memo_quality->setObjectName(QStringLiteral("Memo_quality"));
    Memo_quality->setReadOnly(true);
    Memo_quality->setLineWrapMode(QPlainTextEdit::NoWrap);
    pbar_quality = new QProgressBar;
    pbar_quality->setObjectName(QStringLiteral("pbar_quality"));
    pbar_quality->setAccessibleName(QStringLiteral("Reading cap photos"));
    ButtonHeatMap = new QPushButton(QStringLiteral("Show Heat Map"));
    ButtonHeatMap->setObjectName(QStringLiteral("ButtonHeatMap"));
    ButtonClose = new QPushButton(QStringLiteral("Close"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));

    // The heat map's scale, in the colours it draws.
    const auto swatch = [](double dE00) {
        // The mask keeps the colour's low 24 bits, written as six hex digits with zero padding for
        // the HTML background. The label is the number itself, so swatch(10) reads "10", except
        // that 20 and above reads "20 or more".
        return QStringLiteral("<span style=\"background-color:#%1\">&nbsp;&nbsp;&nbsp;</span> %2")
            .arg(MatchErrorColour(dE00) & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
            .arg(dE00 >= 20 ? QStringLiteral("20 or more") : QString::number(dE00));
    };
    auto* legend = new QLabel(QStringLiteral("Heat map: ") + swatch(0) + QStringLiteral("&nbsp; ") + swatch(10) +
                              QStringLiteral("&nbsp; ") + swatch(20));
    legend->setTextFormat(Qt::RichText);

    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Each cell against its cap as the cap looks, untinted (CIEDE2000)")));
    column->addWidget(Memo_quality, 1);
    column->addWidget(legend);
    column->addWidget(pbar_quality);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonHeatMap);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    column->addLayout(buttons);
    resize(460, 420);

    // The heat map runs through runCommand with the shared messages, the same path the wizard's
    // guarded page requests take.
    connect(ButtonHeatMap, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { showHeatMap(); }); });
    connect(ButtonClose, &QPushButton::clicked, this, &QWidget::hide);
    // With no command host set in the context, the window is still built but no page button
    // reaches it. The button is gated on CommandGate::Rendered.
    if (CommandHost* host = ctx_.commandHost)
        host->addPageCommand(CommandHost::kPageView, QStringLiteral("btMatchQuality"), kCaption,
                             [this] { matchQuality(); }, CommandGate::Rendered);
}

void MatchQualityWindow::measure()
{
    WindowProgress progress(pbar_quality);
    quality_ = MeasureMosaicQuality(ctx_.state, progress);
    // The bar is put back to 0 once measuring ends, so it does not stay full after the reading.
    pbar_quality->setValue(0);
    Memo_quality->setPlainText(QualityReportLines(quality_).join(QLatin1Char('\n')));
}

void MatchQualityWindow::matchQuality()
{
    // The window is shown before measuring, so the progress of reading the cap photos is visible
    // while it runs.
    showCentredInFront(this);
    measure();
}

void MatchQualityWindow::showHeatMap()
{
    // Measured anew each time, so the errors match the mosaic as it is now. The signal hands out a
    // reference into quality_, which holds until the next measure.
    measure();
    emit heatMapRequested(quality_.cellErrors);
}
