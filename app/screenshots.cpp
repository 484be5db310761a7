#include "app/screenshots.h"

#include "app/color_range_viewer.h"
#include "app/grout_color_window.h"
#include "app/main_window.h"
#include "app/match_quality_window.h"
#include "app/new_project_wizard.h"
#include "app/project_info_window.h"
#include "app/save_project_window.h"
#include "app/startup.h"
#include "app/tile_pen_window.h"
#include "app/tile_picker_window.h"
#include "base/errors.h"
#include "content/package_extract_window.h"
#include "core/picture_files.h"
#include "tilelib/library_browser_window.h"
#include "tilelib/library_editor_window.h"
#include "tilelib/new_library_window.h"
#include "tilelib/tile_crop_window.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScrollArea>

namespace {

constexpr int kMosaicPictureSide = 900;

// Puts the windows that show nothing until used in the state a user meets them in: the library
// windows on the supplied library and its first tile, the editing windows on the mosaic. Nothing is
// edited.
void prepareWindows(const AppWindows& w)
{
    if (w.fSaveProject) w.fSaveProject->proposeProject(QStringLiteral("Tile Mosaic"));
    if (w.funzipper) w.funzipper->prepareForPictures();
    // The browser loads the library that the editor and the crop window then show.
    if (w.fBrowseImglib) w.fBrowseImglib->prepareForPictures();
    if (w.ftilelibeditor) w.ftilelibeditor->prepareForPictures();
    if (w.fCellImageEdit) w.fCellImageEdit->prepareForPictures();
    if (w.FnewImglib) w.FnewImglib->prepareNewLibrary();
    if (w.fprojectInfo) w.fprojectInfo->FillProjectInfo();
    if (w.fCellEditor) w.fCellEditor->prepareForPictures();
    if (w.ftilepen) w.ftilepen->prepareForPictures();
    if (w.fChangeGrout) w.fChangeGrout->prepareForPictures();
}

} // namespace

QString writeWindowPicture(QWidget& window, const QString& folder, const QString& name)
{
    const bool wasVisible = window.isVisible();
    window.show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    SavePicture(window.grab().toImage(), file);
    if (!wasVisible) window.hide();
    return file;
}

QStringList writeScreenshots(Program& program, const QString& folder)
{
    if (!QDir().mkpath(folder)) throwFileError(folder, QStringLiteral("the folder cannot be created"));
    const AppWindows& windows = program.windows();
    MainWindow& main = program.mainWindow();
    QStringList files;
    prepareWindows(windows);

    // The whole mosaic in view: the zoom that fits the picture into the scroll area.
    main.show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const QSize picture = main.Image1->pictureSize();
    const QSize area = main.ScrollBox1->viewport()->size();
    if (!picture.isEmpty())
        main.setZoomValue(int(100 * qMin(area.width() / double(picture.width()), area.height() / double(picture.height()))));
    files << writeWindowPicture(main, folder, main.objectName());
    for (QWidget* window : main.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (window->isWindow() && !qobject_cast<QMenu*>(window) && !window->objectName().isEmpty())
            files << writeWindowPicture(*window, folder, window->objectName());

    // The wizard's pages, its colour range charts in the viewer, and a creation with its settings
    // come last: the creation replaces the project.
    NewProjectWizard* wizard = windows.fnewprojectADV;
    if (!wizard) return files;
    files << wizard->writePagePictures(folder);
    wizard->showColorRange();
    if (ColorRangeViewer* viewer = windows.fColorRangeViewer)
        files << writeWindowPicture(*viewer, folder, viewer->objectName());
    wizard->createMosaic();
    files << writeWindowPicture(main, folder, main.objectName() + QStringLiteral("_created"));
    // The mosaic itself, small enough for a page of text.
    const QString mosaic = QDir(folder).filePath(wizard->objectName() + QStringLiteral("_mosaic.jpg"));
    SavePicture(main.Image1->bitmap().scaled(kMosaicPictureSide, kMosaicPictureSide, Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation),
                mosaic, 85);
    files << mosaic;
    // How closely that mosaic follows its picture: the quality window measures only a rendered mosaic.
    if (MatchQualityWindow* quality = windows.fMatchQuality) {
        quality->matchQuality();
        files << writeWindowPicture(*quality, folder, quality->objectName() + QStringLiteral("_created"));
        quality->hide();
    }
    wizard->hide();
    return files;
}
