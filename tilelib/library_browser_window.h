// The "Cap Library" window: every tile library of the program's and the user's library folders,
// the selected one's name, folder, tile count, tile size and preview, loaded into edittilelib.
// From here a new library is made or the selected one is opened in the library editor.
#pragma once

#include "app/app_context.h"
#include "app/picture_view.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

class LibraryBrowserWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Cap Library");
    inline static const QString kChooseFirstMessage = QStringLiteral("Please choose a image library first.");

    // A window kept in front of the others.
    LibraryBrowserWindow(AppContext& ctx, QWidget* parent);

    // "Manage Lib": fills the two lists with ListTileLibs and shows the window.
    void showBrowser();
    // Fills ListBox1 with the library names, each keeping its folder, with the selected library
    // selected again when it is still listed. Nothing is loaded.
    void ListTileLibs();
    // Selecting row `row`: the details and preview of its library, then the library loaded into
    // edittilelib. Nothing for a row outside the list. Throws CorvaneError naming an
    // "imagelib.dat" that cannot be loaded; edittilelib and SelectedLibPath then stay as they were.
    void selectLibrary(int row);
    // Shows the details and preview of `folder` again (after its library was saved).
    void showDetails(const QString& folder);
    // The library of `folder` was written: its details are shown again when it is the one selected.
    void libraryWritten(const QString& folder);
    // The stock totals of the library in edittilelib when it is `folder`'s, else nothing; a refused
    // "stock.csv" shows its error.
    void showStockTotals(const QString& folder);
    // The folder of the library last selected ("" before the first selection).
    QString SelectedLibPath;

    // "New Cap Lib": asks for the new-library window (newLibraryRequested) and hides.
    void newLibrary();
    // "Manage": asks for the library editor on edittilelib (manageRequested), or the message when
    // nothing is selected.
    void manageLibrary();
    // For pictures of the window: the libraries listed and the supplied one selected and loaded
    // into edittilelib (the first listed when it is missing). Nothing is shown. Throws what loading
    // the library throws.
    void prepareForPictures();

    QListWidget* ListBox1;   // the library names, each item keeping its folder (Qt::UserRole)
    QLabel* Lblibname;
    QLabel* Label_libPath;
    QLabel* Lblibimgcount;
    QLabel* Label_tilesize;
    QLabel* Label_stock;       // "335 caps, 2,140 pieces in stock" of the library in edittilelib
    PictureView* Imgtilelibpv;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button2;

signals:
    void newLibraryRequested();
    void manageRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& ctx_;
    int rowAtPress_ = -1;  // the selected row when the mouse went down on the list
};
