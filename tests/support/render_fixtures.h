// A small world to draw in: a project laid out on a grid of pixel-unit cells, a library of
// generated tile photos, options, shape masks and a main picture, and pixel helpers.
#pragma once

#include "core/render_context.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <memory>

struct RenderWorld {
    RenderWorld();

    QTemporaryDir folder;                 // the library's folder
    std::unique_ptr<TMosaicProject> project;
    std::unique_ptr<TTilelib> tilelib;
    TRenderOption option;
    QImage mi_crop;
    double mi_cropScale = 0.5;
    QImage masks[8][8];
    float fontSize = 18;
    float screenScale = 1;
    TileBaseCache* tileBases = nullptr;  // none: every render decodes its photos

    RenderContext context() const;
    // Lays out columns x rows cells of cellSize pixels with gap pixels between them, in pixel
    // units, on a preview canvas whose longer side is `preview` (so CanvasScale = preview / width),
    // with the pattern as it stands; builds the masks of its groups and a mi_crop of `backdrop`
    // at half the preview size.
    void layOutGrid(int columns, int rows, double cellSize, double gap, int preview, QRgb backdrop = 0xFF808080u);
    // Concentric circles of round cells (Rstart, Rinc, cells cellSize wide one pixel apart, divisor
    // 2), laid out with the generator seeded 1, then the masks and mi_crop as for a grid.
    void layOutCircles(int circles, double rstart, double rinc, double cellSize, int preview, QRgb backdrop = 0xFF808080u);
    TCell& cell(int column, int row) { return project->Cells[row][column]; }

private:
    // Sizes the project in pixel units, lays out its cells, draws the masks and fills mi_crop.
    void layOut(int preview, QRgb backdrop);
};

// A ready photo of side x side pixels in the library's "ready" folder: one colour, or with
// `marked` a colour with a white band over its top quarter. Appends the tile with ICinfo[0].ci1 of
// `colour`; returns its index. `suffix` picks the format.
int addTilePhoto(TTilelib& lib, QRgb colour, int side = 64, bool marked = false,
                 const QString& suffix = QStringLiteral("png"));

// The cell's sampled colour, as colour sampling would store it.
void setCellColour(TCell& cell, QRgb colour);
// Moves a cell to rect (real units): rectangle, centre, canvas rectangle and outline of its shape.
void placeCell(TCell& cell, const TRectF& rect, double canvasScale, double cellW, double cellH);

// Channel-wise distance of two colours (largest of r, g, b differences).
int colourDistance(QRgb a, QRgb b);
