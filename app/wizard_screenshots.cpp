// Pictures of the wizard for the README and for reviewing its layout: every page with a picture
// framed and its cells previewed, the colour range viewer, and the main window after a creation
// with the wizard's defaults.
#include "app/new_project_wizard.h"

#include "app/color_range_viewer.h"
#include "app/main_window.h"
#include "content/first_run.h"
#include "base/errors.h"
#include "core/picture_files.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

namespace {

constexpr int kMosaicPictureSide = 900;

QString grabWindow(QWidget& window, const QString& folder, const QString& name)
{
    window.show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    SavePicture(window.grab().toImage(), file);
    return file;
}

} // namespace

QStringList NewProjectWizard::writePictures(const QString& folder)
{
    QStringList files;
    // A program that opened a project at start has no picture in the wizard yet.
    if (ctx_.state.mi_org.isNull()) LoadMainImageFromStream(ReadEmbeddedResource(QStringLiteral("pngimage_1")));
    SizeUpdate();
    AutoCropRect();
    ShowCropFrame();
    RunCellPreview(0);
    showWizard();
    for (int page = kPageMainImage; page <= kPageRenderOption; ++page) {
        PageControl->setCurrentIndex(page);
        const QString caption = PageControl->tabText(page).remove(QLatin1Char(' '));
        files << grabWindow(*this, folder, objectName() + QStringLiteral("_%1_").arg(page) + caption);
    }
    showColorRange();
    if (ColorRangeViewer* viewer = ctx_.windows.fColorRangeViewer)
        files << grabWindow(*viewer, folder, viewer->objectName());
    createMosaic();
    if (QWidget* main = ctx_.windows.Form1) files << grabWindow(*main, folder, main->objectName() + QStringLiteral("_created"));
    // The mosaic itself, small enough for a page of text.
    const QString mosaic = QDir(folder).filePath(objectName() + QStringLiteral("_mosaic.jpg"));
    SavePicture(mainPicture().bitmap().scaled(kMosaicPictureSide, kMosaicPictureSide, Qt::KeepAspectRatio,
                                              Qt::SmoothTransformation),
                mosaic, 85);
    files << mosaic;
    hide();
    return files;
}
