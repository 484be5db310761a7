// The "Color Range Viewer": the colour range charts of the tile library (top) and of the project
// (bottom) side by side, each as a hue wheel and three value-band wheels. A window that stays on
// top and has no logic of its own: it shows the charts the wizard draws.
#pragma once

#include "app/app_context.h"
#include "app/picture_view.h"
#include "core/color_range_chart.h"

#include <QImage>
#include <QWidget>
#include <optional>

class QLabel;

class ColorRangeViewer : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Color Range Viewer");
    inline static const QString kLibraryCaption = QStringLiteral("Tile Lib's Color Range");
    inline static const QString kProjectCaption = QStringLiteral("Project's Color Range");

    // A window in front of everything, owned by the main window `parent`.
    ColorRangeViewer(AppContext& ctx, QWidget* parent);

    // Shows the charts (the project's pictures keep what they showed when there are none) and
    // the window in front.
    void showCharts(const ColorRangeCharts& charts);

    // Pictures by their design names: the project's value bands (Image1) and hue wheel (Image3),
    // the library's value bands (Image2) and hue wheel (Image4).
    PictureView* Image1;
    PictureView* Image2;
    PictureView* Image3;
    PictureView* Image4;
    QLabel* Label_library;
    QLabel* Label_project;
};
