/*
 * Lets the user cut the mosaic into a grid of pages, preview one page, write every page as a
 * picture into a folder, or write one PDF. Each button runs its command through runCommand. Every
 * command first copies the controls into the shared WorkplanCfg through UpdateWorkplanCfg, then
 * holds the command lock and drives ProgressBar1 while the core draws or writes. The shortage box
 * follows the project's stock limits, both when the window is built and whenever the mosaic is
 * replaced.
 */
#include "outputs/work_plan_window.h"

#include "app/command_host.h"
#include "app/named_control.h"
#include "app/window_placement.h"
#include "app/window_progress.h"
#include "base/errors.h"
#include "outputs/shortage_report.h"
#include "outputs/work_plan.h"
#include "outputs/work_plan_pdf.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A typed page number: a whole number, or the conversion error the general handler shows.
int pageNumber(const QLineEdit* edit)
{
    // The text is trimmed before conversion, so " 2 " reads as 2. An empty or non-numeric entry
    // fails, and the message quotes the text as typed.
    bool ok = false;
    const int n = edit->text().trimmed().toInt(&ok);
    if (!ok) throw CorvaneError(QStringLiteral("'%1' is not a valid integer value").arg(edit->text()));
    return n;
}

}  // namespace

// Every control gets an object name through named(), so it can be found by that name later.
WorkPlanWindow::WorkPlanWindow(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(ctx)
{
    setObjectName(QStringLiteral("fworkplan2"));
    setWindowTitle(kCaption);

    Label_msize = named(new QLabel(QStringLiteral("Mosaic Size:")), "Label_msize");
    sbhpc = named(new QSpinBox, "sbhpc");
    sbvpc = named(new QSpinBox, "sbvpc");
    // A page count of 0 has no pages: the boxes start at 1.
    for (QSpinBox* box : {sbhpc, sbvpc}) {
        // The upper bound comes from kMaxWorkPlanPages; each box starts at a 3-page grid.
        box->setRange(1, kMaxWorkPlanPages);
        box->setValue(3);
    }
    rb_pgsize1 = named(new QRadioButton(QStringLiteral("1000x1000")), "rb_pgsize1");
    rb_pgsize2 = named(new QRadioButton(QStringLiteral("2000x2000")), "rb_pgsize2");
    rb_pgsize3 = named(new QRadioButton(QStringLiteral("4000x4000")), "rb_pgsize3");
    // Exactly one size radio button starts checked, so UpdateWorkplanCfg always finds a page size.
    rb_pgsize1->setChecked(true);
    SpinBox_fontsize = named(new QSpinBox, "SpinBox_fontsize");
    SpinBox_fontsize->setRange(1, 1000);
    SpinBox_fontsize->setValue(18);
    CheckBox_fillcolor = named(new QCheckBox(QStringLiteral("Fill cell with tile Color ")), "CheckBox_fillcolor");
    CheckBox_fillcolor->setChecked(true);
    // Both page fields start at "0", so "One Page" shows the first page until the user types
    // another.
    Edit2 = named(new QLineEdit(QStringLiteral("0")), "Edit2");
    Edit1 = named(new QLineEdit(QStringLiteral("0")), "Edit1");
    Page1 = named(new QPushButton(QStringLiteral("One Page")), "Page1");
    Button3 = named(new QPushButton(QStringLiteral("Output All Page")), "Button3");
    ButtonPdf = named(new QPushButton(QStringLiteral("Output PDF")), "ButtonPdf");
    CheckBox_symbols = named(new QCheckBox(QStringLiteral("Symbols for black and white")), "CheckBox_symbols");
    CheckBox_realsize = named(new QCheckBox(QStringLiteral("Real size 1 : 1")), "CheckBox_realsize");
    CheckBox_shortage = named(new QCheckBox(QStringLiteral("Shortage sheet (buy list)")), "CheckBox_shortage");
    CheckBox_shortage->setToolTip(QStringLiteral("For a mosaic made with \"Use my stock\": a last sheet with the caps to buy"));
    ProgressBar1 = named(new QProgressBar, "ProgressBar1");
    TrackBar1 = named(new QSlider(Qt::Horizontal), "TrackBar1");
    TrackBar1->setRange(10, 100);
    Label_mainscale = named(new QLabel(QStringLiteral("Scale: 1")), "Label_mainscale");
    Image1 = named(new PictureView(PictureView::Display::Zoomed), "Image1");
    // With widgetResizable false, the scroll area keeps Image1 at the size showPage gives it, and
    // scroll bars appear for large pages.
    ScrollBox1 = named(new QScrollArea, "ScrollBox1");
    ScrollBox1->setWidget(Image1);
    ScrollBox1->setWidgetResizable(false);

    auto* info = new QGroupBox(QStringLiteral("Project Info"));
    (new QVBoxLayout(info))->addWidget(Label_msize);
    auto* divisions = new QGroupBox(QStringLiteral("Page Divisions"));
    auto* grid = new QGridLayout(divisions);
    grid->addWidget(new QLabel(QStringLiteral("Horizontal Page Count")), 0, 0);
    grid->addWidget(sbhpc, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Vertical Page Count")), 1, 0);
    grid->addWidget(sbvpc, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Page Size in Pixel")), 2, 0);
    grid->addWidget(rb_pgsize1, 3, 0);
    grid->addWidget(rb_pgsize2, 3, 1);
    grid->addWidget(rb_pgsize3, 3, 2);
    auto* guide = new QGroupBox(QStringLiteral("Guide text and color"));
    auto* guideRow = new QHBoxLayout(guide);
    guideRow->addWidget(new QLabel(QStringLiteral("TileID Text Size")));
    guideRow->addWidget(SpinBox_fontsize);
    guideRow->addWidget(CheckBox_fillcolor);
    auto* pdfGroup = new QGroupBox(QStringLiteral("PDF"));
    auto* pdfColumn = new QVBoxLayout(pdfGroup);
    pdfColumn->addWidget(CheckBox_symbols);
    pdfColumn->addWidget(CheckBox_realsize);
    pdfColumn->addWidget(CheckBox_shortage);

    auto* commands = new QHBoxLayout;
    commands->addWidget(new QLabel(QStringLiteral("X")));
    commands->addWidget(Edit2);
    commands->addWidget(new QLabel(QStringLiteral("Y")));
    commands->addWidget(Edit1);
    commands->addWidget(Page1);
    commands->addWidget(Button3);
    commands->addWidget(ButtonPdf);
    commands->addWidget(ProgressBar1, 1);
    commands->addWidget(Label_mainscale);
    commands->addWidget(TrackBar1);

    auto* top = new QHBoxLayout;
    top->addWidget(info);
    top->addWidget(divisions);
    top->addWidget(guide);
    top->addWidget(pdfGroup);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(commands);
    column->addWidget(ScrollBox1, 1);
    resize(1000, 700);

    // Wraps a member command so that runCommand with the context's messages calls it; the errors
    // that pageNumber and UpdateWorkplanCfg throw reach runCommand.
    auto run = [this](void (WorkPlanWindow::*command)()) {
        return [this, command] { runCommand(ctx_.messages, [this, command] { (this->*command)(); }); };
    };
    connect(Page1, &QPushButton::clicked, this, run(&WorkPlanWindow::showOnePage));
    connect(Button3, &QPushButton::clicked, this, run(&WorkPlanWindow::outputAllPages));
    connect(ButtonPdf, &QPushButton::clicked, this, run(&WorkPlanWindow::outputPdf));
    connect(TrackBar1, &QSlider::valueChanged, this, &WorkPlanWindow::zoomPreview);
    // Set after the connect so zoomPreview runs once now: the preview starts at 0.94 and the label
    // reads "Scale: 0.94".
    TrackBar1->setValue(94);
    // Called once here for the current state, then again on every mosaicReplaced signal.
    followStockLimits();
    connect(&ctx_.document, &ProjectDocument::mosaicReplaced, this, &WorkPlanWindow::followStockLimits);

    // The "Work Plan" command is registered only when the context has a command host; with
    // CommandGate::Rendered passed as its gate.
    if (CommandHost* host = ctx_.commandHost)
        host->addPageCommand(CommandHost::kPageManualAssemble, QStringLiteral("btWorkPlan"), QStringLiteral("Work Plan"),
                             [this] {
                                 showInFront(this);
                             },
                             CommandGate::Rendered);
}

void WorkPlanWindow::UpdateWorkplanCfg()
{
    WorkPlanSettings settings;
    settings.horzPageCount = sbhpc->value();
    settings.vertPageCount = sbvpc->value();
    settings.fontSize = static_cast<float>(SpinBox_fontsize->value());
    settings.fillColor = CheckBox_fillcolor->isChecked();
    // Tested in the order 1000, 2000, 4000: the last checked one wins.
    for (const auto& [button, side] : {std::pair{rb_pgsize1, 1000}, std::pair{rb_pgsize2, 2000}, std::pair{rb_pgsize3, 4000}})
        if (button->isChecked()) settings.pagePixels = side;
    // The leading :: calls the free function of the same name; without it the name would resolve
    // to this member. The free function writes ctx_.state.WorkplanCfg and returns the text for the
    // mosaic size label.
    Label_msize->setText(::UpdateWorkplanCfg(*ctx_.state.mproject, settings, ctx_.state.WorkplanCfg));
}

int WorkPlanWindow::drawMode() const { return WorkPlanDrawMode(CheckBox_fillcolor->isChecked()); }

void WorkPlanWindow::followStockLimits() { CheckBox_shortage->setEnabled(ctx_.state.stockLimits.active); }

void WorkPlanWindow::showPage(const QImage& page)
{
    // The size is set before the bitmap so the view and its scroll area take the page's
    // dimensions.
    Image1->setPictureSize(page.size());
    Image1->setBitmap(page);
    Image1->update();
}

void WorkPlanWindow::showOnePage()
{
    // Run first so the blank page below and the page indices use the settings now in the controls.
    UpdateWorkplanCfg();
    const TWorkplanCfg& cfg = ctx_.state.WorkplanCfg;
    // A white page of the configured size clears the old preview while the new page is drawn. If a
    // page number then fails to parse, this blank page stays shown.
    QImage blank(cfg.PageWidthPx, cfg.PageHeightPx, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    showPage(blank);
    // The numbers are parsed and clamped before the lock is taken, so a bad entry throws without
    // locking. Rows are clamped against VertPageCount and columns against HorzPageCount; an entry
    // past the end gives the last page.
    const int row = ClampWorkPlanPageIndex(pageNumber(Edit1), cfg.VertPageCount);
    const int column = ClampWorkPlanPageIndex(pageNumber(Edit2), cfg.HorzPageCount);
    CommandLock::Hold hold(ctx_.commands);
    WindowProgress progress(ProgressBar1);
    showPage(DrawWorkPlanPage(renderContextOf(ctx_), cfg, column, row, drawMode(), progress));
}

void WorkPlanWindow::outputAllPages()
{
    UpdateWorkplanCfg();
    const QString folder = ctx_.files.folder(this, QStringLiteral("picker"), ctx_.state.mproject->cfg.RootPath.str());
    if (folder.isEmpty()) return;
    CommandLock::Hold hold(ctx_.commands);
    WindowProgress progress(ProgressBar1);
    QImage last;
    // The guard shows the last page drawn, even when OutputAllWorkPlanPages throws partway. It is
    // destroyed before progress and hold, so the preview updates while the lock is still held.
    const auto show = qScopeGuard([&] { if (!last.isNull()) showPage(last); });
    OutputAllWorkPlanPages(renderContextOf(ctx_), ctx_.state.WorkplanCfg, drawMode(), folder, progress, &last);
}

void WorkPlanWindow::outputPdf()
{
    UpdateWorkplanCfg();
    const QString root = ctx_.state.mproject->cfg.RootPath.str();
    // Falls back to the user's project folder when the project's root path is not an existing
    // folder.
    const QString start = QFileInfo(root).isDir() ? root : ctx_.state.paths.UserProjectPath;
    const QString file = ctx_.files.saveFile(this, QStringLiteral("Output PDF"), QDir(start).filePath(QStringLiteral("WorkPlan.pdf")),
                                             QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
    if (file.isEmpty()) return;
    CommandLock::Hold hold(ctx_.commands);
    WindowProgress progress(ProgressBar1);
    WorkPlanPdfOptions options;
    // The box keeps its checked state while it is disabled, so the enabled test keeps a report
    // from being built when stock limits are off. The report is built under the same lock and
    // progress bar as the PDF.
    if (CheckBox_shortage->isEnabled() && CheckBox_shortage->isChecked()) options.shortage = MakeShortageReport(ctx_.state, progress);
    options.drawMode = drawMode();
    options.symbols = CheckBox_symbols->isChecked();
    options.realSize = CheckBox_realsize->isChecked();
    WriteWorkPlanPdf(renderContextOf(ctx_), ctx_.state.WorkplanCfg, options, file, progress);
}

void WorkPlanWindow::zoomPreview(int value)
{
    const double factor = value / 100.0;
    Image1->setZoom(factor);
    // QLocale() uses the default locale, so the decimal separator follows it; for example, 94
    // gives 0.94 as "0.94" or "0,94".
    Label_mainscale->setText(QStringLiteral("Scale: ") + QLocale().toString(factor, 'f', 2));
}
