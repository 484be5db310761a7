#include "app/screenshots.h"

#include "app/cell_editing.h"
#include "app/main_window.h"
#include "app/new_project_wizard.h"
#include "app/save_project_window.h"
#include "app/start_screen_window.h"
#include "app/startup.h"
#include "content/package_extract_window.h"
#include "base/errors.h"
#include "core/picture_files.h"
#include "tilelib/library_browser_window.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QString grabInto(QWidget& window, const QString& folder)
{
    const bool wasVisible = window.isVisible();
    window.show();
    settle();
    const QString file = QDir(folder).filePath(window.objectName() + QStringLiteral(".png"));
    SavePicture(window.grab().toImage(), file);
    if (!wasVisible) window.hide();
    return file;
}

} // namespace

QStringList writeScreenshots(Program& program, const QString& folder)
{
    if (!QDir().mkpath(folder)) throwFileError(folder, QStringLiteral("the folder cannot be created"));
    AppContext& ctx = program.context();
    MainWindow& main = program.mainWindow();
    QStringList files;

    // Windows that show nothing until used are put in the state a user meets them in.
    if (ctx.windows.fSaveProject) {
        ctx.windows.fSaveProject->ed_projectname->setText(QStringLiteral("Tile Mosaic"));
        ctx.windows.fSaveProject->SuggestProjectFolder();
    }
    if (ExtractWindow* unzipper = ctx.windows.funzipper) {
        unzipper->Label_file->setText(kDefaultLibraryFolder);
        unzipper->setRange(670);
        for (const char* entry : {"imagelib.dat", "preview.jpg", "source/cap_001.jpg"}) unzipper->OnZipProgressEvent(entry);
    }
    PrepareLibraryWindowsForPictures(ctx);
    PrepareEditingWindowsForPictures(ctx);

    // The whole mosaic in view: the zoom that fits the picture into the scroll area.
    main.show();
    settle();
    const QSize picture = main.Image1->pictureSize();
    const QSize area = main.ScrollBox1->viewport()->size();
    if (!picture.isEmpty())
        main.setZoomValue(int(100 * qMin(area.width() / double(picture.width()), area.height() / double(picture.height()))));
    files << grabInto(main, folder);
    for (QWidget* window : main.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (window->isWindow() && !qobject_cast<QMenu*>(window) && !window->objectName().isEmpty())
            files << grabInto(*window, folder);
    // The wizard's pages and a creation with its settings come last: the creation replaces the project.
    if (NewProjectWizard* wizard = ctx.windows.fnewprojectADV) files << wizard->writePictures(folder);
    return files;
}
