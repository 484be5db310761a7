// Caps of one design on a tray: compared by their looks, whatever their turns. A group is matched
// to the library's tiles by the colour signature the search uses, of which a tile keeps twelve turns.
#include "tilelib/tray_capture.h"

#include "imaging/color_signature.h"
#include "tilelib/tile_library.h"
#include "tilelib/tile_signatures.h"
#include "tilelib/tray_look.h"

#include <algorithm>
#include <numeric>

namespace {

// Signatures only see an 8 x 8 grid: a small copy of the crop gives the same ones much faster.
constexpr int kSignatureSide = 96;
// The signature distance under which a cap is a library tile's design in one of the tile's turns.
// The turns are 30 degrees apart, so a cap laid between two turns of its tile stays apart: each
// cap of a group is tried, in the hope that one lies near a turn.
constexpr int kLibraryDistance = 60000;

// The distance from signature a to the nearest of the twelve turns turns[1..12].
int turnedDistance(const TimgColorInfo& a, const TimgColorInfo* turns)
{
    int best = ColorInfoDiff64(a, turns[1]);
    for (int k = 2; k < 13; ++k) best = std::min(best, ColorInfoDiff64(a, turns[k]));
    return best;
}

// A crop good to make the group's tile from: sharp, not clipped, then the clearest rim.
bool betterTile(const CapturedCap& a, const CapturedCap& b)
{
    const int faultsA = (a.overexposed ? 1 : 0) + (a.blurred ? 1 : 0);
    const int faultsB = (b.overexposed ? 1 : 0) + (b.blurred ? 1 : 0);
    if (faultsA != faultsB) return faultsA < faultsB;
    return a.circle.score > b.circle.score;
}

}  // namespace

double DefaultGroupDistance()
{
    // On the generated trays caps of one design are mostly 1 to 14 apart (the rest join their
    // group through the others), caps of two designs 17 and more, except two silver caps of one
    // print whose silvers differ by less than the lamp's highlight does (11).
    return 14;
}

std::vector<CapGroup> GroupCaps(std::vector<CapturedCap>& caps, double distance, const TTilelib* library)
{
    const size_t n = caps.size();
    std::vector<CapLook> looks(n);
    for (size_t i = 0; i < n; ++i) looks[i] = CapLookOf(caps[i].crop);

    std::vector<size_t> parent(n);
    std::iota(parent.begin(), parent.end(), size_t{0});
    auto root = [&](size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (root(i) != root(j) && CapLookDistance(looks[i], looks[j], distance) < distance) parent[root(j)] = root(i);

    std::vector<CapGroup> groups;
    std::vector<int> groupOfRoot(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const size_t r = root(i);
        if (groupOfRoot[r] < 0) {
            groupOfRoot[r] = static_cast<int>(groups.size());
            groups.emplace_back();
        }
        const int g = groupOfRoot[r];
        groups[static_cast<size_t>(g)].caps.push_back(static_cast<int>(i));
        caps[i].group = g;
    }
    for (CapGroup& group : groups)
        std::stable_sort(group.caps.begin(), group.caps.end(),
                         [&](int a, int b) { return betterTile(caps[static_cast<size_t>(a)], caps[static_cast<size_t>(b)]); });
    if (!library) return groups;

    for (CapGroup& group : groups) {
        int bestDistance = kLibraryDistance;
        for (const int c : group.caps) {
            const TimgColorInfo cap = TileSignaturesOf(caps[static_cast<size_t>(c)].crop.scaled(
                kSignatureSide, kSignatureSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))[0];
            for (int t = 0; t < library->Count; ++t) {
                const int d = turnedDistance(cap, library->items[t].ICinfo);
                if (d < bestDistance) {
                    bestDistance = d;
                    group.libraryTile = t;
                }
            }
        }
    }
    return groups;
}
