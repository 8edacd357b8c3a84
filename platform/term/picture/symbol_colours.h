// Unicode-symbol pictures whose pixels stay while the palette changes (a
// fade, a colour cycle): every cell keeps its symbol, and its two colours are
// worked out again from the pixels under it, each pixel counting for the
// colour it was nearest to in the first frame. Only the cells whose colours
// changed are sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/term/picture/palette.h"

namespace frontend {

struct SymbolCell {
    char32_t symbol = U' ';
    std::uint32_t fg = 0, bg = 0;  // 0xRRGGBB
    bool operator==(const SymbolCell&) const = default;
};

class SymbolColours {
public:
    // The first frame: its pixels (320x200 registers), the palette they were
    // shown in, and the cells chosen for them, `cols` x `rows`, row by row.
    void learn(const unsigned char* pixels, const Palette& palette, int cols, int rows,
               const std::vector<SymbolCell>& cells);
    bool learned_from(const unsigned char* pixels) const;

    // The cells in another palette: the same symbols, recoloured.
    void recolour(const Palette& palette, std::vector<SymbolCell>& cells) const;

private:
    struct Share {
        std::uint8_t reg;
        bool fg;
        std::uint16_t count;
    };
    std::vector<unsigned char> pixels_;
    std::vector<SymbolCell> cells_;
    std::vector<Share> shares_;
    std::vector<std::uint32_t> first_share_;  // of each cell in shares_, and one past the last
};

// Cursor moves, colours and symbols that turn `was` into `now` on the
// terminal; the picture's top-left cell is at 1-based (row, col).
void append_changed_cells(std::string& out, const std::vector<SymbolCell>& was, const std::vector<SymbolCell>& now,
                          int cols, int rows, int row, int col);

}  // namespace frontend
