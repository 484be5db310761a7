// The "DLC Manager" window: the content server's packs, which of them are present, and the download
// and installation of the one selected. Opened by the start screen's "Free DLC". Transfers run in
// an event loop of their own, so the window paints and its bar moves while they run; a second
// transfer cannot start meanwhile, and "Exit" cancels the running one before the window closes.
#pragma once

#include "content/dlc_list.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
struct AppContext;

class DownloaderWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("DLC Manager");
    inline static const QString kListCaption =
        QStringLiteral("DLC list    (Caution, All DLC is FREE, We do not provide In-App Purchase!)");
    inline static const QString kDownloadCaption = QStringLiteral("Download Selected Package and Install It.");

    // A window of the main window `parent`, 639 x 409 and not resizable.
    DownloaderWindow(AppContext& ctx, QWidget* parent);
    ~DownloaderWindow() override;

    // "Free DLC": shows the window centred on the main window, then loads the list.
    void showAndLoad();
    // Loads the pack list from the server of $CORVANE_CONTENT_URL (or the one kept from before) and
    // shows one line per pack. Nothing happens while a transfer runs. Throws CorvaneError when the
    // variable holds no usable address.
    void LoadDlcList();
    // Shows the local file, local size, remote access and size of list entry `row`.
    void selectEntry(int row);
    // "Download Selected Package and Install It.": downloads the selected pack unless present,
    // installs it and announces it (contentInstalled: the wizard's lists are refilled). Nothing happens without a selection.
    void downloadSelected();
    // "Exit": closes the window; a running transfer is cancelled first.
    void exitWindow();

    bool busy() const { return busy_; }
    const Tdlc& list() const { return dlc_; }

    QListWidget* ListBox1;
    QLabel* lb_dlc_localname;
    QLabel* lb_dlc_size;
    QLabel* lb_remotesize;
    QLabel* lb_access;
    QProgressBar* ProgressBar1;
    QLabel* lb_progress;
    QPushButton* ButtonDownload;
    QPushButton* ButtonExit;

signals:
    // New libraries or patterns were installed, before the user is told so.
    void contentInstalled();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class Transfer;

    AppContext& ctx_;
    Tdlc dlc_;
    bool busy_ = false;
    bool cancelRequested_ = false;
    bool closeWhenDone_ = false;
};
