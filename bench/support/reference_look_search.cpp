/*
 * Matches cells by look instead of by signature, using the same fill passes as the signature
 * reference. Each enabled, available tile is offered at rotation 0 with its look distance. The
 * leading candidates are then reordered by CIEDE2000 difference, and the tile is chosen at random
 * among those judged alike.
 */
#include "reference_look_search.h"

#include "core/candidates.h"
#include "reference_search.h"

#include <algorithm>

namespace reference {

void GetLookTileList(const SearchContext& ctx, CapLookTable& looks, const TCell& cell, TGoodTileList& gtl,
                     bool bypassAC)
{
    gtl.clear();
    // Indexes stop at the smaller of the library's count and the look table's tile count, so a
    // tile with no look is never offered.
    for (int t = 0; t < std::min<int>(ctx.lib.Count, looks.tileCount()); ++t) {
        if (!ctx.lib.ItemEnable[t]) continue;
        if (!bypassAC && !TileAvailabilityCheck(ctx, cell, t)) continue;
        // Looks are compared unturned, so each entry carries rotation id 0.
        gtl.TryAddTile_R(t, 0, LookDistance(looks.cellLook(cell), looks.tileLooks(cell)[t]));
    }
}

void Search_byLook(const SearchContext& ctx, CapLookTable& looks)
{
    // When UseAllTiles is set, the program's position-for-tile placement runs first. The fill
    // passes only take cells whose TileID is still -1.
    if (ctx.opt.UseAllTiles) Search_Pos_for_tile_byLook(ctx, looks);
    const Match match{
        [&](TCell& cell) {
            TGoodTileList gtl;
            GetLookTileList(ctx, looks, cell, gtl, false);
            if (gtl.Count == 0) return false;
            // The nearest by look distance, ordered again by CIEDE2000.
            int tiles[TGoodTileList::kCapacity];
            // Only the first LookCandidates(RandomLevel) entries are reordered, and never more
            // than the list holds.
            const int candidates = std::min(gtl.Count, LookCandidates(ctx.opt.RandomLevel));
            for (int i = 0; i < candidates; ++i) tiles[i] = gtl.Tiles[i].tileid;
            int32_t differences[TGoodTileList::kCapacity];
            OrderByDifference(LabOfLook(looks.cellLook(cell)), looks.tileLabs(cell), tiles, candidates, differences);
            const int alike = AlikeCandidates(differences, candidates, ctx.opt.RandomLevel);
            // The random draw covers only the first `alike` entries of the reordered tiles.
            Cell_SetLookTile(ctx, cell, tiles[ctx.rng.Random(alike)]);
            return true;
        },
        [&](int x, int y) { Look_SetDither_R(ctx, looks, x, y); },
        [&](int id) { Look_SetDither_addonR(ctx, looks, id); },
    };
    FillPasses(ctx, match);
}

}  // namespace reference
