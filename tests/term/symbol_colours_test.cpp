#include "platform/term/picture/symbol_colours.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using frontend::SymbolCell;

// A 2x1 picture: the left cell half register 1, half register 2 (top and
// bottom), the right cell all register 3.
struct Picture {
    std::vector<unsigned char> pixels = std::vector<unsigned char>(64000, 3);
    frontend::Palette palette{};
    Picture() {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 160; ++x) pixels[y * 320 + x] = y < 100 ? 1 : 2;
        set(1, 0xFF0000), set(2, 0x0000FF), set(3, 0x00FF00);
    }
    void set(int reg, std::uint32_t rgb) {
        palette[reg][0] = rgb >> 16 & 0xFF, palette[reg][1] = rgb >> 8 & 0xFF, palette[reg][2] = rgb & 0xFF;
        palette[reg][3] = 0xFF;
    }
};

TEST(SymbolColours, ANewPaletteRecoloursTheCellsAndKeepsTheirSymbols) {
    Picture p;
    // Colours a little off, as averaging leaves them: each pixel counts for the nearer.
    const std::vector<SymbolCell> first = {{U'\u2580', 0xF00808, 0x0808F0}, {U' ', 0, 0x08F008}};
    frontend::SymbolColours colours;
    colours.learn(p.pixels.data(), p.palette, 2, 1, first);
    EXPECT_TRUE(colours.learned_from(p.pixels.data()));
    std::vector<SymbolCell> cells;
    colours.recolour(p.palette, cells);
    EXPECT_EQ(cells, (std::vector<SymbolCell>{{U'\u2580', 0xFF0000, 0x0000FF}, {U' ', 0x00FF00, 0x00FF00}}));
    p.set(1, 0x800000), p.set(3, 0x102030);
    colours.recolour(p.palette, cells);
    EXPECT_EQ(cells, (std::vector<SymbolCell>{{U'\u2580', 0x800000, 0x0000FF}, {U' ', 0x102030, 0x102030}}));
    p.pixels[5] = 2;
    EXPECT_FALSE(colours.learned_from(p.pixels.data()));
}

TEST(SymbolColours, OnlyChangedCellsGoOut) {
    struct Case {
        const char* name;
        std::vector<SymbolCell> was, now;
        std::string bytes;
    };
    const SymbolCell a{U'\u2580', 0x010203, 0x040506}, b{U'\u2584', 0x010203, 0x040506};
    const Case cases[] = {
        {"nothing changed", {a, a, a}, {a, a, a}, ""},
        {"one cell", {a, a, a}, {a, b, a}, "\033[5;10H\033[38;2;1;2;3;48;2;4;5;6m\u2584"},
        {"two, one colour for both, a move forward",
         {a, a, a},
         {b, a, b},
         "\033[5;9H\033[38;2;1;2;3;48;2;4;5;6m\u2584\033[1C\u2584"},
        {"a flat cell: a space in its colour", {a, a, a}, {a, a, {U'\u2580', 7, 7}}, "\033[5;11H\033[48;2;0;0;7m "},
        {"a flat cell, the foreground unknown: a space",
         {a, a, a},
         {{U' ', 1, 0x010203}, b, a},
         "\033[5;9H\033[48;2;1;2;3m \033[38;2;1;2;3;48;2;4;5;6m\u2584"},
        {"a flat cell in the foreground in force: a full block",
         {a, a},
         {b, {U' ', 0, 0x010203}},
         "\033[5;9H\033[38;2;1;2;3;48;2;4;5;6m\u2584\u2588"},
        {"a full block and a space of one colour look alike", {{U'\u2588', 9, 0}, a, a}, {{U' ', 0, 9}, a, a}, ""},
        {"nothing shown before: all", {}, {a}, "\033[5;9H\033[38;2;1;2;3;48;2;4;5;6m\u2580"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        frontend::append_changed_cells(out, c.was, c.now, static_cast<int>(c.now.size()), 1, 5, 9);
        EXPECT_EQ(out, c.bytes);
    }
}

}  // namespace
