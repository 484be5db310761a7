/*
 * Keeps a capacity-bounded candidate list sorted by diff. TryAddTile_R finds the slot and insert_R
 * shifts the tail down one place, so a full list drops its worst entry.
 */
#include "core/good_tile_list.h"

void TGoodTileList::clear()
{
    Count = 0;
    for (auto& e : Tiles) e.tileid = -1;
}

void TGoodTileList::insert_R(int index, int tileid, int RotateID, int diff)
{
    if (index < 0 || index >= kCapacity) return;
    for (int i = kCapacity - 1; i > index; --i) Tiles[i] = Tiles[i - 1];
    Tiles[index] = {tileid, RotateID, diff};
    if (Count < kCapacity) ++Count;
}

void TGoodTileList::TryAddTile_R(int Tileid, int RotateID, int Diff)
{
    for (int i = 0; i < Count; ++i) {
        if (Tiles[i].diff > Diff) {
            insert_R(i, Tileid, RotateID, Diff);
            return;
        }
    }
    // Reached only when no held entry is worse, so an equal or worse tile joins the end only while
    // there is room.
    if (Count < kCapacity) insert_R(Count, Tileid, RotateID, Diff);
}
