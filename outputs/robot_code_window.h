// The "Robot Control Code Generator" window: one page of the mosaic's grid cells as a program for
// a pick-and-place robot, shown for editing and saved as text.
#pragma once

#include "app/app_context.h"
#include "outputs/robot_code.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

class RobotCodeWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Robot Control Code Generator");

    // A window in front of the main window `parent`; adds "Control
    // Code Generator" (open once a mosaic exists) to the main window's "Robotic Assemble" page.
    RobotCodeWindow(AppContext& ctx, QWidget* parent);

    // The mosaic and page-count lines for the page size in the boxes.
    void UpdateRobotPageInfo();
    // "Single Page Robot Code": the code of page (SpinBox_Pidx, SpinBox_pidy) in Memo1.
    void singlePageCode();
    // "Save Code": Memo1, with the user's edits, as text with CR LF line ends; nothing when cancelled.
    void saveCode();

    RobotPageInfo info;   // the page size of the last update

    QLabel* Label_hcc;
    QLabel* Label_vcc;
    QLabel* Label_msize;
    QSpinBox* SpinBox_phcc;
    QSpinBox* SpinBox_pvcc;
    QLabel* Label1_pagecount;
    QSpinBox* SpinBox_Pidx;
    QSpinBox* SpinBox_pidy;
    QPushButton* Button3;
    QPlainTextEdit* Memo1;
    QLabel* Label_lines;
    QProgressBar* ProgressBar1;
    QPushButton* Button2;
    QPushButton* Button5;
    QListWidget* robotTypes;    // display only
    QListWidget* feederTypes;   // display only

private:
    AppContext& ctx_;
};
