// The "Tile count" window: every library tile with its picture and how many cells hold it, tiles
// switched off and the mosaic made again without them, the list as picture sheets, and as a
// workbook with a CSV beside it.
#pragma once

#include "app/app_context.h"
#include "outputs/tile_counts.h"

#include <QWidget>
#include <vector>

class QListWidget;
class QPushButton;
class QRadioButton;
class ShortageWindow;

class TileCountWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Tile count");

    // A window in front of the main window `parent`; adds "Tile
    // Stastics" (open once a mosaic exists) to the main window's "Edit" page.
    TileCountWindow(AppContext& ctx, QWidget* parent);

    // The list rebuilt from the cells: one row per library tile in the chosen order, its picture,
    // its enable flag as the check box and its text. Throws CorvaneError naming a tile photo that
    // cannot be read; the rows before it stay.
    void RefreshTileCounts();
    // "Render Mosaic": the check boxes become the tiles' enable flags, the mosaic is asked to be
    // searched and drawn again (renderRequested), and the list refreshed.
    void renderMosaic();
    // "Save ": the picture sheets, named after the chosen file; nothing when cancelled.
    void saveSheets();
    // "Export Excel (Win Version)": the workbook and a CSV beside it, then the workbook opened with
    // the desktop's application for it; nothing when cancelled.
    void exportWorkbook();
    // "Shortage": the buy list of a mosaic made within the stock, in the "Shortage" window. Open
    // only while the mosaic was made with "Use my stock".
    void showShortage();

    // Entry k belongs to list row k.
    std::vector<TCountID> TileCounts;

    QRadioButton* RadioButton1;               // "Order By Tile ID"
    QRadioButton* radiobutton_orderbycount;   // "Order By Tile Count"
    QListWidget* ListView1;
    QPushButton* Button5;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button_shortage;
    ShortageWindow* shortageWindow;

signals:
    // The mosaic is to be searched and drawn again with the current enable flags.
    void renderRequested();

private:
    QString startFolder() const;

    AppContext& ctx_;
};
