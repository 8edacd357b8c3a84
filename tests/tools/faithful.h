// The checks that hold for every crunched picture: the decoded screen shows
// the picture, and the bytes keep the rules of the stored data.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/crunched_walk.h"
#include "tools/crunch/encoder.h"

namespace crunch_test {

using art::Cell;
using art::EncodeOptions;
using art::Picture;

inline Cell cell_of(const Image& image, int col, int row) {
    const int at = (row * 80 + col) * 2;
    return {image[at], image[at + 1]};
}

// The last column a row must write: cells after it look like a cleared screen.
inline int last_needed_col(const Picture& picture, int row, bool free_blanks) {
    for (int col = 79; col >= 0; --col) {
        if (!picture.is_covered(col, row)) continue;
        const Cell c = picture.at(col, row);
        const bool blank = (c.ch == ' ' || c.ch == 0 || c.ch == 0xFF) && (c.attr & 0xF0) == 0;
        if (c == Cell{' ', 0x0F} || (free_blanks && blank)) continue;
        return col;
    }
    return -1;
}

// Checks everything the encoder promises for one picture; used on made-up and real art.
inline void expect_faithful(const Picture& picture, const EncodeOptions& options = {}) {
    const std::vector<std::uint8_t> data = crunch(picture, options);
    const crunch_test::Walk w = walk(data);
    for (const std::string& f : w.faults) ADD_FAILURE() << f;

    // Rows after the last drawn row are reached by no code at all.
    int last_row = -1;
    for (int row = 0; row < picture.rows; ++row)
        if (last_needed_col(picture, row, options.free_blanks) >= 0) last_row = row;
    EXPECT_EQ(w.next_rows, std::max(last_row + 1, 1) + options.extra_next_rows);
    EXPECT_EQ(w.trailing_next_rows,
              (last_row >= 0 ? 1 : w.next_rows - options.extra_next_rows) + options.extra_next_rows);
    for (int row = 0; row <= last_row; ++row)
        EXPECT_EQ(w.last_col[row], last_needed_col(picture, row, options.free_blanks)) << "row " << row + 1;

    const Image image = decode(data);
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            const Cell got = cell_of(image, col, row);
            const bool inside = row < picture.rows;
            const Cell want = inside ? picture.at(col, row) : Cell{' ', 0x0F};
            const bool blank_wanted =
                inside && (!picture.is_covered(col, row) ||
                           (options.free_blanks && (want.ch == ' ' || want.ch == 0 || want.ch == 0xFF) &&
                            (want.attr & 0xF0) == 0));
            if (blank_wanted) {
                EXPECT_TRUE(got.ch == ' ' && (got.attr & 0xF0) == 0)
                    << "cell " << col + 1 << "," << row + 1 << " should show nothing on black";
            } else {
                EXPECT_EQ(got.ch, want.ch) << "cell " << col + 1 << "," << row + 1;
                EXPECT_EQ(got.attr, want.attr) << "cell " << col + 1 << "," << row + 1;
            }
        }
}

}  // namespace crunch_test
