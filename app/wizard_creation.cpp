// The wizard's processing sequences: the cell preview, the search, the rendering of the photo
// mosaic on the main window, " Create Mosaic >>>", the colour range comparison and the quick save
// and load. Each reads the pages into a CreationInput and runs the core's sequence of the same
// name, the one corvane-cli runs, then shows the stage times.
#include "app/new_project_wizard.h"

#include "app/wizard_cell_preview_page.h"
#include "app/wizard_crop_page.h"
#include "app/wizard_priority_page.h"
#include "app/wizard_render_page.h"
#include "base/errors.h"
#include "core/color_range_chart.h"
#include "core/project_files.h"
#include "core/render_view.h"
#include "imaging/crop_frame.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace {

QString milliseconds(qint64 ms) { return QString::number(ms); }

} // namespace

void NewProjectWizard::RunCellPreview(int mode)
{
    CommandLock::Hold hold(ctx_.commands);
    QLabel* Label_timecost1 = cellPreviewPage_->Label_timecost1;
    holdMainPicture();
    Label_timecost1->clear();
    const CreationInput input = creationInput();
    CreationTimes times;
    ::RunCellPreview(ctx_.state, input, times);
    qCDebug(lcWizard) << "NPA_SizeUpdate_KRV";
    qCDebug(lcWizard) << "NPA_Cell_Reset";
    qCDebug(lcWizard) << "MakeFullSize";
    qCDebug(lcWizard) << "NPA_ReadColor2 done";
    showSizeTexts();
    cropPage_->showCut(ctx_.state.mi_crop);
    Label_timecost1->setText(QStringLiteral("Cell") + milliseconds(times.cellLayout) + QStringLiteral(" ReadC2-") +
                             milliseconds(times.cellColors));

    RenderStopwatch.start();
    WindowProgress progress(cellPreviewPage_->pbar2);
    const TprojectCFG& cfg = ctx_.state.mproject->cfg;
    const int drawMode = cellPreviewPage_->CellPreviewDrawMode;
    if (mode == 0)
        RenderView(renderContextOf(ctx_), drawMode, cellPreviewPage_->planTarget(), cfg.CellPlanScale, progress);
    else if (mode == 1)
        RenderView(renderContextOf(ctx_), drawMode, mainPicture(), cfg.PreviewScale, progress);
    qCDebug(lcWizard) << "NPA_Drawed";
    Label_timecost1->setText(Label_timecost1->text() + QStringLiteral("  Draw") + milliseconds(RenderStopwatch.elapsed()));
    RenderStopwatch.invalidate();
}

void NewProjectWizard::PrepareAndSearch()
{
    CommandLock::Hold hold(ctx_.commands);
    CreationTimes times;
    holdMainPicture();
    WindowProgress progress(renderPage_->pbar1);
    ::PrepareAndSearch(ctx_.state, creationInput(), progress, times).applyTo(ctx_.state);
    cropPage_->showCut(ctx_.state.mi_crop);
    QLabel* Label_timecost2 = renderPage_->Label_timecost2;
    Label_timecost2->setText(Label_timecost2->text() + QStringLiteral("ReadColor") + milliseconds(times.readColors) +
                             QStringLiteral("  Render") + milliseconds(times.search));
}

void NewProjectWizard::RenderProject(QProgressBar* pbar)
{
    CommandLock::Hold hold(ctx_.commands);
    CreationTimes times;
    holdMainPicture();
    WindowProgress progress(pbar);
    ::RenderProject(ctx_.state, creationInput(), mainPicture(), progress, times);
    ctx_.document.mosaicMade();
    showSizeTexts();
    cropPage_->showCut(ctx_.state.mi_crop);
    QLabel* Label_timecost2 = renderPage_->Label_timecost2;
    Label_timecost2->setText(Label_timecost2->text() + QStringLiteral("ReadColor") + milliseconds(times.readColors) +
                             QStringLiteral("  Render") + milliseconds(times.search));
}

void NewProjectWizard::createMosaic()
{
    makeMosaic();
    // Told after the lock is given back, so the commands are live again behind the message.
    ctx_.messages.information(kRenderedMessage);
    QApplication::beep();
}

void NewProjectWizard::makeMosaic()
{
    // The lock disables " Create Mosaic >>>" (and the other project commands) until the mosaic is
    // made, so the events processed while drawing cannot start a second creation.
    CommandLock::Hold hold(ctx_.commands);
    QLabel* Label_timecost1 = cellPreviewPage_->Label_timecost1;
    QLabel* Label_timecost2 = renderPage_->Label_timecost2;
    Label_timecost2->clear();
    holdMainPicture();
    const bool layOutAgain = ctx_.state.mproject->SizeChanged;
    const CreationInput input = creationInput();
    WindowProgress progress(renderPage_->pbar1);
    const CreationTimes times = CreateMosaic(ctx_.state, input, mainPicture(), progress);
    ctx_.document.mosaicMade();

    showSizeTexts();
    cropPage_->showCut(ctx_.state.mi_crop);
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
        if (shortfall.any())
            AnswerStockShortfall(st, ctx_.messages.confirm(shortfall.message() + kFillRestQuestion), mainPicture(), progress);
    }
    releaseMainPicture();
}

void NewProjectWizard::showColorRange()
{
    emit colorRangeReady(DrawColorRangeCharts(*ctx_.state.mproject, *ctx_.state.mtilelib));
}

void NewProjectWizard::quickSave()
{
    SaveProjectFile(joinPath(ctx_.state.paths.UserPath, kQuickSaveFileName), *ctx_.state.mproject,
                    ctx_.state.RenderOption);
}

void NewProjectWizard::quickLoad()
{
    CoreState& st = ctx_.state;
    // The cells name tiles of the library loaded now: a quick-save made with a larger one is refused.
    LoadProjectFile(joinPath(st.paths.UserPath, kQuickSaveFileName), *st.mproject, st.RenderOption,
                    st.mtilelib->Count);
    // Each map is fitted into its area, then shown at the size it was drawn.
    auto drawFitted = [this](PictureViewTarget& target, int drawMode) {
        NullProgress none;
        target.resize(kCropViewWidth, kCropViewHeight);
        RenderToImage(renderContextOf(ctx_), drawMode, target, none);
        target.resize(target.bitmap().width(), target.bitmap().height());
    };
    drawFitted(cellPreviewPage_->planTarget(), cellPreviewPage_->CellPreviewDrawMode);
    drawFitted(priorityPage_->mapTarget(), kDrawPriorityNumber);
    // The cells came from the quick-save file, which still holds them: nothing is unsaved, and
    // the mosaic has no project folder.
    ctx_.document.projectOpened(QString());
}
