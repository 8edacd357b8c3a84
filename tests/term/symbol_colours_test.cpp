#include "platform/term/picture/symbol_colours.h"

#include "platform/term/picture/changed_cells.h"
#include "platform/term/picture/symbol_palette.h"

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
        std::vector<std::string> cursor;  // the picture's top-left cell at row 5, column 9
        for (std::size_t x = 0; x < c.now.size(); ++x) cursor.push_back("\033[5;" + std::to_string(9 + x) + "H");
        frontend::CellPen pen(frontend::PictureOutput::symbols_truecolor);
        frontend::append_changed_cells(out, c.was, c.now, static_cast<int>(c.now.size()), 1, cursor, pen);
        EXPECT_EQ(out, c.bytes);
    }
}

}  // namespace

namespace {

// Each part of a cell takes the palette colour most of its pixels map to; a
// bright colour cannot be the console's background.
TEST(SymbolColours, InAPaletteEachPartTakesTheColourMostOfItsPixelsMapTo) {
    using frontend::PictureOutput;
    Picture p;
    p.set(1, 0xCD0000), p.set(2, 0x0000EE), p.set(3, 0x00CD00);  // colours 1, 4 and 2 of the common 16
    for (int x = 0; x < 40; ++x) p.pixels[x] = 4;                // a few pixels of another red in the top half
    p.set(4, 0xFF0000);
    const std::vector<SymbolCell> first = {{U'\u2580', 0xE00000, 0x0000E0}, {U' ', 0, 0x00D000}};
    frontend::SymbolColours colours;
    colours.learn(p.pixels.data(), p.palette, 2, 1, first);
    const struct {
        PictureOutput output;
        std::vector<SymbolCell> expected;
    } cases[] = {
        {PictureOutput::symbols_16, {{U'\u2580', 1, 4}, {U' ', 2, 2}}},
        {PictureOutput::symbols_8, {{U'\u2580', 1, 4}, {U' ', 2, 2}}},
        {PictureOutput::symbols_256, {{U'\u2580', 160, 21}, {U' ', 40, 40}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(frontend::output_name(c.output));
        frontend::ColourTable fg, bg;
        frontend::SymbolPalette(c.output).map(p.palette, fg, bg);
        std::vector<SymbolCell> cells;
        colours.recolour(fg, bg, cells);
        EXPECT_EQ(cells, c.expected);
    }
    // Mono: light or dark.
    p.set(3, 0xE5E5E5);
    frontend::ColourTable light, dark;
    frontend::SymbolPalette(PictureOutput::symbols_mono).map(p.palette, light, dark);
    std::vector<SymbolCell> mono;
    colours.recolour(light, dark, mono);
    EXPECT_EQ(mono, (std::vector<SymbolCell>{{U'\u2580', 0, 0}, {U' ', 1, 1}}));
    // Bright red in front on the console, only a dark colour behind (brown is the nearest).
    p.set(1, 0xFF5555), p.set(2, 0xFF5555);
    frontend::ColourTable fg, bg;
    frontend::SymbolPalette(PictureOutput::symbols_console).map(p.palette, fg, bg);
    std::vector<SymbolCell> cells;
    colours.recolour(fg, bg, cells);
    EXPECT_EQ(cells[0], (SymbolCell{U'\u2580', 9, 3}));
}

// The colours of each palette as SGR, set only where they change.
TEST(SymbolColours, ThePenSetsColoursInTheOutputsPalette) {
    using frontend::PictureOutput;
    const SymbolCell a{U'\u2580', 9, 4}, b{U'\u2584', 9, 4};
    const SymbolCell bright_flat{U'\u2588', 12, 3}, dark_flat{U' ', 0, 3};
    const struct {
        PictureOutput output;
        std::vector<SymbolCell> cells;
        std::string bytes;
    } cases[] = {
        {PictureOutput::symbols_256, {a, b}, "\033[1;1H\033[38;5;9;48;5;4m\u2580\u2584"},
        {PictureOutput::symbols_16, {a, b}, "\033[1;1H\033[91;44m\u2580\u2584"},
        {PictureOutput::symbols_8, {{U'\u2580', 1, 4}}, "\033[1;1H\033[31;44m\u2580"},
        // A flat bright colour on the console goes out as a full block in front.
        {PictureOutput::symbols_console, {bright_flat, dark_flat}, "\033[1;1H\033[94m\u2588\033[43m "},
        {PictureOutput::symbols_16, {bright_flat}, "\033[1;1H\033[104m "},
        // Mono: plain is light on dark, dark on light is reverse.
        {PictureOutput::symbols_mono,
         {{U'\u2580', 1, 0}, {U'\u2580', 0, 1}, {U' ', 1, 1}, {U'\u2588', 0, 0}},
         "\033[1;1H\u2580\033[7m\u2580 \u2588"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(frontend::output_name(c.output));
        std::vector<std::string> cursor;
        for (std::size_t x = 0; x < c.cells.size(); ++x) cursor.push_back("\033[1;" + std::to_string(1 + x) + "H");
        const std::vector<SymbolCell> was(c.cells.size(), SymbolCell{U'x', 99, 99});
        frontend::CellPen pen(c.output);
        std::string out;
        frontend::append_changed_cells(out, was, c.cells, static_cast<int>(c.cells.size()), 1, cursor, pen);
        EXPECT_EQ(out, c.bytes);
    }
}

}  // namespace
