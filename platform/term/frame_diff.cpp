/*
 * Turns a console frame into terminal output by comparing it with shown_, the copy of what the
 * terminal displays. repaint() writes the whole terminal and brings that copy up to date; update()
 * relies on it, first scrolling bands of rows that moved, then sending the cells that still
 * differ. The constructor works out the looks and byte costs that row planning uses. Whatever is
 * appended to `out` must also be recorded in shown_ or row_unknown_, or later updates skip cells
 * that are wrong on the terminal.
 */
#include "platform/term/frame_diff.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace frontend {
namespace {

constexpr int cols = dos::screen_cols;
constexpr int rows = dos::screen_rows;
constexpr int row_bytes = cols * 2;

}  // namespace

FrameDiff::FrameDiff(const ScreenSequences& sequences, TextPen& pen, bool fills_with_colours)
    : sequences_(sequences), pen_(pen), fills_with_colours_(fills_with_colours) {
    // Here b stands for a character in the glyph tables and for an attribute in the look tables,
    // so a cell's two bytes index different tables.
    for (int b = 0; b < 256; ++b) {
        const std::string& glyph = pen_.glyph(static_cast<unsigned char>(b));
        looks_.glyph_bytes[b] = static_cast<std::uint8_t>(glyph.size());
        looks_.blank_glyph[b] = glyph == " ";
        // In mono both colours are -1: a plain space gets look -1 and a reversed one -3 - (-1) =
        // -2, so the two stay distinct.
        const CellStyle s = style_for(static_cast<std::uint8_t>(b), pen_.mode());
        looks_.hidden[b] = s.hidden;
        // A space shows its background, or in reverse video its foreground.
        looks_.blank_look[b] = s.reverse ? -3 - s.fg : s.bg;
    }
    looks_.can_erase = fills_with_colours && !sequences.erase_line.empty();
    looks_.erase_look = looks_.blank_look[0x07];
    looks_.erase_bytes = static_cast<int>(sequences.erase_line.size());
    // One sample jump, over 10 columns or to position 10, 10, gives the cost used for every skip,
    // whatever its real length.
    looks_.jump_bytes =
        static_cast<int>(sequences.can_forward() ? sequences.forward(10).size() : sequences.cursor_to(10, 10).size());
    looks_.attribute_bytes = pen_.colour_bytes();

    ScrollMeans& m = scroll_means_;
    // The callables set here keep a reference to the caller's `sequences`, which must therefore
    // outlive this object.
    if (sequences.can_set_region())
        m.region = [&sequences](int top, int bottom) { return sequences.region(top, bottom); };
    m.index = sequences.index;
    m.reverse_index = sequences.reverse_index;
    // An empty sequence for one line means the terminal lacks the ability, and the callable stays
    // unset.
    if (!sequences.insert_lines(1).empty())
        m.insert_lines = [&sequences](int count) { return sequences.insert_lines(count); };
    if (!sequences.delete_lines(1).empty())
        m.delete_lines = [&sequences](int count) { return sequences.delete_lines(count); };
    m.move_to_row = [&sequences](int row) { return sequences.cursor_to(row, 0); };
}

void FrameDiff::repaint(std::string& out, const unsigned char* cells, const ScreenLayout& layout) {
    pen_.forget();
    for (int r = 0; r < layout.rows; ++r) {
        sequences_.append_cursor_to(out, r, 0);
        const bool inside = r >= layout.top && r < layout.top + rows;
        const int width = layout.writable(r);
        if (!inside) {
            pen_.blank(out, width);
            continue;
        }
        pen_.blank(out, layout.left);
        const unsigned char* row = cells + (r - layout.top) * row_bytes;
        // A row with fewer writable columns loses its last cells: with left 0 and width 79, column
        // 79 is not sent.
        for (int c = 0; c < cols && layout.left + c < width; ++c) pen_.put(out, row[2 * c], row[2 * c + 1]);
        pen_.blank(out, width - layout.left - cols);
    }
    std::memcpy(shown_.data(), cells, shown_.size());
    row_unknown_.fill(false);
}

void FrameDiff::update(std::string& out, const unsigned char* cells, const ScreenLayout& layout) {
    // Scrolling comes first because it rearranges shown_; the cell comparison then has to start
    // from the rows as the scroll left them.
    shift_moved_rows(out, cells, layout);
    send_changed_cells(out, cells, layout);
}

// To console column `col` of terminal row `row`, the cursor standing at
// console column `at` of it (-1 when unknown): forward where that is shorter.
void FrameDiff::move_in_row(std::string& out, int row, int& at, int col, int left) {
    if (at == col) return;
    if (at >= 0 && col > at && sequences_.can_forward()) {
        const std::size_t before = out.size();
        sequences_.append_forward(out, col - at);
        // The forward move is written first and measured; above 8 bytes it is cut off again and
        // replaced by an absolute position.
        if (out.size() - before > 8) {
            out.resize(before);
            sequences_.append_cursor_to(out, row, left + col);
        }
    } else {
        sequences_.append_cursor_to(out, row, left + col);
    }
    at = col;
}

// Bands of rows that moved since the last presentation go out as the
// terminal's scroll, so that they are not sent again.
void FrameDiff::shift_moved_rows(std::string& out, const unsigned char* cells, const ScreenLayout& layout) {
    scroll_means_.screen_rows = layout.rows;
    // Each pass applies its shift to shown_, so the next one can find another band that moved;
    // after three, the remaining differences go out as cells.
    for (int pass = 0; pass < 3; ++pass) {
        const std::optional<RowShift> shift = find_row_shift(shown_.data(), cells, rows, row_bytes);
        if (!shift) return;
        const RowShift on_terminal{layout.top + shift->top, layout.top + shift->bottom, shift->amount};
        const bool below_blank = blank_below(shift->bottom + 1);
        // The sequence is worked out again only when the shift, the terminal's height or
        // below_blank differs from last time. Anything else scroll_sequence() comes to depend on
        // must join this comparison, or a stale sequence is sent.
        if (on_terminal.top != last_scroll_.top || on_terminal.bottom != last_scroll_.bottom ||
            on_terminal.amount != last_scroll_.amount || layout.rows != last_scroll_rows_ ||
            below_blank != last_below_blank_) {
            last_scroll_ = on_terminal;
            last_scroll_rows_ = layout.rows;
            last_below_blank_ = below_blank;
            last_moves_ = scroll_sequence(scroll_means_, on_terminal, below_blank);
        }
        const std::string& moves = last_moves_;
        // Without a usable scroll shown_ stays as it was, and send_changed_cells() sends the moved
        // rows as ordinary changes.
        if (moves.empty()) return;
        // The rows that come in take the colours in force: black where known.
        if (pen_.fill_in_force() != looks_.blank_look[0x07]) {
            pen_.choose(0x07);
            pen_.apply(out);
        }
        out += moves;
        apply_row_shift(shown_.data(), row_bytes, *shift);
        for (int r = first_row_in(*shift); r <= last_row_in(*shift); ++r) {
            unsigned char* row = shown_.data() + r * row_bytes;
            // Where scrolling fills with the colours in force, the new rows are known to be black
            // blanks, so only their other cells need sending. Elsewhere their contents are unknown
            // and the whole row is planned afresh.
            if (fills_with_colours_) {
                for (int c = 0; c < cols; ++c) row[2 * c] = ' ', row[2 * c + 1] = 0x07;
            } else {
                row_unknown_[r] = true;
                // The scroll moves whole terminal rows, margins included, and send_changed_cells()
                // writes only the console's columns, so the margins are redrawn here.
                draw_surround(out, layout.top + r, layout);
            }
        }
    }
}

// The console's rows from `console_row` down show black blanks, as the
// surround below the console does and as a row scrolled in shows where erasing
// fills with the colours in force.
bool FrameDiff::blank_below(int console_row) const {
    if (!fills_with_colours_) return false;
    const int black = looks_.blank_look[0x07];
    // For a band that ends on the last of 25 rows, console_row is 25 and both loops have nothing
    // to check, so the answer is true.
    for (int i = console_row * cols; i < rows * cols; ++i) {
        const unsigned char* cell = shown_.data() + 2 * i;
        if (!looks_.blank(cell) || looks_.blank_look[cell[1]] != black) return false;
    }
    for (int r = console_row; r < rows; ++r)
        if (row_unknown_[r]) return false;
    return true;
}

// A row's first span starts from the row's first cell where writing the
// cells before it in the same attribute is shorter than placing the cursor
// past them ("ESC[24H x" against "ESC[24;2H").
void FrameDiff::reach_row_start(RowPlan::Span& first, const unsigned char* now, int row, int left) const {
    if (first.start == 0 || first.start > 2) return;
    std::size_t through = sequences_.cursor_to(row, left).size();
    for (int c = 0; c < first.start; ++c) {
        // A change of attribute on the way would cost colour bytes that this sum does not count.
        if (now[2 * c + 1] != now[2 * first.start + 1]) return;
        through += looks_.glyph_bytes[now[2 * c]];
    }
    // For the blank in "ESC[24H x" that is 5 + 1 = 6 bytes against 7. On a tie the span keeps its
    // start.
    if (through < sequences_.cursor_to(row, left + first.start).size()) first.start = 0;
}

// The black cells left and right of the console in terminal row `row`.
void FrameDiff::draw_surround(std::string& out, int row, const ScreenLayout& layout) {
    if (layout.left > 0) {
        sequences_.append_cursor_to(out, row, 0);
        pen_.blank(out, layout.left);
    }
    // In a 100-column row with left 10 this is 100 - 10 - 80 = 10; it is zero or less when the
    // console reaches the writable edge.
    const int right = layout.writable(row) - layout.left - cols;
    if (right > 0) {
        sequences_.append_cursor_to(out, row, layout.left + cols);
        pen_.blank(out, right);
    }
}

void FrameDiff::send_changed_cells(std::string& out, const unsigned char* cells, const ScreenLayout& layout) {
    for (int r = 0; r < rows; ++r) {
        const unsigned char* now = cells + r * row_bytes;
        unsigned char* was = shown_.data() + r * row_bytes;
        if (!row_unknown_[r] && std::memcmp(now, was, row_bytes) == 0) continue;
        const int row = layout.top + r;
        const int writable = std::min(cols, layout.writable(row) - layout.left);
        // An unknown row passes no old contents, since shown_ says nothing reliable about it.
        plan_row(looks_, now, row_unknown_[r] ? nullptr : was, cols, writable, plan_);
        if (!plan_.spans.empty()) reach_row_start(plan_.spans.front(), now, row, layout.left);
        // The cursor's column is unknown at the start of a row, which makes the first move
        // absolute.
        int at = -1;
        for (const RowPlan::Span& span : plan_.spans) {
            move_in_row(out, row, at, span.start, layout.left);
            for (int c = span.start; c < span.end; ++c) pen_.put(out, now[2 * c], now[2 * c + 1]);
            at = span.end;
        }
        if (plan_.erase_from >= 0) {
            move_in_row(out, row, at, plan_.erase_from, layout.left);
            // Erasing fills with the colours in force, so black is chosen first unless the current
            // fill already looks the same.
            if (pen_.fill_in_force() != looks_.erase_look) {
                pen_.choose(0x07);
                pen_.apply(out);
            }
            out += sequences_.erase_line;
        }
        // Recording the row also ends its unknown state; from here on an unchanged row is skipped
        // by the memcmp above.
        std::memcpy(was, now, row_bytes);
        row_unknown_[r] = false;
    }
}

}  // namespace frontend
