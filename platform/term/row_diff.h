// Which cells of a row to send so that the terminal shows the new row: runs
// of changed cells, joined through short unchanged gaps where writing the gap
// costs less than moving the cursor over it, and a blank tail cleared with
// erase-to-end-of-line where that leaves exactly the right colours.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace frontend {

// What the terminal makes of cells (two bytes: character, attribute), and
// what its sequences cost, in bytes.
struct CellLooks {
    std::array<std::uint8_t, 256> glyph_bytes{};  // each character as sent
    std::array<bool, 256> blank_glyph{};          // the character shows as a space
    std::array<bool, 256> hidden{};               // the attribute shows every character as a space
    std::array<int, 256> blank_look{};            // what a space in each attribute looks like
    bool can_erase = false;                       // erase-to-end-of-line leaves exactly the erase look
    int erase_look = 0;
    int jump_bytes = 8;       // a cursor move within the row
    int attribute_bytes = 8;  // a change of colours
    int erase_bytes = 3;

    bool blank(const unsigned char* cell) const { return blank_glyph[cell[0]] || hidden[cell[1]]; }
    // The two cells look the same on the terminal.
    bool same(const unsigned char* a, const unsigned char* b) const {
        return (a[0] == b[0] && a[1] == b[1]) || (blank(a) && blank(b) && blank_look[a[1]] == blank_look[b[1]]);
    }
};

struct RowPlan {
    struct Span {
        int start, end;  // columns written, end excluded
    };
    std::vector<Span> spans;
    int erase_from = -1;  // erase from this column to the end of the line; -1 for none
    std::vector<Span> scratch;
};

// The plan for one row of `cols` cells; cells from `writable` on cannot be
// written (the last cell of a terminal that scrolls when it is written).
// `was` is what the terminal shows, null when that is not known.
// `plan` is filled afresh; its storage is reused.
void plan_row(const CellLooks& looks, const unsigned char* now, const unsigned char* was, int cols, int writable,
              RowPlan& plan);

}  // namespace frontend
