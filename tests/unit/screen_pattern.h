// A screen whose every cell differs from every other, to see what a drawing
// operation touched and what it left alone.
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "platform/console.h"

using ScreenCells = std::array<unsigned char, dos::screen_bytes>;

inline ScreenCells screen_cells() {
    ScreenCells s;
    std::copy(dos::screen_memory(), dos::screen_memory() + dos::screen_bytes, s.begin());
    return s;
}

// Character from the column, attribute from the row; returns the cells.
inline ScreenCells fill_pattern() {
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            unsigned char* p = dos::screen_memory() + ((row - 1) * 80 + col - 1) * 2;
            p[0] = static_cast<unsigned char>(0x20 + col);
            p[1] = static_cast<unsigned char>(row);
        }
    return screen_cells();
}

// One row's 160 bytes.
inline std::string row_bytes(const ScreenCells& s, int row) {
    return std::string(reinterpret_cast<const char*>(&s[(row - 1) * 160]), 160);
}

inline int cell_offset(int col, int row) { return ((row - 1) * 80 + col - 1) * 2; }
