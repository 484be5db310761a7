// Creating an empty tile library: the folder, its "source" and "ready" folders, "imagelib.dat"
// and a placeholder "preview.jpg". Shared by the new-library window and corvane-cli.
#pragma once

#include "tilelib/tile_library.h"

#include <QDateTime>
#include <QImage>
#include <QString>

// The real size of one tile and the resolution of its photos.
struct LibrarySize {
    float Widthf = 40;
    float Heightf = 40;
    int32_t SizeUnit = kLibUnitMm;  // 1 inch, 2 mm
    float DPI = 200;
};

// Writes the size into the header: widthPx = trunc(Widthf * DPI) for inch, trunc(Widthf * DPI / 25.4)
// for mm, likewise the height; the sizes are Singles, so 25.4 mm at 100 DPI gives 99 pixels.
void UpdateLibSize(TtileLibCfg& cfg, const LibrarySize& size);
// "Sample Image Size :314 x 314"
QString LibSizeText(const TtileLibCfg& cfg);
// userTilelibPath joined with name + "Y-M-D-h-m-s" (no leading zeros).
QString SuggestLibFolder(const QString& userTilelibPath, const QString& name, const QDateTime& now);
// 512 x 512: the words EMPTY IMAGE LIBRARY in blue on white.
QImage EmptyLibraryPreview();

// Makes `folder` a new empty library held in `lib`: creates the folder when missing (with
// parents), "source" and "ready", then empties `lib`, sets Rootpath, name and size, saves
// "imagelib.dat" and the placeholder preview. Throws CorvaneError naming the folder when it holds
// anything already or cannot be created or written; `lib` is untouched then.
void CreateNewLibrary(TTilelib& lib, const QString& folder, const QString& name, const LibrarySize& size);
