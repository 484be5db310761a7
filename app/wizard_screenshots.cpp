// Pictures of the wizard's pages for the README and for reviewing their layout.
#include "app/new_project_wizard.h"

#include "app/screenshots.h"
#include "app/wizard_crop_page.h"
#include "content/first_run.h"

#include <QTabWidget>

QStringList NewProjectWizard::writePagePictures(const QString& folder)
{
    QStringList files;
    // A program that opened a project at start has no picture in the wizard yet.
    if (ctx_.state.mi_org.isNull() && mainPictureBytes_.isEmpty()) LoadMainImageFromStream(ReadEmbeddedResource(QStringLiteral("pngimage_1")));
    SizeUpdate();
    cropPage_->AutoCropRect();
    cropPage_->ShowCropFrame();
    RunCellPreview(0);
    showWizard();
    for (int page = kPageMainImage; page <= kPageRenderOption; ++page) {
        PageControl->setCurrentIndex(page);
        const QString caption = PageControl->tabText(page).remove(QLatin1Char(' '));
        files << writeWindowPicture(*this, folder, objectName() + QStringLiteral("_%1_").arg(page) + caption);
    }
    return files;
}
