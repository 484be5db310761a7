// The "Project Info" window: the key figures of the current project, available at any time.
#pragma once

#include "app/app_context.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class ProjectInfoWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Project Info");

    // A tool window in front of the main window `parent`; adds
    // "Project Info" to the main window's "Project Info" page.
    ProjectInfoWindow(AppContext& ctx, QWidget* parent);

    // "Project Info": the figures written, the window shown.
    void projectInfo();
    // Memo1 := the lines of the project's size, cells, tile and gap sizes.
    void FillProjectInfo();

    QPlainTextEdit* Memo1;
    QPushButton* ButtonClose;  // "Close"

private:
    AppContext& ctx_;
};
