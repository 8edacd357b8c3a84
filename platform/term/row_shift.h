// A band of whole rows that moved up or down between what the terminal shows
// and the next frame, so that the terminal can move the rows itself.
#pragma once

#include <optional>

namespace frontend {

struct RowShift {
    int top = 0, bottom = 0;  // the band, both rows in it
    int amount = 0;           // rows moved: > 0 down, < 0 up
};

// The shift that, done on `shown`, makes the most rows equal to `next` that
// are not equal now (`rows` rows of `row_bytes` bytes each); none when it saves
// fewer than `min_gain` rows or only rows that stay equal anyway.
std::optional<RowShift> find_row_shift(const unsigned char* shown, const unsigned char* next, int rows, int row_bytes,
                                       int max_amount = 4, int min_gain = 2);

// Moves the rows of `cells` as the terminal does; the rows that come in keep
// their old bytes, for the caller to set to what the terminal shows there.
void apply_row_shift(unsigned char* cells, int row_bytes, const RowShift& shift);

// The first and last row that come into the band with the shift.
inline int first_row_in(const RowShift& s) { return s.amount > 0 ? s.top : s.bottom + s.amount + 1; }
inline int last_row_in(const RowShift& s) { return s.amount > 0 ? s.top + s.amount - 1 : s.bottom; }

}  // namespace frontend
