/*
 * Builds the project in an all-zero state with the default pattern and manages cell storage.
 * Clearing touches only the grid cells that were reached. Addon cells are added on demand as
 * copies of a blank cell with TileID -1 and PriLevel 1.
 */
#include "core/mosaic_project.h"

#include "base/errors.h"

#include <cstring>

TMosaicProject::TMosaicProject()
{
    std::memset(&cfg, 0, sizeof cfg);
    std::memset(&patterncfg, 0, sizeof patterncfg);
    std::memset(&SizeUnitStr, 0, sizeof SizeUnitStr);
    std::memset(static_cast<void*>(&blankAddon_), 0, sizeof blankAddon_);
    blankAddon_.TileID = -1;
    blankAddon_.PriLevel = 1;
    patterncfg = DefaultPatternCfg(patterncfg);
    clear();
}

void TMosaicProject::clear()
{
    // Cells never reached hold no tile already.
    for (int r = 0; r < kGridCapacity; ++r)
        for (TCell& cell : Cells[r].first(Cells.reached(r))) cell.TileID = -1;
    cfg.searchDone = false;
}

TCell& TMosaicProject::addon(int i)
{
    if (i < 0 || i >= kAddonCapacity)
        throw CorvaneError(QStringLiteral("addon cell %1 is outside the capacity of %2 cells").arg(i).arg(kAddonCapacity));
    // The vector grows to i + 1 entries, the new ones blank; for example, addon(5) on an empty
    // vector allocates 6.
    if (i >= addonAllocated()) AddonTiles.resize(static_cast<size_t>(i) + 1, blankAddon_);
    return AddonTiles[static_cast<size_t>(i)];
}

const TCell& TMosaicProject::addon(int i) const
{
    // The const version never allocates: any index outside the allocated entries, negative ones
    // too, returns the blank cell.
    if (i >= 0 && i < addonAllocated()) return AddonTiles[static_cast<size_t>(i)];
    return blankAddon_;
}
