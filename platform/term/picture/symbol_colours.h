// Unicode-symbol pictures whose pixels stay while the palette changes (a
// fade, a colour cycle): every cell keeps its symbol, and its two colours are
// worked out again from the pixels under it, each pixel counting for the
// colour it was nearest to in the first frame. Only the cells whose colours
// changed are sent.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/term/picture/palette.h"
#include "platform/term/picture/symbol_palette.h"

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

    // The cells in another palette: the same symbols, recoloured. In direct
    // colour each part takes the mean of its pixels' colours; in a palette
    // (`fg` and `bg` map each register to it) the colour most of them map to.
    void recolour(const Palette& palette, std::vector<SymbolCell>& cells) const;
    void recolour(const ColourTable& fg, const ColourTable& bg, std::vector<SymbolCell>& cells) const;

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

}  // namespace frontend
