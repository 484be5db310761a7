// The wizard's "Cap Lib" page: the libraries of the program's and the user's folders, the tile
// count and preview of the chosen one, and the colour range comparison.
#pragma once

#include "app/picture_view.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

class CapLibPage : public QWidget {
    Q_OBJECT
public:
    explicit CapLibPage(QWidget* parent = nullptr);

    // The folder of library row `row` ("" outside the list).
    QString libraryFolder(int row) const;
    // Shows the tile count and the preview of the library in `folder`. Throws CorvaneError naming
    // an "imagelib.dat" or preview that cannot be read.
    void showLibrary(const QString& folder);

    QListWidget* lb_imgliblist;   // the library names, each item keeping its folder (Qt::UserRole)
    QLabel* Lb_tileLibCount;
    PictureView* Img_imglibpreview;
    QPushButton* bt_checkColorRange;

signals:
    // "Check Color Range".
    void colorRangeRequested();
};
