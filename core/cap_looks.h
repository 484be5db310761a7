// How a cell of the picture and a cap look from a step away: the average colour of the visible
// area, the cell's outline on the framed picture and the cell shape's mask on a cap photo, with
// light averaged as the eye averages it (gamma removed). The grey corners around a round cap do
// not count, nor do the cap's own corners that the mask cuts away.
#pragma once

#include "core/mosaic_project.h"
#include "base/progress.h"
#include "imaging/perceptual_color.h"

#include <QImage>
#include <QStringList>
#include <cstdint>
#include <vector>

class TTilelib;

// The average colour of `picture` under the cell's outline: CellPolyReal, or for the ellipse shape
// the ellipse in CellRectReal turned by Rotate, or CellRectReal for a shape without an outline.
// `toPicture` converts real units to picture pixels (CanvasScale x mi_cropScale). Pixels are
// taken when their centre lies inside (several points per pixel for cells a few pixels wide);
// parts outside the picture do not count. Black when nothing of the cell lies on the picture.
LinearRgb CellAverageColour(const QImage& picture, double toPicture, const TCell& cell);

// The average colour of a photo under a shape mask (DrawShapeMask) stretched over it: the pixels
// whose mask alpha is at least half, as the photo mosaic cuts a tile. An empty mask takes every pixel.
LinearRgb PhotoAverageUnderMask(const QImage& photo, const QImage& mask);

// The average colours of every cell of the project on the picture, grid cells row by row
// (index r x Hcc + c) and then the addon cells.
struct CellAverages {
    std::vector<LinearRgb> grid;
    std::vector<LinearRgb> addon;
};
CellAverages ReadCellAverages(const TMosaicProject& project, const QImage& mi_crop, double mi_cropScale);

// Every tile of a library under each cell shape a layout uses, as its photo looks untinted.
class TileLooks {
public:
    // The shape codes of the cells in use (grid cells, or BaseTileShape of a circle layout).
    static std::vector<int> ShapesOf(const TMosaicProject& project);

    // Reads the photo of every tile 0..Count-1 (cropped to the cells' proportions, greyed with
    // `gray`) and averages it under each shape's mask. A photo that cannot be read gets the
    // average of its unturned signature instead and is listed. Progress runs once over the tiles;
    // a cancelled read stops early and leaves the rest at their signature colours.
    // With `wanted`, only the photos of tiles t with wanted[t] != 0 are read; the others take
    // their signature colours (a mosaic's quality needs only the caps it holds).
    static TileLooks Read(const TTilelib& lib, const std::vector<int>& shapes, double cellAspect, bool gray,
                          Progress& progress, const std::vector<uint8_t>* wanted = nullptr);
    // From photos at hand (photos[t] of tile t; a null photo takes the signature colour).
    static TileLooks FromPhotos(const TTilelib& lib, const std::vector<QImage>& photos, const std::vector<int>& shapes);

    int tileCount() const { return tiles_; }
    const std::vector<int>& shapes() const { return shapes_; }
    // The look of tile t under the shape's mask; the first shape's for a shape not read.
    const LinearRgb& of(int tile, int shape) const;
    const QStringList& unreadablePhotos() const { return unreadable_; }

private:
    int tiles_ = 0;
    std::vector<int> shapes_;
    std::vector<std::vector<LinearRgb>> looks_;  // [shape index][tile]
    QStringList unreadable_;
};
