// The about box: product, version, release, the picture credits, and the way to the web site and
// forum (for now the user guide installed with the program).
#pragma once

#include "app/app_context.h"

#include <QDialog>

class QPushButton;

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("About");

    // A fixed-size window kept in front of the main window `parent`.
    AboutWindow(AppContext& ctx, QWidget* parent);

    // Shows the box modeless in front of the main window.
    void showAbout();

    QPushButton* ButtonClose;
    QPushButton* ButtonHomepage;
    QPushButton* ButtonForum;

private:
    AppContext& ctx_;
};

// The credit lines of the embedded pictures, as shipped with the program.
QString pictureCredits();
