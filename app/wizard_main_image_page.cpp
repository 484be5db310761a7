// The wizard's "Main Image" page: the welcome text, the loaded picture and the button that picks
// another one; and loading the main picture, which the crop page then frames.
#include "app/new_project_wizard.h"

#include "app/wizard_controls.h"
#include "base/errors.h"
#include "core/picture_files.h"
#include "imaging/bitmap_ops.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

QWidget* NewProjectWizard::buildMainImagePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabMainImage"));
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(8, 8, 8, 8);

    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel_welcome"));
    panel->setStyleSheet(QStringLiteral("#Panel_welcome { border: 1px solid #9ab; border-radius: 12px; }"));
    auto* text = new QVBoxLayout(panel);
    auto* title = new QLabel(QStringLiteral("Welcome to Corvane"));
    QFont big = title->font();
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

    connect(bt_pickImage, &QPushButton::clicked, this, [this] { guarded([this] { pickMainImage(); }); });
    // The welcome text invites a click on the photo itself.
    connect(npa_mainimageOV, &PictureView::pressed, this, [this] { guarded([this] { pickMainImage(); }); });
    return page;
}

void NewProjectWizard::pickMainImage()
{
    const QString file = ctx_.files.openFile(this, QStringLiteral("Open"), QString(), kOpenFilter);
    if (!file.isEmpty()) LoadMainImageFromFile(file);
}

void NewProjectWizard::LoadMainImageFromFile(const QString& path)
{
    if (!QFileInfo(path).isFile()) return;
    // Decoded before anything changes: an unreadable file leaves the picture and frame as they were.
    ctx_.state.mi_org = LoadPicture(path);
    showMainPicture();
}

void NewProjectWizard::LoadMainImageFromStream(const QByteArray& bytes)
{
    if (bytes.isEmpty()) return;
    QImage picture;
    if (!picture.loadFromData(bytes)) throw CorvaneError(QStringLiteral("the embedded picture cannot be decoded"));
    ctx_.state.mi_org = picture;
    showMainPicture();
}

void NewProjectWizard::showMainPicture()
{
    CoreState& st = ctx_.state;
    const float s = ctx_.mainformScreenScale;
    if (!mi_Zoom.isNull()) mi_Zoom.fill(Qt::white);
    FitBitmap(st.mi_org, mi_Zoom, int(Img_maincrop->width() * s), int(Img_maincrop->height() * s));
    QImage shown = mi_Zoom;
    shown.setDevicePixelRatio(s);
    Img_maincrop->setPicture(shown);
    npa_mainimageOV->setBitmap(shown);
    lb_miSize->setText(QStringLiteral("File Size %1x%2 pixels").arg(st.mi_org.width()).arg(st.mi_org.height()));
    AutoCropRect();
    ShowCropFrame();
}
