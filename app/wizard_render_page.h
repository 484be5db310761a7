// The wizard's "Render Option" page: search order, dithering, repeat limits, colour matching, the
// colour pull and blend of the tile photos, the background, how cells without a tile show, how caps
// are matched and where dithering goes, and " Create Mosaic >>>" with its time label and progress bar.
#pragma once

#include "core/render_settings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class ValueTrackBar;

class RenderPage : public QWidget {
    Q_OBJECT
public:
    // The controls start at RenderPageSettings' defaults.
    explicit RenderPage(QWidget* parent = nullptr);

    // The page as the core takes it.
    RenderPageSettings read() const;

    QRadioButton* rb_scanline;
    QRadioButton* rb_randomStart;
    QCheckBox* cb_dither;
    ValueTrackBar* TrackBar_dither;
    QLabel* Label_ditherLevel;
    QCheckBox* cb_useAllTiles;
    QCheckBox* cb_limitMaxCount;
    QSpinBox* SpinBox_RepeatMax;
    QCheckBox* cb_limitRepeatRadius;
    QSpinBox* SpinBox_repeatRadius;
    QCheckBox* cb_useStock;
    QRadioButton* rb_lightRgbMatch;
    QRadioButton* rb_rgbMatch;
    ValueTrackBar* tb_labWeight;
    ValueTrackBar* tb_rgbWeight;
    ValueTrackBar* tb_randomLevel;
    QLabel* lb_randomlevel;
    QCheckBox* cb_enableColorEnhance;
    ValueTrackBar* tb_coloradj;
    QLabel* Lb_colorenhance;
    QCheckBox* cb_enableAlphaBlend;
    ValueTrackBar* tb_alphablend;
    QLabel* lb_alphablend;
    QRadioButton* rb_mainImageBackground;
    QRadioButton* rb_groutBackground;
    QComboBox* colorpicker1;
    QRadioButton* rb_transparentCell;
    QRadioButton* rb_fillCellColor;
    QRadioButton* rb_matchSignature;
    QRadioButton* rb_matchLook;
    QRadioButton* rb_ditherRightDown;
    QRadioButton* rb_ditherOpen;
    QPushButton* ButtonStartMosaic;
    QLabel* Label_timecost2;
    QProgressBar* pbar1;

signals:
    // A grout colour was chosen in colorpicker1.
    void groutColorChosen(TAlphaColor colour);
    // " Create Mosaic >>>".
    void createRequested();
};
