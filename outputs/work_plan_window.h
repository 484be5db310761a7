// The "Work Plan Generator" window: the mosaic cut into pages of numbered cells, one page shown,
// every page written as a picture, or all of them with their pick lists as one PDF.
#pragma once

#include "app/app_context.h"
#include "app/picture_view.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;

class WorkPlanWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Work Plan Generator");

    // A window in front of the main window `parent`; adds "Work Plan"
    // (open once a mosaic exists) to the main window's "Manual Assemble" page.
    WorkPlanWindow(AppContext& ctx, QWidget* parent);

    // Reads the controls into WorkplanCfg and shows the mosaic size line. Throws CorvaneError for
    // settings the core refuses.
    void UpdateWorkplanCfg();
    // "One Page": the page of column Edit2 and row Edit1 (at most the last) drawn into the preview.
    // Throws CorvaneError when a page number is not a whole number.
    void showOnePage();
    // "Output All Page": every page written into a chosen folder; nothing when the choice is cancelled.
    void outputAllPages();
    // "Output PDF": every page with its legend into one PDF file chosen by the user, with symbols
    // or at 1 : 1 as the PDF boxes say, and the buy list as the last sheet when asked for a mosaic
    // made with "Use my stock".
    void outputPdf();
    // The zoom of the preview: value / 100, shown as "Scale: 0.94".
    void zoomPreview(int value);

    QLabel* Label_msize;
    QSpinBox* sbhpc;
    QSpinBox* sbvpc;
    QRadioButton* rb_pgsize1;
    QRadioButton* rb_pgsize2;
    QRadioButton* rb_pgsize3;
    QSpinBox* SpinBox_fontsize;
    QCheckBox* CheckBox_fillcolor;
    QLineEdit* Edit2;   // page column ("X")
    QLineEdit* Edit1;   // page row ("Y")
    QPushButton* Page1;
    QPushButton* Button3;
    QPushButton* ButtonPdf;
    QCheckBox* CheckBox_symbols;    // PDF: each cell's symbol instead of its colour
    QCheckBox* CheckBox_realsize;   // PDF: 1 : 1 over as many sheets as needed
    QCheckBox* CheckBox_shortage;   // PDF: the buy list last; open while the mosaic was made within the stock
    QProgressBar* ProgressBar1;
    PictureView* Image1;
    QScrollArea* ScrollBox1;
    QSlider* TrackBar1;
    QLabel* Label_mainscale;

private:
    int drawMode() const;
    void followStockLimits();
    void showPage(const QImage& page);

    AppContext& ctx_;
};
