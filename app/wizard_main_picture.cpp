// The wizard's main picture: picked, dropped or embedded, shown on the main image page and fitted
// into the crop page, whose frame then follows the mosaic's aspect.
#include "app/new_project_wizard.h"

#include "app/wizard_crop_page.h"
#include "app/wizard_main_image_page.h"
#include "base/errors.h"
#include "core/picture_files.h"

#include <QFileInfo>

void NewProjectWizard::pickMainImage()
{
    const QString file = ctx_.files.openFile(this, QStringLiteral("Open"), QString(), kOpenFilter);
    if (!file.isEmpty()) LoadMainImageFromFile(file);
}

void NewProjectWizard::LoadMainImageFromFile(const QString& path)
{
    if (!QFileInfo(path).isFile()) return;
    // Decoded before anything changes: an unreadable file leaves the picture and frame as they were.
    QByteArray bytes = ReadPictureFile(path);
    ctx_.state.mi_org = DecodePicture(bytes, path);
    mainPictureBytes_ = std::move(bytes);
    mainPictureName_ = path;
    showMainPicture();
}

void NewProjectWizard::LoadMainImageFromStream(const QByteArray& bytes)
{
    if (bytes.isEmpty()) return;
    QImage picture;
    if (!picture.loadFromData(bytes)) throw CorvaneError(QStringLiteral("the embedded picture cannot be decoded"));
    ctx_.state.mi_org = picture;
    mainPictureBytes_ = bytes;
    mainPictureName_ = QStringLiteral("the embedded picture");
    showMainPicture();
}

void NewProjectWizard::holdMainPicture()
{
    if (ctx_.state.mi_org.isNull() && !mainPictureBytes_.isEmpty())
        ctx_.state.mi_org = DecodePicture(mainPictureBytes_, mainPictureName_);
}

void NewProjectWizard::releaseMainPicture()
{
    if (!mainPictureBytes_.isEmpty()) ctx_.state.mi_org = QImage();
}

void NewProjectWizard::showMainPicture()
{
    mainImagePage_->npa_mainimageOV->setBitmap(cropPage_->setPicture(ctx_.state.mi_org));
    cropPage_->AutoCropRect();
    cropPage_->ShowCropFrame();
}
