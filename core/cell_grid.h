// The grid cells of a project: kGridCapacity rows of kGridCapacity cells in one block, reached as
// grid[row][column].
#pragma once

#include "core/project_types.h"

#include <QtGlobal>

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <span>

inline constexpr int kGridCapacity = 101;  // the grid holds 101 x 101 cells

// The block (about 27 MiB) comes zeroed from calloc, whose large blocks the system hands out as
// fresh pages that take no memory until written. A cell is made blank (zeros, TileID -1) the first
// time it is reached, and each row remembers how far it has been reached: a 60 x 60 mosaic takes
// memory for its own cells only. Reading a cell reaches it as writing does, so every cell reads
// as blank until something is stored in it, as if the whole grid had been blanked at once.
// Reaching is safe from several threads at once (the final render reads cells on every core).
class CellGrid {
public:
    // One row; its cells are reached column by column as they are asked for.
    template <typename Cell> class Row {
    public:
        Cell& operator[](int column) const
        {
            Q_ASSERT(column >= 0 && column < kGridCapacity);
            grid_->reach(row_, column + 1);
            return grid_->cells_[place(column)];
        }
        // Columns 0..columns-1 reached, as one run of cells (a file's row is read or written whole).
        std::span<Cell> first(int columns) const
        {
            Q_ASSERT(columns >= 0 && columns <= kGridCapacity);
            grid_->reach(row_, columns);
            return {grid_->cells_ + place(0), static_cast<std::size_t>(columns)};
        }
        // The whole row.
        Cell* begin() const { return first(kGridCapacity).data(); }
        Cell* end() const { return begin() + kGridCapacity; }

    private:
        friend class CellGrid;
        Row(const CellGrid* grid, int row) : grid_(grid), row_(row) {}
        std::size_t place(int column) const { return std::size_t(row_) * kGridCapacity + std::size_t(column); }
        const CellGrid* grid_;
        int row_;
    };

    CellGrid();
    CellGrid(const CellGrid&) = delete;
    // Every cell as `other` holds it; cells reached here but not there become blank again.
    CellGrid& operator=(const CellGrid& other);

    Row<TCell> operator[](int row)
    {
        Q_ASSERT(row >= 0 && row < kGridCapacity);
        return {this, row};
    }
    Row<const TCell> operator[](int row) const
    {
        Q_ASSERT(row >= 0 && row < kGridCapacity);
        return {this, row};
    }

    // Columns of the row reached so far; the cells beyond them are blank and take no memory.
    int reached(int row) const { return reached_[std::size_t(row)].load(std::memory_order_acquire); }
    // row x kGridCapacity + column of one of the grid's cells, -1 for any other cell (an addon
    // cell); reaches nothing.
    std::ptrdiff_t placeOf(const TCell& cell) const;

private:
    // Columns 0..columns-1 of the row made blank where they were not reached yet.
    void reach(int row, int columns) const
    {
        if (reached(row) < columns) reachSlowly(row, columns);
    }
    void reachSlowly(int row, int columns) const;

    struct FreeBlock {
        void operator()(TCell* block) const;
    };
    std::unique_ptr<TCell[], FreeBlock> block_;
    TCell* cells_;  // block_'s cells; reaching a cell changes it, reading it does not
    mutable std::array<std::atomic<int>, kGridCapacity> reached_{};
    mutable std::mutex reaching_;
};
