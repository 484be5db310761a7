// The "Edit Cap Image Library" window: the tiles of edittilelib with their pictures and names,
// adding photos as tiles (from the file dialog or dropped onto the list), saving the library with
// a fresh preview, the library's colour range, and a tile opened in the crop window by a click.
#pragma once

#include "app/app_context.h"
#include "app/picture_view.h"

#include <QListWidget>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class TrayPhotoWindow;

// The tile list: one row per tile, a 32 x 32 picture and " 5:    name"; picture files dropped on
// it are handed to `filesDropped`.
class TileDropList : public QListWidget {
public:
    explicit TileDropList(QWidget* parent = nullptr);
    std::function<void(const QStringList& files)> filesDropped;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class LibraryEditorWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Edit Cap Image Library");

    // A window of its own in front of the main window `parent`; sets ctx.windows.ftilelibeditor.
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
    // "Save Changes": "imagelib.dat" and "preview.jpg" written, then the window hidden.
    void saveChanges();
    // "Discard Changes": hidden; edittilelib keeps what was added until it is loaded again.
    void discardChanges();
    // "Show Color Range": the library's colours as three value-band wheels in Image1.
    void showColorRange();
    // A click on row `row`: the tile in the "Image Editor" crop window, when its source photo exists.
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
    QPushButton* Button_trayPhoto;
    TrayPhotoWindow* trayWindow;

private:
    AppContext& ctx_;
    bool adding_ = false;
    bool cancelRequested_ = false;
};
