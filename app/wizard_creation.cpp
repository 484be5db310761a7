// The wizard's processing sequences: the cell preview, the search, the rendering of the photo
// mosaic on the main window, " Create Mosaic >>>", and the colour range comparison. Each reads
// the controls into a CreationInput and runs the core's sequence of the same name, the one
// corvane-cli runs, then shows the stage times.
#include "app/new_project_wizard.h"

#include "base/errors.h"
#include "core/render_view.h"
#include "core/color_range_chart.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace {

QString milliseconds(qint64 ms) { return QString::number(ms); }

} // namespace

void NewProjectWizard::RunCellPreview(int mode)
{
    CommandLock::Hold hold(ctx_.commands);
    Label_timecost1->clear();
    const CreationInput input = creationInput();
    CreationTimes times;
    ::RunCellPreview(ctx_.state, input, times);
    qCDebug(lcWizard) << "NPA_SizeUpdate_KRV";
    qCDebug(lcWizard) << "NPA_Cell_Reset";
    qCDebug(lcWizard) << "MakeFullSize";
    qCDebug(lcWizard) << "NPA_ReadColor2 done";
    showSizeTexts();
    Image_maincropPV->setBitmap(ctx_.state.mi_crop);
    Label_timecost1->setText(QStringLiteral("Cell") + milliseconds(times.cellLayout) + QStringLiteral(" ReadC2-") +
                             milliseconds(times.cellColors));

    RenderStopwatch.start();
    WindowProgress progress(pbar2);
    const TprojectCFG& cfg = ctx_.state.mproject->cfg;
    if (mode == 0)
        RenderView(renderContextOf(ctx_), CellPreviewDrawMode, cellPreviewTarget_, cfg.CellPlanScale, progress);
    else if (mode == 1)
        RenderView(renderContextOf(ctx_), CellPreviewDrawMode, mainPicture(), cfg.PreviewScale, progress);
    qCDebug(lcWizard) << "NPA_Drawed";
    Label_timecost1->setText(Label_timecost1->text() + QStringLiteral("  Draw") + milliseconds(RenderStopwatch.elapsed()));
    RenderStopwatch.invalidate();
}

void NewProjectWizard::PrepareAndSearch()
{
    CommandLock::Hold hold(ctx_.commands);
    CreationTimes times;
    WindowProgress progress(pbar1);
    ::PrepareAndSearch(ctx_.state, creationInput(), progress, times).applyTo(ctx_.state);
    Image_maincropPV->setBitmap(ctx_.state.mi_crop);
    Label_timecost2->setText(Label_timecost2->text() + QStringLiteral("ReadColor") + milliseconds(times.readColors) +
                             QStringLiteral("  Render") + milliseconds(times.search));
}

void NewProjectWizard::RenderProject(QProgressBar* pbar)
{
    CommandLock::Hold hold(ctx_.commands);
    CreationTimes times;
    WindowProgress progress(pbar);
    ::RenderProject(ctx_.state, creationInput(), mainPicture(), progress, times);
    ctx_.document.mosaicMade();
    showSizeTexts();
    Image_maincropPV->setBitmap(ctx_.state.mi_crop);
    Label_timecost2->setText(Label_timecost2->text() + QStringLiteral("ReadColor") + milliseconds(times.readColors) +
                             QStringLiteral("  Render") + milliseconds(times.search));
}

void NewProjectWizard::createMosaic()
{
    // The lock disables " Create Mosaic >>>" (and the other project commands) until the end, so
    // the events processed while drawing cannot start a second creation.
    CommandLock::Hold hold(ctx_.commands);
    Label_timecost2->clear();
    const bool layOutAgain = ctx_.state.mproject->SizeChanged;
    const CreationInput input = creationInput();
    WindowProgress progress(pbar1);
    const CreationTimes times = CreateMosaic(ctx_.state, input, mainPicture(), progress);
    ctx_.document.mosaicMade();

    showSizeTexts();
    Image_maincropPV->setBitmap(ctx_.state.mi_crop);
    if (layOutAgain)
        Label_timecost1->setText(QStringLiteral("Cell") + milliseconds(times.cellLayout) + QStringLiteral(" ReadC2-") +
                                 milliseconds(times.cellColors) + QStringLiteral("  Draw0"));
    Label_timecost2->setText(QStringLiteral("ReadColor") + milliseconds(times.readColors) + QStringLiteral("  Render") +
                             milliseconds(times.search) + QStringLiteral("  Draw") + milliseconds(times.draw));
    qCInfo(lcWizard).noquote() << "creation:" << Label_timecost1->text() << "|" << Label_timecost2->text();
    CoreState& st = ctx_.state;
    if (st.stockLimits.active) {
        const StockShortfall shortfall =
            MeasureStockShortfall(*st.mproject, *st.mtilelib, st.stockLimits.stock, st.RenderOption);
        if (shortfall.any() && ctx_.messages.confirm(shortfall.message() + kFillRestQuestion))
            FillStockRest(st, mainPicture(), progress);
    }
    ctx_.messages.information(kRenderedMessage);
    QApplication::beep();
}

void NewProjectWizard::showColorRange()
{
    TColorRangeHist hist;
    auto chart = [&hist](int kind) {
        QImage bmp;
        DrawColorRangeChart(bmp, hist, kind);
        return bmp;
    };
    ColorRangeCharts charts;
    // The project's colours only while its cells match its size.
    if (!ctx_.state.mproject->SizeChanged) {
        BuildCellColorRange(hist, *ctx_.state.mproject);
        charts.projectBands = chart(kChartValueBands);
        charts.projectWheel = chart(kChartHueWheel);
    }
    BuildLibColorRange(hist, *ctx_.state.mtilelib);
    charts.libraryBands = chart(kChartValueBands);
    charts.libraryWheel = chart(kChartHueWheel);
    emit colorRangeReady(charts);
}
