// How closely a finished mosaic follows its picture, in numbers a builder can read: per cell the
// CIEDE2000 between the picture's average colour under the cell and its cap's average colour as
// the cap looks (its photo under the cell's mask, untinted), and how the caps are spread.
#pragma once

#include "core/cap_looks.h"
#include "core/mosaic_project.h"

#include <QJsonObject>
#include <QStringList>
#include <vector>

class TTilelib;
struct CoreState;

struct CellError {
    int col = 0, row = 0;  // grid cell (column, row), or (i, -1) for circle cell i
    double dE00 = 0;
};

struct MosaicQuality {
    int filledCells = 0;
    double meanDE00 = 0;       // over the filled cells
    double p95DE00 = 0;        // 95th percentile (nearest rank) over the filled cells
    double maxUsesPct = 0;     // cells of the most used cap, % of the filled cells
    int distinctTiles = 0;     // different caps placed
    double confettiPct = 0;    // filled cells with no like neighbour, % of the filled cells
    std::vector<CellError> worst;  // the 20 largest errors, largest first (ties in cell order)
    // Every cell's error in forEachCell order; -1 for a cell without a cap.
    std::vector<double> cellErrors;

    // meanDE00, p95DE00, maxUsesPct, distinctTiles, confettiPct and worst ([{col, row, dE00}]).
    QJsonObject toJson() const;
};

inline constexpr int kWorstCellsReported = 20;

// The report as lines of text, the same in the "Match Quality" window and corvane-cli: the summary
// figures, then one line per worst cell.
QStringList QualityReportLines(const MosaicQuality& quality);

// Measures the mosaic against the cells' average colours on the picture (ReadCellAverages of
// mi_crop: the picture as sampled, before any saturation step) and the caps' looks. A grid cell is
// confetti when none of its up to 4 neighbours holds the same cap; a circle cell when neither the
// cell placed before nor the one after it does. Cells holding a tile the library lacks count as
// empty.
MosaicQuality MeasureMosaicQuality(const TMosaicProject& project, const TTilelib& lib, const CellAverages& cells,
                                   const TileLooks& looks);

// The quality of the current project: cell averages of mi_crop, the looks of mtilelib's photos
// under the layout's shapes (greyed when GrayTiles is set). Progress runs over the photos.
MosaicQuality MeasureMosaicQuality(const CoreState& state, Progress& progress);
// The tile looks of mtilelib for the current project's layout; with `wanted`, of those tiles only
// (the measure above reads the caps the mosaic holds).
TileLooks ReadProjectTileLooks(const CoreState& state, Progress& progress,
                               const std::vector<uint8_t>* wanted = nullptr);
