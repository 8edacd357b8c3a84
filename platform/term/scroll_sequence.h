// The bytes that make a terminal move a band of its rows, from the means its
// terminfo entry offers: a scroll region with index or reverse index, or
// deleting and inserting lines.
#pragma once

#include <functional>
#include <string>

#include "platform/term/row_shift.h"

namespace frontend {

// Each means is empty when the terminal lacks it. Rows are 0-based.
struct ScrollMeans {
    std::function<std::string(int top, int bottom)> region;            // csr; also homes the cursor
    std::string index, reverse_index;                                  // ind, ri
    std::function<std::string(int count)> insert_lines, delete_lines;  // il / il1, dl / dl1
    std::function<std::string(int row)> move_to_row;                   // the cursor to the row's first column
    int screen_rows = 0;
};

// The shortest sequence that moves the band; empty when the terminal has no
// means to. The rows that come in are blank in the colours in force (or the
// terminal's default colours without bce); the cursor is left anywhere.
// `below_blank`: every row below the band shows what a row coming in shows,
// so that lines deleted above them need none inserted below.
std::string scroll_sequence(const ScrollMeans& means, const RowShift& shift, bool below_blank = false);

}  // namespace frontend
