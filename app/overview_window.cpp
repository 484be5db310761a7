/*
 * The "Monitor" window: it builds its buttons, progress label and bar, and a fitted PictureView,
 * and it shows ctx_.state.overviewBmp. Two paths fill that bitmap. CopyMainViewToOverview scales
 * the main window's picture into it, and RepaintOverview draws the finished mosaic afresh under
 * the command lock, with progress. The flag behind_ marks the overview as older than the main
 * window. Replaced mosaics copy at once while the window is visible, and undo-stack changes
 * restart a 250 ms single-shot timer first. A hidden window keeps behind_ set until showMonitor
 * catches up.
 */
#include "app/overview_window.h"

#include "app/command_host.h"
#include "base/errors.h"
#include "core/picture_files.h"
#include "core/render_view.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// A size fitted into a box of side `box`, aspect kept, as the overview's bitmap takes it twice.
QSize twiceFitted(QSizeF size, double box)
{
    if (size.isEmpty()) return {};
    // An empty size gives an empty QSize and so a null bitmap. Otherwise, for example, 800 x 600
    // fitted into 1024 becomes 1024 x 768, which is doubled to 2048 x 1536.
    size.scale(box, box, Qt::KeepAspectRatio);
    return QSize(int(2 * size.width()), int(2 * size.height()));
}

} // namespace

OverviewWindow::OverviewWindow(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), ctx_(ctx)
{
    setObjectName(QStringLiteral("foverview"));
    setWindowTitle(kCaption);
    resize(640, 480);

    ButtonRepaint = new QPushButton(QStringLiteral("RePaint"));
    ButtonRepaint->setObjectName(QStringLiteral("ButtonRepaint"));
    ButtonSavePicture = new QPushButton(QStringLiteral("Save Picture"));
    ButtonSavePicture->setObjectName(QStringLiteral("ButtonSavePicture"));
    ButtonClose = new QPushButton(QStringLiteral("Close"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    LB_Progress = new QLabel(QStringLiteral("Progress"));
    LB_Progress->setObjectName(QStringLiteral("LB_Progress"));
    Overview_pbar1 = new QProgressBar;
    Overview_pbar1->setObjectName(QStringLiteral("Overview_pbar1"));
    Overview_pbar1->setValue(0);
    Img_overview = new PictureView(PictureView::Display::Fitted);
    Img_overview->setObjectName(QStringLiteral("Img_overview"));

    auto* top = new QHBoxLayout;
    top->addWidget(ButtonRepaint);
    top->addWidget(ButtonSavePicture);
    top->addWidget(ButtonClose);
    top->addWidget(LB_Progress);
    top->addWidget(Overview_pbar1, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 0);
    column->addLayout(top);
    column->addWidget(Img_overview, 1);
    column->addWidget(new QStatusBar);

    // RePaint joins the controls of ctx_.commands, the same lock that RepaintOverview holds while
    // it draws.
    ctx_.commands.add(ButtonRepaint);
    connect(ButtonRepaint, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { RepaintOverview(); }); });
    connect(ButtonSavePicture, &QPushButton::clicked, this,
            [this] { runCommand(ctx_.messages, [this] { savePicture(); }); });
    connect(ButtonClose, &QPushButton::clicked, this, &QWidget::hide);

    // Each index change restarts the timer, so a burst of edits ends in a single followMosaic, 250
    // ms after the last one.
    followEdits_.setSingleShot(true);
    followEdits_.setInterval(250);
    connect(&followEdits_, &QTimer::timeout, this, [this] { followMosaic(); });
    // Creations and openings arrive through mosaicReplaced and are followed at once, without the
    // delay.
    connect(&ctx_.document, &ProjectDocument::mosaicReplaced, this, [this] { followMosaic(); });
    connect(&ctx_.document.undoStack(), &QUndoStack::indexChanged, this, [this] {
        // The flag is set at once, so that a showMonitor call arriving before the timer fires
        // still copies.
        behind_ = true;
        followEdits_.start();
    });

    if (CommandHost* host = ctx_.commandHost) {
        host->addPageCommand(CommandHost::kPageView, QStringLiteral("btMonitor"), kCaption, [this] { showMonitor(); });
        host->addMenuCommand(CommandHost::kMenuView, QStringLiteral("ViewMonitor"), kCaption, [this] { showMonitor(); });
    }
}

void OverviewWindow::followMosaic()
{
    // A pending timed follow is dropped, because this call does its work now.
    followEdits_.stop();
    behind_ = true;
    // While the window is hidden, behind_ stays true and showMonitor does the copy later.
    // runCommand passes any error to ctx_.messages.
    if (isVisible() && ctx_.mainPicture) runCommand(ctx_.messages, [this] { CopyMainViewToOverview(); });
}

void OverviewWindow::showMonitor()
{
    followEdits_.stop();
    if (behind_) CopyMainViewToOverview();
    showWithProject();
}

void OverviewWindow::showWithProject()
{
    show();
    raise();
}

void OverviewWindow::showOverviewBitmap()
{
    // A shared copy: the picture control and overviewBmp hold the same pixels until one of them is
    // drawn into again, which saves a second 2048 or 4096 pixel bitmap at rest.
    Img_overview->setBitmap(ctx_.state.overviewBmp);
}

void OverviewWindow::CopyMainViewToOverview()
{
    if (!ctx_.mainPicture) return;
    const QSize size = twiceFitted(QSizeF(ctx_.mainPicture->size()), 1024);
    QImage& bmp = ctx_.state.overviewBmp;
    // If the allocation fails, the bitmap stays null; nothing is then drawn, and the control shows
    // nothing.
    bmp = QImage(size, QImage::Format_ARGB32);
    bmp.fill(Qt::white);
    if (!bmp.isNull()) {
        QPainter painter(&bmp);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), ctx_.mainPicture->bitmap());
    }
    LB_Progress->setText(QStringLiteral("Draw Done"));
    behind_ = false;
    showOverviewBitmap();
}

void OverviewWindow::RepaintOverview()
{
    CoreState& st = ctx_.state;
    const TprojectCFG& cfg = st.mproject->cfg;
    // Nothing happens before a tile search has finished, or when the mosaic has no width. Dividing
    // by FullWidthF below needs it to be positive.
    if (!cfg.searchDone || cfg.FullWidthF <= 0) return;
    // The lock is held for the whole drawing and is released on return or on a throw.
    CommandLock::Hold hold(ctx_.commands);

    // For example, 3000 x 2000 is fitted to 2048 x 1365.3 and then doubled to 4096 x 2730.
    const QSize size = twiceFitted(QSizeF(cfg.WidthPx, cfg.HeightPx), 2048);
    QImage& bmp = st.overviewBmp;
    bmp = QImage(size, QImage::Format_ARGB32);
    if (bmp.isNull()) throw CorvaneError(QStringLiteral("Monitor: no memory for a %1 x %2 picture")
                                             .arg(size.width()).arg(size.height()));
    bmp.fill(Qt::white);
    LB_Progress->setText(QStringLiteral("Draw Start..."));

    const RenderContext rc = renderContextOf(ctx_);
    {
        // The painter lives in this block, so it has finished with the bitmap before the bitmap is
        // shown.
        QPainter painter(&bmp);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        drawFinalBackground(rc, painter, QRectF(QPointF(0, 0), QSizeF(size)));
        WindowProgress progress(Overview_pbar1);
        // The scale is bitmap pixels per unit of FullWidthF; for example, 4096 / 200 = 20.48.
        Draw_FinalMosaic(rc, painter, size.width() / cfg.FullWidthF, progress);
    }
    LB_Progress->setText(QStringLiteral("Draw Done"));
    Overview_pbar1->setValue(0);
    behind_ = false;
    showOverviewBitmap();
}

void OverviewWindow::savePicture()
{
    const QString root = ctx_.state.mproject->cfg.RootPath.str();
    // The dialog starts in the project's RootPath when that is an existing folder, and in the
    // user's project folder otherwise.
    const QString folder = !root.isEmpty() && QFileInfo(root).isDir() ? root : ctx_.state.paths.UserProjectPath;
    const QString file = ctx_.files.saveFile(this, QStringLiteral("Save Picture"), joinPath(folder, QString()),
                                             QStringLiteral("jpg (*.jpg);;bmp (*.bmp);;png (*.png)"),
                                             QStringLiteral("jpg"));
    if (file.isEmpty()) return;
    // The check runs after the dialog, so the error names the chosen file.
    if (Img_overview->bitmap().isNull()) throwFileError(file, QStringLiteral("the Monitor shows no picture yet"));
    SavePicture(Img_overview->bitmap(), file);
}
