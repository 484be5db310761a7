// The start screen shown in front of the main window at the first show: the title picture (a
// cap mosaic Corvane renders when it is built), the version, and the ways on.
#pragma once

#include "app/app_context.h"

#include <QWidget>

class QPushButton;
class QLabel;

class StartScreenWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Corvane");

    // A tool window always in front, centred on the main window `parent`.
    StartScreenWindow(AppContext& ctx, QWidget* parent);

    // Shows the screen centred on the main window, in front of everything.
    void showInFront();

    QLabel* ImageTitle;
    QPushButton* ButtonVisitWebsite;
    QPushButton* ButtonVisitForum;
    QPushButton* ButtonStartMosaic;
    QPushButton* ButtonFreeDLC;   // shown when CORVANE_CONTENT_URL is set, or with --advanced

signals:
    // "Free DLC": the content-pack window is asked for.
    void contentPacksRequested();

private:
    AppContext& ctx_;
};
