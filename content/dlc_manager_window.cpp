#include "content/dlc_manager_window.h"

#include "app/app_context.h"
#include "app/window_placement.h"
#include "content/dlc_download.h"
#include "content/dlc_manager.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// One transfer of the window: it marks the window busy (the list and the download button stay
// still), reports to the bar and the progress text, and answers the core's cancel question with
// "Exit". When it ends, a close asked for meanwhile happens.
class DownloaderWindow::Transfer final : public WindowProgress {
public:
    explicit Transfer(DownloaderWindow& w) : WindowProgress(w.ProgressBar1, w.lb_progress), w_(w)
    {
        w_.busy_ = true;
        w_.cancelRequested_ = false;
        w_.ListBox1->setEnabled(false);
        w_.ButtonDownload->setEnabled(false);
    }
    ~Transfer() override
    {
        w_.busy_ = false;
        w_.ListBox1->setEnabled(true);
        w_.ButtonDownload->setEnabled(!w_.ctx_.commands.busy());
        if (w_.closeWhenDone_) {
            w_.closeWhenDone_ = false;
            // After the command that ran the transfer has returned.
            QTimer::singleShot(0, &w_, &QWidget::close);
        }
    }
    bool cancelled() const override { return w_.cancelRequested_; }

private:
    DownloaderWindow& w_;
};

namespace {

QLabel* namedLabel(const QString& name, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

DownloaderWindow::DownloaderWindow(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(ctx)
{
    setObjectName(QStringLiteral("Fdownloader"));
    setWindowTitle(kCaption);

    auto* caption = new QLabel(kListCaption);
    ListBox1 = new QListWidget;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    lb_dlc_localname = namedLabel(QStringLiteral("lb_dlc_localname"), {});
    lb_dlc_localname->setWordWrap(true);
    lb_dlc_size = namedLabel(QStringLiteral("lb_dlc_size"), {});
    lb_remotesize = namedLabel(QStringLiteral("lb_remotesize"), {});
    lb_access = namedLabel(QStringLiteral("lb_access"), QStringLiteral("Available"));
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    lb_progress = namedLabel(QStringLiteral("lb_progress"), QStringLiteral("-/-"));
    ButtonDownload = new QPushButton(kDownloadCaption);
    ButtonDownload->setObjectName(QStringLiteral("ButtonDownload"));
    ButtonExit = new QPushButton(QStringLiteral("Exit"));
    ButtonExit->setObjectName(QStringLiteral("ButtonExit"));

    auto* details = new QFormLayout;
    details->addRow(QStringLiteral("Local File:"), lb_dlc_localname);
    details->addRow(QStringLiteral("Local size:"), lb_dlc_size);
    details->addRow(QStringLiteral("Remote size:"), lb_remotesize);
    details->addRow(QStringLiteral("Remote access:"), lb_access);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonDownload, 1);
    buttons->addWidget(ButtonExit);
    auto* column = new QVBoxLayout(this);
    column->addWidget(caption);
    column->addWidget(ListBox1, 1);
    column->addLayout(details);
    column->addWidget(ProgressBar1);
    column->addWidget(lb_progress);
    column->addLayout(buttons);
    setFixedSize(639, 409);

    // Another long operation of the program (a mosaic being made) keeps the download button still.
    ctx_.commands.add(ButtonDownload);
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        runCommand(ctx_.messages, [&] { selectEntry(row); });
    });
    connect(ButtonDownload, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { downloadSelected(); }); });
    connect(ButtonExit, &QPushButton::clicked, this, &DownloaderWindow::exitWindow);
}

DownloaderWindow::~DownloaderWindow() = default;

void DownloaderWindow::showAndLoad()
{
    centreOnParent(this);
    showInFront(this);
    LoadDlcList();
}

void DownloaderWindow::LoadDlcList()
{
    if (busy_) return;
    const QString server = ContentServerFromEnvironment();
    DlcListLoad load;
    {
        Transfer transfer(*this);
        load = ::LoadDlcList(server, ctx_.state.paths, transfer, [this](const QString& m) { ctx_.messages.information(m); });
    }
    // With no list at all the window keeps the lines it showed before.
    if (!load.shown) return;
    dlc_ = load.list;
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(load.lines);
}

void DownloaderWindow::selectEntry(int row)
{
    if (row < 0 || row >= dlc_.count || busy_) return;
    const TdlcItem& item = dlc_.item[static_cast<size_t>(row)];
    lb_dlc_localname->setText(item.usable() ? item.LocalFile : item.refusal);
    const qint64 size = LocalFileSize(item.LocalFile);
    lb_dlc_size->setText(size >= 0 ? QString::number(size) : QStringLiteral("Unavailable"));
    // The window handles events while the probe waits; the list stays still meanwhile so no second
    // probe starts under it.
    {
        Transfer probe(*this);
        WindowProgress alive(nullptr);
        lb_access->setText(UrlReachable(item.url, alive) ? QStringLiteral("Available") : QStringLiteral("Unavailable "));
    }
    lb_progress->setText(item.url);
    lb_remotesize->setText(QString::number(item.size));
}

void DownloaderWindow::downloadSelected()
{
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= dlc_.count || busy_) return;
    const TdlcItem item = dlc_.item[static_cast<size_t>(row)];
    const CommandLock::Hold hold(ctx_.commands);
    Transfer transfer(*this);
    // The new libraries and patterns are in the wizard's lists before the user is told so.
    const auto refill = [this] { emit contentInstalled(); };
    const DlcInstallResult done =
        DownloadAndInstallPack(item, ctx_.state.paths, transfer, [this](const QString& m) { ctx_.messages.information(m); }, refill);
    if (QListWidgetItem* line = ListBox1->item(row)) line->setText(done.line);
}

void DownloaderWindow::exitWindow()
{
    if (busy_) {
        cancelRequested_ = true;
        closeWhenDone_ = true;
        return;
    }
    close();
}

void DownloaderWindow::closeEvent(QCloseEvent* event)
{
    if (busy_) {
        cancelRequested_ = true;
        closeWhenDone_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
