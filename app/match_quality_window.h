// The "Match Quality" window: how closely the mosaic follows its picture (the colour difference
// per cell, the most used cap, the different caps, the confetti and the worst cells), and the heat
// map of the differences on the main window.
#pragma once

#include "app/app_context.h"
#include "core/mosaic_quality.h"

#include <QWidget>
#include <vector>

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
    // "Show Heat Map": the figures measured anew, then heatMapRequested.
    void showHeatMap();

    QPlainTextEdit* Memo_quality;
    QProgressBar* pbar_quality;
    QPushButton* ButtonHeatMap;  // "Show Heat Map"
    QPushButton* ButtonClose;    // "Close"

signals:
    // The main picture is to show each cell's difference: `cellErrors` in forEachCell order, -1
    // for a cell without a cap; valid while the receiver draws.
    void heatMapRequested(const std::vector<double>& cellErrors);

private:
    void measure();

    AppContext& ctx_;
    MosaicQuality quality_;
};
