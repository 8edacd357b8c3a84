/*
 * Keeps for each cell how many pixels of each register count towards its foreground and its
 * background, so that new colours need no second pass over the pixels. learn() fills these counts
 * and learned_from() tells whether they still fit a frame; until learn() has run, recolour()
 * yields no cells. Both forms of recolour() start from a copy of the learned cells and replace
 * only the two colours, one by a weighted mean, the other by a vote.
 */
#include "platform/term/picture/symbol_colours.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/vga.h"

namespace frontend {

void SymbolColours::learn(const unsigned char* pixels, const Palette& palette, int cols, int rows,
                          const std::vector<SymbolCell>& cells) {
    pixels_.assign(pixels, pixels + dos::vga_bytes);
    cells_ = cells;
    shares_.clear();
    // The shares of cell i run from first_share_[i] up to, not including, first_share_[i + 1]. The
    // leading 0 and one entry per cell make that hold for the last cell too.
    first_share_.assign(1, 0);
    std::map<std::pair<int, bool>, int> counts;
    for (int y = 0; y < rows; ++y) {
        // With more than 200 rows some cells would cover no line; the max gives them one. At 400
        // rows, row 0 would run from 0 to 0 and becomes 0 to 1.
        const int top = y * dos::vga_height / rows, bottom = std::max(top + 1, (y + 1) * dos::vga_height / rows);
        for (int x = 0; x < cols; ++x) {
            const int left = x * dos::vga_width / cols, right = std::max(left + 1, (x + 1) * dos::vga_width / cols);
            const SymbolCell& cell = cells[static_cast<std::size_t>(y * cols + x)];
            counts.clear();
            for (int py = top; py < bottom; ++py)
                for (int px = left; px < right; ++px) {
                    const int reg = pixels[py * dos::vga_width + px];
                    // A pixel equally far from both colours counts as background.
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
    cells = cells_;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Index 0 is the background and 1 the foreground, matching the bool in Share.
        unsigned sum[2][3] = {}, n[2] = {};
        for (std::uint32_t s = first_share_[i]; s < first_share_[i + 1]; ++s) {
            const Share& share = shares_[s];
            for (int k = 0; k < 3; ++k) sum[share.fg][k] += palette[share.reg][k] * share.count;
            n[share.fg] += share.count;
        }
        std::uint32_t colour[2];
        for (int part = 0; part < 2; ++part) {
            const int from = n[part] ? part : 1 - part;  // a part with no pixels takes the other's colour
            colour[part] = 0;
            // Adding half the count rounds the mean to the nearest: a sum of 301 over 2 pixels
            // gives 302 / 2 = 151. Red ends up in the highest byte.
            for (int k = 0; k < 3; ++k)
                colour[part] = colour[part] << 8 | (n[from] ? (sum[from][k] + n[from] / 2) / n[from] : 0);
        }
        cells[i].bg = colour[0];
        cells[i].fg = colour[1];
    }
}

void SymbolColours::recolour(const ColourTable& fg, const ColourTable& bg, std::vector<SymbolCell>& cells) const {
    cells = cells_;
    struct Vote {
        std::uint32_t colour;
        unsigned count;
    };
    Vote votes[64];
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::uint32_t begin = first_share_[i], end = first_share_[i + 1];
        bool has[2] = {false, false};
        for (std::uint32_t s = begin; s < end; ++s) has[shares_[s].fg] = true;
        std::uint32_t colour[2];
        for (int part = 0; part < 2; ++part) {
            const bool from = has[part] ? part != 0 : part == 0;  // a part with no pixels takes the other's
            const ColourTable& table = part ? fg : bg;
            int n = 0;
            for (std::uint32_t s = begin; s < end; ++s) {
                const Share& share = shares_[s];
                if (share.fg != from) continue;
                const std::uint32_t c = table[share.reg];
                int k = 0;
                while (k < n && votes[k].colour != c) ++k;
                // Registers that map to the same colour share one entry. Once 64 entries are in
                // use, a further colour gets none, while those already held go on counting.
                if (k == n && n < 64) votes[n++] = {c, 0};
                if (k < n) votes[k].count += share.count;
            }
            colour[part] = table[0];
            unsigned most = 0;
            // On a tie the colour met first stays. learn() stores a cell's shares in register
            // order, so that is the colour of the lowest register.
            for (int k = 0; k < n; ++k)
                if (votes[k].count > most) most = votes[k].count, colour[part] = votes[k].colour;
        }
        cells[i].bg = colour[0];
        cells[i].fg = colour[1];
    }
}

}  // namespace frontend
