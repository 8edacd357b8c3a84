// Text-mode art as cells: what the readers produce and the encoder takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

constexpr int max_cols = 80;
constexpr int max_rows = 25;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

// An 80-column picture of up to 25 rows. A cell the art never wrote is not
// covered: it stands for an empty cell on black.
struct Picture {
    int rows = 0;
    std::vector<Cell> cells;           // rows * max_cols
    std::vector<bool> covered;         // rows * max_cols
    bool ice_colours = false;          // attribute bit 7 means a bright background
    std::vector<std::string> notices;  // what was read other than as written: crops, conversions

    explicit Picture(int row_count = 0)
        : rows(row_count), cells(row_count * max_cols), covered(row_count * max_cols, false) {}

    // Grows the picture to hold row `row` (0-based).
    void reach_row(int row) {
        if (row < rows) return;
        rows = row + 1;
        cells.resize(rows * max_cols);
        covered.resize(rows * max_cols, false);
    }
    Cell& at(int col, int row) { return cells[row * max_cols + col]; }
    const Cell& at(int col, int row) const { return cells[row * max_cols + col]; }
    bool is_covered(int col, int row) const { return covered[row * max_cols + col]; }
    void put(int col, int row, Cell cell) {
        reach_row(row);
        at(col, row) = cell;
        covered[row * max_cols + col] = true;
    }
};

}  // namespace art
