// The wizard's "Size and Pattern" page: a grid from a pattern or concentric circles, the cap
// size and its shape sample, the unit and resolution, the preview canvas, and the size memo.
#pragma once

#include "app/picture_view.h"

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
struct SizeSettings;

class SizePage : public QWidget {
    Q_OBJECT
public:
    explicit SizePage(QWidget* parent = nullptr);

    // The page's part of the size settings: layout, cap size, gaps, grid and circle counts,
    // unit, resolution and preview canvas. The rest of `settings` stays as it is.
    void readInto(SizeSettings& settings) const;
    // The pattern file of row `row` of the pattern list ("" outside the list).
    QString patternFile(int row) const;
    // Draws the sample of one cell, `width` x `height` in the size unit, of `shape` at the display
    // scale `scale`.
    void drawShapeSample(float width, float height, int shape, float scale);
    // The size memo's lines.
    void showSizeInfo(const QStringList& lines);

    QTabWidget* TabPattern;          // "Grid" (0) or "Circles" (1)
    QListWidget* lbPatterns;         // the pattern names, each item keeping its file (Qt::UserRole)
    PictureView* Img_patternov;
    QDoubleSpinBox* SpinBox_horzGap;
    QDoubleSpinBox* SpinBox_vertgap;
    QSpinBox* sbhcc;
    QSpinBox* sbvcc;
    QListWidget* ListBox1;           // the shapes of circle cells ("Caps")
    QSpinBox* sb_circleCount;
    QDoubleSpinBox* sb_rstart;
    QDoubleSpinBox* sb_rinc;
    QDoubleSpinBox* sb_cellSpace;
    QSpinBox* sb_commonDivisor;
    QDoubleSpinBox* sb_rotateStart;
    QDoubleSpinBox* sb_rotatestep;
    QDoubleSpinBox* sbcellwd;
    PictureView* Image_ShapeSample;
    QComboBox* C_MosaicUnit;
    QDoubleSpinBox* E_MosaicPPI;
    QRadioButton* rb_canvas4000;
    QRadioButton* rb_canvas6000;
    QRadioButton* rb_canvas8000;
    QPlainTextEdit* Memo_sizeinfo;
    QPushButton* bt_updatePreview;

signals:
    // A control of the layout, the counts, the gaps, the unit or the canvas changed.
    void sizeChanged();
    // "Cap Size" changed: the shape sample is due before the sizes.
    void capSizeChanged();
    // A pattern was chosen in the list (row), or the shape of circle cells.
    void patternChosen(int row);
    void circleShapeChosen();
    // "Update Preview >>".
    void previewRequested();
};
