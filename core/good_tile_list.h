// A ranked list of at most 100 candidate tiles for one cell, best (smallest difference) first.
#pragma once

#include <cstdint>

class TGoodTileList {
public:
    static constexpr int kCapacity = 100;
    struct Entry {
        int32_t tileid;
        int32_t RotateID;  // rotation id 0..11
        int32_t diff;
    };

    // Count 0 and every tileid -1; RotateID and diff keep their values.
    void clear();
    // Inserts at index, shifting index..98 down (entry 99 is lost); Count grows up to 100.
    void insert_R(int index, int tileid, int RotateID, int diff);
    // Inserts before the first entry with a strictly greater diff, else appends while there is
    // room: the list stays sorted, equal diffs keep the order offered, a full list keeps the best.
    void TryAddTile_R(int Tileid, int RotateID, int Diff);

    int32_t Count = 0;
    Entry Tiles[kCapacity] = {};
};
