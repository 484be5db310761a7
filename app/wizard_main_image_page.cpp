/*
 * Builds the wizard's main image page as one row: a bordered panel of welcome text on the left
 * and, on the right, a fixed-size fitted picture view above a pick button. The page holds no
 * picture logic. The button click and a press on the picture both end in the one pickRequested
 * signal, for the wizard to answer.
 */
#include "app/wizard_main_image_page.h"

#include "app/wizard_controls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MainImagePage::MainImagePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabMainImage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);

    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel_welcome"));
    // The id selector matches only the widget with the object name set just above, so the rounded
    // border goes on this frame and not on the labels inside it.
    panel->setStyleSheet(QStringLiteral("#Panel_welcome { border: 1px solid #9ab; border-radius: 12px; }"));
    auto* text = new QVBoxLayout(panel);
    auto* title = new QLabel(QStringLiteral("Welcome to Corvane"));
    QFont big = title->font();
    // The title becomes 1.6 times the label's default point size, e.g. 9 pt becomes 14.4 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    text->addWidget(title);
    for (const QString& paragraph :
         {QStringLiteral("This softwaer helps you create Bottle Cap Mosaics that you can print out or simply display on "
                         "computer, and assemble a real mosaic for deco project."),
          QStringLiteral("At the top are the 6 easy steps you will go through to do this. You can click between them at "
                         "any time. When you're happy with a step click next. So let's get started! Pick an image by "
                         "clicking the photo on the right or click next if you want to use that one.")}) {
        auto* label = new QLabel(paragraph);
        label->setWordWrap(true);
        text->addWidget(label);
    }
    text->addStretch(1);
    // Stretch factor 1 gives the text panel all spare width, while the right column keeps the
    // picture view's fixed 360 by 360 size.
    row->addWidget(panel, 1);

    auto* right = new QVBoxLayout;
    npa_mainimageOV = new PictureView(PictureView::Display::Fitted);
    npa_mainimageOV->setObjectName(QStringLiteral("npa_mainimageOV"));
    npa_mainimageOV->setFixedSize(360, 360);
    npa_mainimageOV->setCursor(Qt::PointingHandCursor);
    bt_pickImage = namedButton("bt_pickImage", QStringLiteral("Click to pick one image"));
    right->addWidget(npa_mainimageOV);
    right->addWidget(bt_pickImage);
    right->addStretch(1);
    row->addLayout(right);

    connect(bt_pickImage, &QPushButton::clicked, this, &MainImagePage::pickRequested);
    // The welcome text invites a click on the photo itself.
    connect(npa_mainimageOV, &PictureView::pressed, this, &MainImagePage::pickRequested);
}
