#include "core/project_folder.h"

#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/folder_paths.h"
#include "base/memory_pages.h"
#include "core/picture_files.h"
#include "core/project_files.h"
#include "patterns/cell_shapes.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstring>
#include <memory>

QString SuggestProjectFolder(const QString& userProjectPath, const QString& name, const QDateTime& now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    return joinPath(userProjectPath, name + QStringLiteral("%1-%2-%3-%4-%5-%6")
                                                .arg(d.year()).arg(d.month()).arg(d.day())
                                                .arg(t.hour()).arg(t.minute()).arg(t.second()));
}

namespace {

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

// A photo the copy already holds from an earlier copy: as long as the library's and newer.
bool copiedBefore(const QString& from, const QString& to)
{
    const QFileInfo source(from), copy(to);
    return copy.isFile() && copy.size() == source.size() && copy.lastModified() >= source.lastModified();
}

void saveProjectFolder(CoreState& state, const QString& folder, const QImage& mosaicPicture, Progress& progress,
                       bool keepCopiedPhotos)
{
    const QString root = QDir(folder).absolutePath();
    const QString ready = joinPath(root, QStringLiteral("ready"));
    TTilelib& lib = *state.mtilelib;
    // Every photo's source and destination first: a stored name that would lead outside the
    // folders stops the save before anything is written.
    QStringList from, to;
    for (int i = 0; i < lib.Count; ++i) {
        from << lib.GetFullName(i);
        to << ChildPath(ready, lib.items[i].FileName.str());
    }
    if (!QDir().mkpath(ready)) throwFileError(ready, QStringLiteral("the folder cannot be created"));

    const int steps = lib.Count + 4;   // the photos, then the library, two pictures and the project
    progress.setRange(steps);
    for (int i = 0; i < lib.Count; ++i) {
        progress.setValue(i);
        progress.keepAlive();
        // A second save into the same folder copies nothing.
        if (!sameFile(from[i], to[i]) && !(keepCopiedPhotos && copiedBefore(from[i], to[i])))
            CopyFileAtomically(from[i], to[i]);
    }

    progress.setValue(lib.Count);
    progress.keepAlive();
    const ShortString<255> oldLibRoot = lib.cfg.Rootpath;
    lib.cfg.Rootpath.assign(root + QLatin1Char('/'));
    try {
        lib.SaveTilelib();
    } catch (...) {
        lib.cfg.Rootpath = oldLibRoot;
        throw;
    }
    progress.setValue(lib.Count + 1);
    progress.keepAlive();
    SavePicture(state.mi_crop, joinPath(root, kMainImageFileName));
    progress.setValue(lib.Count + 2);
    progress.keepAlive();

    TMosaicProject& project = *state.mproject;
    const ShortString<250> oldRoot = project.cfg.RootPath;
    project.cfg.RootPath.assign(root);
    try {
        SaveProject(project, state.RenderOption);
    } catch (...) {
        project.cfg.RootPath = oldRoot;
        throw;
    }
    WriteProjectStockLimits(state.stockLimits, lib, root);
    SaveMatchSettings(root, state.Matching);
    progress.setValue(lib.Count + 3);
    progress.keepAlive();
    SavePicture(mosaicPicture, joinPath(root, kMosaicPictureFileName));
    progress.setValue(steps);
}

}  // namespace

void SaveProjectTo(CoreState& state, const QString& folder, const QImage& mosaicPicture)
{
    NullProgress none;
    SaveProjectTo(state, folder, mosaicPicture, none);
}

void SaveProjectTo(CoreState& state, const QString& folder, const QImage& mosaicPicture, Progress& progress)
{
    saveProjectFolder(state, folder, mosaicPicture, progress, false);
}

void SaveProjectCopyTo(CoreState& state, const QString& folder, const QImage& mosaicPicture)
{
    TTilelib& lib = *state.mtilelib;
    TMosaicProject& project = *state.mproject;
    const ShortString<255> libRoot = lib.cfg.Rootpath;
    const ShortString<250> projectRoot = project.cfg.RootPath;
    const auto restore = qScopeGuard([&] {
        lib.cfg.Rootpath = libRoot;
        project.cfg.RootPath = projectRoot;
    });
    // Written again after every pause in the work: the photos copied the first time are kept.
    NullProgress none;
    saveProjectFolder(state, folder, mosaicPicture, none, true);
}

void LoadProjectFolder(CoreState& state, const QString& projectFile)
{
    const QString folder = QFileInfo(projectFile).absolutePath();
    if (!QFileInfo(projectFile).isFile()) throwFileError(projectFile, QStringLiteral("the project file does not exist"));

    // Read and check the library and the picture first; the project file is read last, and its
    // reader changes nothing unless the whole file is sound.
    // The library is read aside; a file without the enable block keeps the current flags. Both
    // copies leave the pages of unused tile slots untouched, so they take no memory.
    auto lib = std::make_unique<TTilelib>();
    CopyRecordKeepingZeroPages<TTilelibData>(*lib, *state.mtilelib);
    lib->LoadTilelib(TileLibFileName(folder));

    const QString mainImagePath = joinPath(folder, kMainImageFileName);
    if (!QFileInfo::exists(mainImagePath)) throwFileError(mainImagePath, QStringLiteral("the main picture is missing"));
    QImage mainImage = LoadPicture(mainImagePath);
    StockLimits stockLimits = ReadProjectStockLimits(folder, *lib);
    const MatchSettings matching = LoadMatchSettings(folder);

    LoadProject(projectFile, *state.mproject, state.RenderOption, lib->Count);
    CopyRecordKeepingZeroPages<TTilelibData>(*state.mtilelib, *lib);
    state.stockLimits = std::move(stockLimits);
    if (state.stockLimits.active)
        state.stockLimits.rest = RestAnswerOfMosaic(*state.mproject, *state.mtilelib, state.stockLimits.stock);
    state.Matching = matching;
    state.mi_crop = mainImage.convertToFormat(QImage::Format_ARGB32);
    const double widthPx = state.mproject->cfg.WidthPx;
    state.mi_cropScale = widthPx > 0 ? state.mi_crop.width() / widthPx : 0;
    DrawGroupShapes(state.mproject->patterncfg, state.CellShapeMask);
}
