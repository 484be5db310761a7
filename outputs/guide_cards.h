// Guide cards: one printable 4 x 6 inch card per tile the mosaic uses, the whole mosaic on the left
// with a few circles where that tile goes, the tile's photo on the right, written as JPEG files
// into the project's "GuideCard" folder.
#pragma once

#include "base/progress.h"
#include "base/random.h"
#include "imaging/color_types.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

class TMosaicProject;
class TTilelib;
struct TCell;

inline constexpr int kGuideCardWidth = 1800;    // 4 x 6 inch at 300 pixels per inch
inline constexpr int kGuideCardHeight = 1200;
inline constexpr int kGuideCardMosaicSide = 1200;  // the mosaic area (0, 0) - (1200, 1200)
inline constexpr int kGuideCardTileSide = 500;     // the tile area (1250, 250) - (1750, 750)
inline constexpr int kGuideCardTileLeft = 1250;
inline constexpr int kGuideCardTileTop = 250;
inline constexpr TAlphaColor kGuideCardBackdrop = 0xFFFAFAFAu;  // around the fitted pictures

inline const QString kGuideCardFolderName = QStringLiteral("GuideCard");
inline const QString kGuideCardUnsavedMessage =
    QStringLiteral("your project is not saved yet, please save your project before create the guide card");
inline const QString kGuideCardFinishedQuestion = QStringLiteral("GuideCard output finished, open card folder?");

// The window's options.
struct GuideCardSettings {
    int indicatorCount = 2;        // "Position Indicator count", 1..5 circles per card
    int indicatorRadius = 50;      // "Indicator Radius", 20..100 card pixels
    int lineWidth = 5;             // "Indicator Line Size", 1..10 card pixels
    TAlphaColor color = 0xFF00FF00u;  // "Position Indicator Color", lime
};

// Where cells land on a card: a cell's card position is the centre of its CellRect (preview-canvas
// pixels) x scale + offset.
struct GuideCardPlacement {
    double scale = 0;
    QPointF offset;
};

// The mosaic picture of size `picture` fitted (up or down) and centred in the 1200 x 1200 area;
// scale = fitted width / widthPx (the project's WidthPx).
GuideCardPlacement GuideCardPlacementFor(QSize picture, double widthPx);
QPointF GuideCardCellPosition(const TCell& cell, const GuideCardPlacement& placement);

// The project has been saved: its RootPath names an existing folder.
bool GuideCardProjectSaved(const TMosaicProject& project);
// RootPath joined with "GuideCard".
QString GuideCardFolder(const TMosaicProject& project);
// "TileCard <t>.jpg".
QString GuideCardFileName(int tile);

struct GuideCardOutput {
    QString folder;       // the card folder; empty when the library has no tiles
    QStringList files;    // the cards written, by tile ID
};

// OutputGuideCards: for each tile t that some cell holds (grid or addon), a card: white, the mosaic
// picture fitted at 1200 x 1200 on near-white at the left, the tile's photo fitted at 500 x 500 at
// (1250, 250), and indicatorCount circles (radius, line width, colour, opacity 0.8, unfilled),
// each on the k-th cell of the tile with k drawn from `random` in 1..cells of t, counting grid
// cells row by row and then addon cells. Written to `folder`/GuideCardFileName(t), or into
// GuideCardFolder when no folder is given (created with its parents), replacing cards of that name. A library without tiles writes nothing.
// Progress: "Progress <t + 1>/<Count>" per tile. Throws CorvaneError: kGuideCardUnsavedMessage for a
// project that is not saved (nothing written), an empty `mosaicPicture`, a settings value outside
// its range, a tile photo that cannot be read or a card that cannot be written (cards before stay).
GuideCardOutput OutputGuideCards(const TMosaicProject& project, const TTilelib& lib, const QImage& mosaicPicture,
                                 const GuideCardSettings& settings, RandomGenerator& random, Progress& progress,
                                 const QString& folder = {});
