/*
 * Centres the console in the terminal, or places it at row and column 0 when either dimension is
 * too small.
 */
#include "platform/term/screen_layout.h"

#include "platform/console.h"

namespace frontend {

ScreenLayout lay_out(int terminal_rows, int terminal_cols, bool last_cell_scrolls) {
    ScreenLayout l;
    l.rows = terminal_rows;
    l.cols = terminal_cols;
    l.last_cell_scrolls = last_cell_scrolls;
    l.too_small = l.rows < dos::screen_rows || l.cols < dos::screen_cols;
    // The division rounds down, so an odd spare row goes below: 30 rows for 25 give top 2.
    l.top = l.too_small ? 0 : (l.rows - dos::screen_rows) / 2;
    l.left = l.too_small ? 0 : (l.cols - dos::screen_cols) / 2;
    return l;
}

}  // namespace frontend
