// The process-wide objects of the program, created once at start-up and kept to the end.
// Operations receive what they use from here; tests build their own CoreState.
#pragma once

#include "core/match_settings.h"
#include "base/paths.h"
#include "core/mosaic_project.h"
#include "core/project_types.h"
#include "base/random.h"
#include "core/stock_search.h"
#include "core/tile_base_cache.h"
#include "tilelib/tile_library.h"

#include <QImage>
#include <QString>
#include <memory>

struct CorePaths {
    QString AppPath;          // folder of the executable, with a trailing separator
    QString AppDataPath;      // AppPath + "Data" (read only, may be absent)
    QString AppTilelibPath;   // AppDataPath + "Tilelibs"
    QString AppPatternPath;   // AppDataPath + "Patterns"
    QString UserPath;         // Documents + "Corvane", or $CORVANE_USER_DIR
    QString UserTilelibPath;  // UserPath + "Tilelibs"
    QString UserPatternPath;  // UserPath + "Patterns"
    QString UserProjectPath;  // UserPath + "Projects", absolute
    QString UserDLCPath;      // UserPath + "DLCs", absolute

    // Computes every path and creates the user's folders (with parents) when missing.
    // appDir is the executable's folder; userDir "" means $CORVANE_USER_DIR or Documents/Corvane.
    // Throws CorvaneError naming a folder that cannot be created.
    static CorePaths startup(const QString& appDir, const QString& userDir = {});
};

struct CoreState {
    // Seeds the generator from the clock, computes the paths and creates the user's folders,
    // then the project, the two libraries and the empty bitmaps.
    explicit CoreState(const QString& appDir, const QString& userDir = {});
    ~CoreState();

    CorePaths paths;
    RandomGenerator random;
    std::unique_ptr<TMosaicProject> mproject;
    std::unique_ptr<TTilelib> mtilelib;     // the current project's library
    std::unique_ptr<TTilelib> edittilelib;  // the library windows' working library
    QImage mi_org;       // main picture as loaded
    QImage mi_crop;      // framed part at half the preview-canvas resolution; cells sample it
    double mi_cropScale = 0;  // width of mi_crop / WidthPx
    QImage overviewBmp;
    QImage CellShapeMask[8][8];
    TRenderOption RenderOption;
    // How the photo mosaic shows cells without a tile: false lets the background show, true paints
    // them in their sampled colour. A choice of the wizard, not part of the stored options.
    bool FillEmptyCells = false;
    // How the search matches caps and spreads errors; kept beside the project file, not in it.
    MatchSettings Matching;
    // Whether the current mosaic was made within the builder's stock, and that stock: editing
    // marks the caps it has no pieces left of, and saving the project keeps it beside the project.
    StockLimits stockLimits;
    TWorkplanCfg WorkplanCfg;
    // Tile photos decoded by the last renders, so that a redraw (another view, another grout
    // colour, an edited cell) does not decode them again.
    std::unique_ptr<TileBaseCache> tileBases = std::make_unique<TileBaseCache>();
};
