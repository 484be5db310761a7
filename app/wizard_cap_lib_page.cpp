/*
 * Builds the library page. The list spans three grid rows on the left, and the tile count, a fixed
 * 360 x 360 fitted preview and the colour range button are stacked on the right. The page fills no
 * list itself and reacts to no choice. Its owner reads a row's folder through libraryFolder and
 * passes that folder to showLibrary. The button only re-emits colorRangeRequested.
 */
#include "app/wizard_cap_lib_page.h"

#include "app/library_lists.h"
#include "app/wizard_controls.h"
#include "core/picture_files.h"
#include "tilelib/tile_library.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

CapLibPage::CapLibPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabCapLib"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);

    lb_imgliblist = new QListWidget;
    lb_imgliblist->setObjectName(QStringLiteral("lb_imgliblist"));
    Lb_tileLibCount = namedLabel("Lb_tileLibCount", QStringLiteral("Tile Count: "));
    Img_imglibpreview = new PictureView(PictureView::Display::Fitted);
    Img_imglibpreview->setObjectName(QStringLiteral("Img_imglibpreview"));
    Img_imglibpreview->setFixedSize(360, 360);
    bt_checkColorRange = namedButton("bt_checkColorRange", QStringLiteral("Check Color Range"));

    grid->addWidget(lb_imgliblist, 0, 0, 3, 1);
    grid->addWidget(Lb_tileLibCount, 0, 1);
    grid->addWidget(Img_imglibpreview, 1, 1);
    grid->addWidget(bt_checkColorRange, 2, 1);
    // Only column 0 stretches, so the list takes all spare width and the right column stays at the
    // preview's fixed size.
    grid->setColumnStretch(0, 1);

    connect(bt_checkColorRange, &QPushButton::clicked, this, &CapLibPage::colorRangeRequested);
}

QString CapLibPage::libraryFolder(int row) const
{
    return PathAt(lb_imgliblist, row);
}

void CapLibPage::showLibrary(const QString& folder)
{
    Lb_tileLibCount->setText(QStringLiteral("Tile Count: ") + QString::number(ReadTileLibCount(TileLibFileName(folder))));
    Img_imglibpreview->setBitmap(LoadPicture(TileLibPreviewName(folder)));
}
