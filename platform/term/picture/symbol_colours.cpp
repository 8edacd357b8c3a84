/*
 * Keeps a symbol picture in step with a changing palette. Learning counts, for each cell, how many
 * pixels of each register went to its foreground and its background; recolouring averages the new
 * palette over those counts, so the pixels are not read again. The shares of all cells lie in one
 * list, and a second list says where each cell's begin. The last function compares two sets of
 * cells and writes only those that look different.
 */
#include "platform/term/picture/symbol_colours.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/term/sequence_text.h"
#include "platform/text/utf8.h"
#include "platform/vga.h"

namespace frontend {
namespace {

// Squared distance in RGB; alpha is ignored, and no root is needed since the results are only
// compared with each other.
int distance(const std::uint8_t* rgba, std::uint32_t rgb) {
    const int dr = rgba[0] - static_cast<int>(rgb >> 16 & 0xFF), dg = rgba[1] - static_cast<int>(rgb >> 8 & 0xFF),
              db = rgba[2] - static_cast<int>(rgb & 0xFF);
    return dr * dr + dg * dg + db * db;
}

}  // namespace

void SymbolColours::learn(const unsigned char* pixels, const Palette& palette, int cols, int rows,
                          const std::vector<SymbolCell>& cells) {
    pixels_.assign(pixels, pixels + dos::vga_bytes);
    cells_ = cells;
    shares_.clear();
    // Cell i owns the shares from first_share_[i] up to first_share_[i + 1], so the list starts
    // with 0 and gains one end for each cell.
    first_share_.assign(1, 0);
    std::map<std::pair<int, bool>, int> counts;
    for (int y = 0; y < rows; ++y) {
        // At least one pixel row for each cell, even with more rows than pixels: with 400 rows
        // over 200 pixels, row 0 would span 0 to 0 and gets 0 to 1.
        const int top = y * dos::vga_height / rows, bottom = std::max(top + 1, (y + 1) * dos::vga_height / rows);
        for (int x = 0; x < cols; ++x) {
            const int left = x * dos::vga_width / cols, right = std::max(left + 1, (x + 1) * dos::vga_width / cols);
            const SymbolCell& cell = cells[static_cast<std::size_t>(y * cols + x)];
            counts.clear();
            for (int py = top; py < bottom; ++py)
                for (int px = left; px < right; ++px) {
                    const int reg = pixels[py * dos::vga_width + px];
                    // A pixel equally near to both colours counts as background.
                    const bool fg = distance(palette[reg], cell.fg) < distance(palette[reg], cell.bg);
                    ++counts[{reg, fg}];
                }
            for (const auto& [key, n] : counts)
                shares_.push_back({static_cast<std::uint8_t>(key.first), key.second, static_cast<std::uint16_t>(n)});
            first_share_.push_back(static_cast<std::uint32_t>(shares_.size()));
        }
    }
}

bool SymbolColours::learned_from(const unsigned char* pixels) const {
    return pixels_.size() == dos::vga_bytes && std::memcmp(pixels_.data(), pixels, dos::vga_bytes) == 0;
}

void SymbolColours::recolour(const Palette& palette, std::vector<SymbolCell>& cells) const {
    // Starts from the learned cells, so symbols come back and whatever the caller passed in is
    // overwritten.
    cells = cells_;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        unsigned sum[2][3] = {}, n[2] = {};
        for (std::uint32_t s = first_share_[i]; s < first_share_[i + 1]; ++s) {
            const Share& share = shares_[s];
            for (int k = 0; k < 3; ++k) sum[share.fg][k] += palette[share.reg][k] * share.count;
            n[share.fg] += share.count;
        }
        std::uint32_t colour[2];
        for (int part = 0; part < 2; ++part) {
            // Otherwise a symbol whose pixels all fell to one side would have a colour with
            // nothing to average.
            const int from = n[part] ? part : 1 - part;  // a part with no pixels takes the other's colour
            colour[part] = 0;
            for (int k = 0; k < 3; ++k)
                colour[part] = colour[part] << 8 | (n[from] ? (sum[from][k] + n[from] / 2) / n[from] : 0);
        }
        cells[i].bg = colour[0];
        cells[i].fg = colour[1];
    }
}

namespace {

// A cell in one colour shows the same as a space in it or a full block.
constexpr char32_t full_block = U'\u2588';

long flat_colour(const SymbolCell& c) {
    // With equal colours the symbol does not matter. Colours are never negative, which leaves -1
    // free to mean two colours are visible.
    if (c.symbol == U' ' || c.fg == c.bg) return c.bg;
    if (c.symbol == full_block) return c.fg;
    return -1;
}

bool looks_same(const SymbolCell& a, const SymbolCell& b) {
    const long fa = flat_colour(a);
    // A flat cell equals another flat cell of its colour, whatever the symbols; if only one of the
    // two is flat they differ.
    return fa >= 0 ? fa == flat_colour(b) : a == b;
}

}  // namespace

void append_changed_cells(std::string& out, const std::vector<SymbolCell>& was, const std::vector<SymbolCell>& now,
                          int cols, int rows, int row, int col) {
    long fg = -1, bg = -1;  // colours in force, -1 unknown
    const auto set_colours = [&](long want_fg, long want_bg) {
        // A wanted colour of -1 means the symbol does not show it, so it is left as it is. When
        // both change they share one sequence, joined by a semicolon.
        const bool new_fg = want_fg >= 0 && want_fg != fg, new_bg = want_bg >= 0 && want_bg != bg;
        if (!new_fg && !new_bg) return;
        out += "\033[";
        if (new_fg) {
            out += "38;2;";
            append_rgb(out, static_cast<std::uint32_t>(want_fg));
            fg = want_fg;
        }
        if (new_bg) {
            if (new_fg) out += ';';
            out += "48;2;";
            append_rgb(out, static_cast<std::uint32_t>(want_bg));
            bg = want_bg;
        }
        out += 'm';
    };
    for (int y = 0; y < rows; ++y) {
        int at = -1;  // the column the cursor is at
        for (int x = 0; x < cols; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * cols + x);
            const SymbolCell& cell = now[i];
            // Cells beyond the end of `was` count as changed, so an empty `was` sends the whole
            // picture.
            if (i < was.size() && looks_same(was[i], cell)) continue;
            // After a write the cursor is one column on, so adjacent cells need no move. With the
            // cursor at 3 and the next change at 5, this sends a move of 2. The first change in a
            // row gets an absolute position instead.
            if (at >= 0 && at < x) {  // forward in the row
                out += "\033[";
                append_number(out, static_cast<unsigned>(x - at));
                out += 'C';
            } else if (at != x) {
                out += "\033[";
                append_number(out, static_cast<unsigned>(row + y));
                out += ';';
                append_number(out, static_cast<unsigned>(col + x));
                out += 'H';
            }
            const long flat = flat_colour(cell);
            if (flat >= 0) {
                // Whichever of the two needs no change of colour, else a space.
                if (flat == fg) {
                    out += "\u2588";
                } else {
                    // Sends nothing when the background already has this colour; the foreground
                    // stays in force for later cells.
                    set_colours(-1, flat);
                    out += ' ';
                }
            } else {
                set_colours(cell.fg, cell.bg);
                out += text::utf8_of(cell.symbol);
            }
            at = x + 1;
        }
    }
}

}  // namespace frontend
