// The "Position Guide Card" window: a printable card per used tile with circles where it goes,
// written into the project's "GuideCard" folder.
#pragma once

#include "app/app_context.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class PosCardWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Position Guide Card");

    // A window in front of the main window `parent`; adds "Pos Card"
    // to the main window's top panel, shown only with --advanced (the layout hides it) and open
    // at any time.
    PosCardWindow(AppContext& ctx, QWidget* parent);

    // "Start Output": the cards, after the project-saved check, then the offer to open their folder.
    void OutputGuideCards();

    QRadioButton* rb4x6;
    QSpinBox* SpinBox_indicatorcount;
    QSpinBox* SpinBox_indicatorsize;
    QSpinBox* SpinBox_indiLinesize;
    QComboBox* colorpicker1;
    QPushButton* Button1;
    QLabel* Label_progress;

private:
    AppContext& ctx_;
};
