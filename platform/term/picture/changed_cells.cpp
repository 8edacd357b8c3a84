#include "platform/term/picture/changed_cells.h"

#include "platform/text/utf8.h"

namespace frontend {
namespace {

// A cell in one colour shows the same as a space in it or a full block.
constexpr char32_t full_block = U'\u2588';

long flat_colour(const SymbolCell& c) {
    if (c.symbol == U' ' || c.fg == c.bg) return c.bg;
    if (c.symbol == full_block) return c.fg;
    return -1;
}

bool looks_same(const SymbolCell& a, const SymbolCell& b) {
    const long fa = flat_colour(a);
    return fa >= 0 ? fa == flat_colour(b) : a == b;
}

}  // namespace

void append_changed_cells(std::string& out, const std::vector<SymbolCell>& was, const std::vector<SymbolCell>& now,
                          const Placement& at_cells, const ScreenSequences& sequences, CellPen& pen) {
    const int cols = at_cells.cols, rows = at_cells.rows;
    std::string jump, forward;
    for (int y = 0; y < rows; ++y) {
        int at = -1;  // the column the cursor is at
        for (int x = 0; x < cols; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * cols + x);
            const SymbolCell& cell = now[i];
            if (i < was.size() && looks_same(was[i], cell)) continue;
            if (at != x) {
                jump.clear(), forward.clear();
                sequences.append_cursor_to(jump, at_cells.row - 1 + y, at_cells.col - 1 + x);
                if (at >= 0) sequences.append_forward(forward, x - at);  // forward in the row, where shorter
                out += !forward.empty() && forward.size() < jump.size() ? forward : jump;
            }
            const long flat = flat_colour(cell);
            // A cell of one colour is a space on it (no seams between rows of full
            // blocks), a full block only where the colour cannot be a background.
            if (flat >= 0 && !pen.background_has(static_cast<std::uint32_t>(flat))) {
                pen.set(out, flat, CellPen::any);
                out += "\u2588";
            } else if (flat >= 0) {
                pen.set(out, CellPen::any, flat);
                out += ' ';
            } else {
                pen.set(out, cell.fg, cell.bg);
                out += text::utf8_of(cell.symbol);
            }
            at = x + 1;
        }
    }
}

}  // namespace frontend
