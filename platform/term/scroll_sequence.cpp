/*
 * Turns a row shift into terminal bytes by building up to two candidates, one with a scroll region
 * and one with line deletion and insertion. A candidate whose means are missing comes back empty,
 * and the shorter of the remaining ones wins, the region on a tie.
 */
#include "platform/term/scroll_sequence.h"

namespace frontend {
namespace {

std::string repeated(const std::string& s, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += s;
    return out;
}

std::string with_region(const ScrollMeans& m, const RowShift& s, int d) {
    const std::string& step = s.amount > 0 ? m.reverse_index : m.index;
    if (!m.region || !m.move_to_row || step.empty()) return {};
    // Index scrolls only at the region's bottom row and reverse index only at its top, hence the
    // move. The full-screen region is set again afterwards, or later scrolling would stay inside
    // the band.
    return m.region(s.top, s.bottom) + m.move_to_row(s.amount > 0 ? s.top : s.bottom) + repeated(step, d) +
           m.region(0, m.screen_rows - 1);
}

// Lines deleted at one end of the band and inserted at the other: the rows
// below the band go up and come back down.
std::string with_lines(const ScrollMeans& m, const RowShift& s, int d, bool below_blank) {
    if (!m.insert_lines || !m.delete_lines || !m.move_to_row) return {};
    const std::string insert = m.insert_lines(d), remove = m.delete_lines(d);
    if (insert.empty() || remove.empty()) return {};
    const bool band_reaches_bottom = s.bottom >= m.screen_rows - 1;
    if (s.amount < 0 && below_blank) return m.move_to_row(s.top) + remove;
    if (s.amount < 0) {
        std::string out = m.move_to_row(s.top) + remove;
        // For rows 5 to 10 moving up by 2, deleting at row 5 pulls row 11 up to 9, and inserting
        // two lines at row 9 pushes it back.
        if (!band_reaches_bottom) out += m.move_to_row(s.bottom - d + 1) + insert;
        return out;
    }
    std::string out;
    if (!band_reaches_bottom) out += m.move_to_row(s.bottom - d + 1) + remove;
    return out + m.move_to_row(s.top) + insert;
}

}  // namespace

std::string scroll_sequence(const ScrollMeans& means, const RowShift& shift, bool below_blank) {
    const int d = shift.amount > 0 ? shift.amount : -shift.amount;
    // At least one row of the band must survive: rows 4 to 6 can move by 2 at most.
    if (d == 0 || d > shift.bottom - shift.top) return {};
    const std::string a = with_region(means, shift, d), b = with_lines(means, shift, d, below_blank);
    if (a.empty()) return b;
    if (b.empty()) return a;
    return b.size() < a.size() ? b : a;
}

}  // namespace frontend
