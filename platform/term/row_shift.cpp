/*
 * Finds a band of rows that the terminal could move itself, and applies such a move to a copy of
 * its cells. The search tries each distance in both directions, finds runs of rows that match at
 * that offset, and scores each by the rows it repairs minus the rows it spoils.
 */
#include "platform/term/row_shift.h"

#include <cstring>

namespace frontend {

std::optional<RowShift> find_row_shift(const unsigned char* shown, const unsigned char* next, int rows, int row_bytes,
                                       int max_amount, int min_gain) {
    const auto same = [&](int next_row, int shown_row) {
        return std::memcmp(next + next_row * row_bytes, shown + shown_row * row_bytes, row_bytes) == 0;
    };
    int changed = 0;
    for (int r = 0; r < rows; ++r) changed += !same(r, r);
    // No shift can repair more rows than are wrong now.
    if (changed < min_gain) return std::nullopt;
    std::optional<RowShift> best;
    // A shift must beat this, so it needs at least min_gain; on a tie the one found first stays,
    // which is the shorter distance.
    int best_gain = min_gain - 1;
    for (int d = 1; d <= max_amount && d < rows; ++d) {
        for (const int amount : {-d, d}) {
            // Runs of rows r with next[r] == shown[r - amount].
            for (int r = amount > 0 ? amount : 0; r < (amount > 0 ? rows : rows - d);) {
                if (!same(r, r - amount)) {
                    ++r;
                    continue;
                }
                const int first = r;
                int gain = 0;
                // Moves the outer loop's r along, so the next search starts after this run.
                for (; r < (amount > 0 ? rows : rows - d) && same(r, r - amount); ++r)
                    if (!same(r, r)) ++gain;
                // The band also covers the rows the run came from: rows 5 to 9 moved down by 2
                // give the band 3 to 9, moved up by 2 the band 5 to 11.
                const RowShift shift =
                    amount > 0 ? RowShift{first - d, r - 1, amount} : RowShift{first, r - 1 + d, amount};
                // Rows that come in were perhaps right already: they are lost.
                for (int k = first_row_in(shift); k <= last_row_in(shift); ++k)
                    if (same(k, k)) --gain;
                if (gain > best_gain) best_gain = gain, best = shift;
            }
        }
    }
    return best;
}

void apply_row_shift(unsigned char* cells, int row_bytes, const RowShift& shift) {
    const int d = shift.amount > 0 ? shift.amount : -shift.amount;
    const int kept = shift.bottom - shift.top + 1 - d;
    if (kept <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(kept) * static_cast<std::size_t>(row_bytes);
    // Source and target can overlap, hence memmove.
    if (shift.amount > 0)
        std::memmove(cells + (shift.top + d) * row_bytes, cells + shift.top * row_bytes, bytes);
    else
        std::memmove(cells + shift.top * row_bytes, cells + (shift.top + d) * row_bytes, bytes);
}

}  // namespace frontend
