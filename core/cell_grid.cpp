/*
 * Backs CellGrid with one calloc block released through free. Each row is blanked lazily under a
 * mutex, with a per-row atomic count of reached columns. Assignment copies only the columns the
 * source row has reached.
 */
#include "core/cell_grid.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kGridCells = std::size_t(kGridCapacity) * kGridCapacity;

void makeBlank(TCell& cell)
{
    std::memset(static_cast<void*>(&cell), 0, sizeof cell);
    cell.TileID = -1;
}

}  // namespace

CellGrid::CellGrid() : block_(static_cast<TCell*>(std::calloc(kGridCells, sizeof(TCell)))), cells_(block_.get())
{
    // calloc returns null on failure, which is reported as bad_alloc.
    if (!cells_) throw std::bad_alloc();
}

void CellGrid::FreeBlock::operator()(TCell* block) const { std::free(block); }

CellGrid& CellGrid::operator=(const CellGrid& other)
{
    if (this == &other) return *this;
    for (int r = 0; r < kGridCapacity; ++r) {
        const int theirs = other.reached(r);
        const int ours = reached(r);
        const std::span<const TCell> from = other[r].first(theirs);
        std::memcpy(static_cast<void*>((*this)[r].first(theirs).data()), from.data(), from.size_bytes());
        // `ours` was read before first(theirs) grew our row; with theirs 40 and ours 60, columns
        // 40 to 59 are blanked and the row stays reached to 60.
        for (int c = theirs; c < ours; ++c) makeBlank(cells_[std::size_t(r) * kGridCapacity + std::size_t(c)]);
    }
    return *this;
}

std::ptrdiff_t CellGrid::placeOf(const TCell& cell) const
{
    const auto at = reinterpret_cast<std::uintptr_t>(&cell);
    const auto start = reinterpret_cast<std::uintptr_t>(cells_);
    if (at < start || at >= start + kGridCells * sizeof(TCell)) return -1;
    return std::ptrdiff_t((at - start) / sizeof(TCell));
}

void CellGrid::reachSlowly(int row, int columns) const
{
    std::lock_guard lock(reaching_);
    std::atomic<int>& done = reached_[std::size_t(row)];
    // Another thread may have reached further while this one waited on the lock; the loop then
    // does nothing.
    const int from = done.load(std::memory_order_relaxed);
    // The block's zeros are a blank cell but for its TileID.
    for (int c = from; c < columns; ++c) cells_[std::size_t(row) * kGridCapacity + std::size_t(c)].TileID = -1;
    // Pairs with the acquire load in reached(), so a thread that sees the new count also sees the
    // TileIDs written above.
    if (columns > from) done.store(columns, std::memory_order_release);
}
