// The wizard's "Priority" page, which the layout hides: fill priorities painted into cells with
// four level buttons, the priority map as numbers or shading, and the quick save and load of the
// whole project to "TempMosaic.Prj" in the user's folder.
#pragma once

#include "app/app_context.h"
#include "app/picture_view.h"

#include <QWidget>

class QButtonGroup;
class QPushButton;
class QRadioButton;
class QScrollArea;

class PriorityPage : public QWidget {
    Q_OBJECT
public:
    // A press on the map puts the chosen level into the cell of ctx's project there.
    PriorityPage(const AppContext& ctx, QWidget* parent = nullptr);

    // The level the pressed button stands for (0 when none is pressed).
    int selectedPriorityLevel() const;
    // Where the priority map is drawn.
    PictureViewTarget& mapTarget() { return mapTarget_; }

    int PriorityDrawMode = 40;

    QButtonGroup* priorityLevels;
    QRadioButton* rb_showNumber;
    QRadioButton* rb_showColor;
    QPushButton* bt_priorityReset;
    QScrollArea* ScrollBox_priority;
    PictureView* Image_Priority;
    QPushButton* bt_quickSave;
    QPushButton* bt_quickLoad;

signals:
    // "Quick Save" and "Quick Load".
    void quickSaveRequested();
    void quickLoadRequested();

private:
    void redrawPriorityMap();
    void onPriorityPressed(QPointF p);

    const AppContext& ctx_;
    PictureViewTarget mapTarget_;
};
