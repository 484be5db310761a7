// The "Edit Cap Image Library" window: the tiles of edittilelib with their pictures and names,
// adding photos as tiles (from the file dialog or dropped onto the list), saving the library with
// a fresh preview, the library's colour range, and a tile opened in the crop window by a click.
#pragma once

#include "app/app_context.h"
#include "app/picture_view.h"

#include "tilelib/tile_stock.h"
#include "tilelib/tray_adding.h"

#include <QTableWidget>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class TrayPhotoWindow;

// The tile list: one row per tile, a 32 x 32 picture and " 5:    name", and beside it the "Stock"
// column, edited in place; picture files dropped on it are handed to `filesDropped`.
class TileDropList : public QTableWidget {
public:
    enum Column { kTileColumn, kStockColumn };
    explicit TileDropList(QWidget* parent = nullptr);
    std::function<void(const QStringList& files)> filesDropped;

    // The rows as a list: their number and the tile column's entry of a row.
    int count() const { return rowCount(); }
    using QTableWidget::item;
    QTableWidgetItem* item(int row) const { return QTableWidget::item(row, kTileColumn); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class LibraryEditorWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Edit Cap Image Library");

    // A window of its own in front of the main window `parent`.
    LibraryEditorWindow(AppContext& ctx, QWidget* parent);

    // Shows the window in front of the main window.
    void showEditor();
    // Refills listview1 from edittilelib: the tile's ready photo fitted into 32 x 32 on white and
    // " 5:    name". A missing photo shows white, and its row still opens the crop window.
    void FillTileLibList();
    // The row of tile `index` shows its ready photo again (after the crop window replaced it).
    void refreshTile(int index);

    // "Add Tile Sample": the file dialog (several files), then addPhotos. The list is refilled in
    // every case.
    void addTileSamples();
    // Adds the photos whose names are not in the library yet, showing each file on the progress
    // bar; "Cancel" stops between files. Says how many photos found no room in a full library.
    // Throws CorvaneError naming a photo that cannot be read; the tiles added before it stay and
    // are listed.
    void addPhotos(const QStringList& files);
    // True while photos are being added.
    bool adding() const { return adding_; }
    // "Add from Tray Photo...": the file dialog for one photo of a tray of caps, then the tray
    // window with the caps found on it.
    void addFromTrayPhoto();
    // The tray window added tiles: the list shows them, and each tile's caps on the tray are
    // counted into the stock (CountTrayCaps), written with the library by "Save Changes".
    void trayCapsAdded(const TrayAddReport& report);
    // The stock of edittilelib's caps as edited here (read from "stock.csv" by FillTileLibList).
    const TileStock& stock() const { return stock_; }
    // A "Stock" cell typed into: a whole number of 0 or more counts the cap, an empty cell makes
    // it not counted. Anything else is refused with a warning and the cell shows the count again.
    void stockEdited(int row, const QString& text);
    // "Import CSV": a stock file's counts taken over (checked whole first); "Export CSV": the stock
    // as shown written to a file.
    void importStock();
    void exportStock();
    // "Save Changes": "imagelib.dat" and "preview.jpg" written, "stock.csv" when the stock was
    // changed, then the window hidden and the library announced (librarySaved).
    void saveChanges();
    // "Discard Changes": hidden; edittilelib keeps what was added until it is loaded again.
    void discardChanges();
    // "Show Color Range": the library's colours as three value-band wheels in Image1.
    void showColorRange();
    // For pictures of the window: edittilelib listed with its colour range. Nothing is shown.
    void prepareForPictures();
    // A click on row `row`: asks for the tile in the "Image Editor" crop window (tileOpenRequested).
    void openTile(int row);

    TileDropList* listview1;
    QPushButton* Button2;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button_colorrange;
    PictureView* Image1;
    QProgressBar* ProgressBar_add;
    QLabel* Label_adding;
    QPushButton* Button_cancelAdd;
    QPushButton* Button_importStock;
    QPushButton* Button_exportStock;
    QLabel* Label_stockTotals;
    QPushButton* Button_trayPhoto;
    TrayPhotoWindow* trayWindow;

signals:
    // The library of `folder` was written ("imagelib.dat", "preview.jpg").
    void librarySaved(const QString& folder);
    // Tile `row` of edittilelib is to be opened in the crop window.
    void tileOpenRequested(int row);

private:
    // The rows of edittilelib's tiles, the stock column left to showStock.
    void fillRows();
    void showStock();

    AppContext& ctx_;
    TileStock stock_;
    bool stockChanged_ = false;
    bool stockReadable_ = true;  // false while "stock.csv" holds what the reader refused
    bool fillingStock_ = false;  // the column is being filled, not typed into
    bool adding_ = false;
    bool cancelRequested_ = false;
};
