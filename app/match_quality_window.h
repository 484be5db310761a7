// The "Match Quality" window: how closely the mosaic follows its picture (the colour difference
// per cell, the most used cap, the different caps, the confetti and the worst cells), and the heat
// map of the differences on the main window.
#pragma once

#include "app/app_context.h"
#include "core/mosaic_quality.h"

#include <QWidget>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class MatchQualityWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Match Quality");

    // A tool window in front of the main window `parent`; adds "Match Quality" to the main
    // window's "View" page (open once a mosaic is rendered).
    MatchQualityWindow(AppContext& ctx, QWidget* parent);

    // "Match Quality": the figures measured anew (reading the caps' photos), the window shown.
    void matchQuality();
    // "Show Heat Map": the figures measured anew, the main window showing each cell's difference.
    void showHeatMap();

    QPlainTextEdit* Memo_quality;
    QProgressBar* pbar_quality;
    QPushButton* ButtonHeatMap;  // "Show Heat Map"
    QPushButton* ButtonClose;    // "Close"

private:
    void measure();

    AppContext& ctx_;
    MosaicQuality quality_;
};
