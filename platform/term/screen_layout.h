// Where the 80x25 console lies in a terminal of any size: centred, with
// black around it; a smaller terminal cannot show it.
#pragma once

namespace frontend {

struct ScreenLayout {
    int rows = 0, cols = 0;          // the terminal's size
    int top = 0, left = 0;           // terminal position of the console's top-left cell
    bool too_small = false;          // the console does not fit
    bool last_cell_scrolls = false;  // writing the bottom-right cell scrolls the screen

    // How many cells of terminal row `row` can be written, from column 0.
    int writable(int row) const { return row == rows - 1 && last_cell_scrolls ? cols - 1 : cols; }
};

ScreenLayout lay_out(int terminal_rows, int terminal_cols, bool last_cell_scrolls);

}  // namespace frontend
