// A project as a folder: "Mosaic.Prj", "imagelib.dat", "ready", "mainimage.jpg", "MosaicPicture.jpg",
// and beside them "Matching.ini", the match settings the project file does not carry.
#pragma once

#include "core/core_state.h"
#include "base/progress.h"

#include <QDateTime>
#include <QImage>
#include <QString>

inline const QString kMainImageFileName = QStringLiteral("mainimage.jpg");
inline const QString kMosaicPictureFileName = QStringLiteral("MosaicPicture.jpg");

// UserProjectPath joined with the name immediately followed by "Y-M-D-h-m-s" (no leading zeros).
QString SuggestProjectFolder(const QString& userProjectPath, const QString& name, const QDateTime& now);

// Writes the project folder (created when missing): every tile photo of mtilelib into "ready",
// "imagelib.dat" with its Rootpath set to the folder, mi_crop as "mainimage.jpg", "Mosaic.Prj"
// with RootPath set to the folder, "stocklimits.csv" when the mosaic was made within the stock
// (removed otherwise), the match settings as "Matching.ini", and `mosaicPicture` as
// "MosaicPicture.jpg". Every file is written beside its target and renamed into place. Saving into the folder the library already lives in
// copies no photo onto itself. Throws CorvaneError naming the file or folder that failed; files
// written before stay, and mtilelib and the project keep their former roots then.
// Progress runs over the tile photos and the four files, keeping a window alive between them.
void SaveProjectTo(CoreState& state, const QString& folder, const QImage& mosaicPicture, Progress& progress);
void SaveProjectTo(CoreState& state, const QString& folder, const QImage& mosaicPicture);
// Writes the same folder as SaveProjectTo, as a copy: mtilelib and the project keep the roots
// they had, so the mosaic in memory still lives where it did (the copy of unsaved work kept in
// case the program does not end properly).
void SaveProjectCopyTo(CoreState& state, const QString& folder, const QImage& mosaicPicture);

// Reads the project of `projectFile` ("Mosaic.Prj") with the library and main picture of its folder,
// checking all three before anything in memory changes: a missing, truncated or foreign file is
// refused with CorvaneError naming it, and the project, options, library and mi_crop stay as they
// were. Its "stocklimits.csv", when present, is checked as well and becomes stockLimits. Then the
// shape masks are redrawn and mi_cropScale set; Rendered is left to the caller.
void LoadProjectFolder(CoreState& state, const QString& projectFile);
