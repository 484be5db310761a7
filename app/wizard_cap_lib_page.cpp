// The wizard's "Cap Lib" page: the libraries of the program's and the user's folders, the tile
// count and preview of the chosen one, and the colour range comparison.
#include "app/new_project_wizard.h"

#include "app/wizard_controls.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

QWidget* NewProjectWizard::buildCapLibPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabCapLib"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(8, 8, 8, 8);

    lb_imgliblist = new QListWidget;
    lb_imgliblist->setObjectName(QStringLiteral("lb_imgliblist"));
    // The folders beside the names, index for index; never shown.
    lb_imgliblist_fullname = new QListWidget(page);
    lb_imgliblist_fullname->setObjectName(QStringLiteral("lb_imgliblist_fullname"));
    lb_imgliblist_fullname->hide();

    Lb_tileLibCount = namedLabel("Lb_tileLibCount", QStringLiteral("Tile Count: "));
    Img_imglibpreview = new PictureView(PictureView::Display::Fitted);
    Img_imglibpreview->setObjectName(QStringLiteral("Img_imglibpreview"));
    Img_imglibpreview->setFixedSize(360, 360);
    bt_checkColorRange = namedButton("bt_checkColorRange", QStringLiteral("Check Color Range"));

    grid->addWidget(lb_imgliblist, 0, 0, 3, 1);
    grid->addWidget(Lb_tileLibCount, 0, 1);
    grid->addWidget(Img_imglibpreview, 1, 1);
    grid->addWidget(bt_checkColorRange, 2, 1);
    grid->setColumnStretch(0, 1);

    connect(bt_checkColorRange, &QPushButton::clicked, this, [this] { guarded([this] { showColorRange(); }); });
    return page;
}
