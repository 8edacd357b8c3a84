/*
 * Checks how a picture drawn as coloured symbols follows a palette change without choosing its
 * symbols again. SymbolColours learns once from the pixels and the finished cells, then recolours
 * those cells from a new palette, either in true colour or through the tables that SymbolPalette
 * maps for a smaller one. The cells then go through append_changed_cells, where a CellPen keeps
 * track of the colours in force, so the tests compare exact bytes.
 */
#include "platform/term/picture/symbol_colours.h"

#include "platform/term/picture/changed_cells.h"
#include "platform/term/picture/symbol_palette.h"

#include <gtest/gtest.h>

#include <memory>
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
    // Takes 0xRRGGBB apart into bytes, red first: 0x102030 is stored as 0x10, 0x20, 0x30, with
    // 0xFF as the fourth byte.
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
    // The cell colours serve only to sort the pixels into front and back: 0xF00808 is nearer to
    // register 1, 0x0808F0 to register 2. Recolouring then gives the registers' exact colours.
    colours.learn(p.pixels.data(), p.palette, 2, 1, first);
    EXPECT_TRUE(colours.learned_from(p.pixels.data()));
    std::vector<SymbolCell> cells;
    colours.recolour(p.palette, cells);
    EXPECT_EQ(cells, (std::vector<SymbolCell>{{U'\u2580', 0xFF0000, 0x0000FF}, {U' ', 0x00FF00, 0x00FF00}}));
    // No second learn: the symbols stay and the colours follow registers 1 and 3. The flat right
    // cell takes its one colour in both parts.
    p.set(1, 0x800000), p.set(3, 0x102030);
    colours.recolour(p.palette, cells);
    EXPECT_EQ(cells, (std::vector<SymbolCell>{{U'\u2580', 0x800000, 0x0000FF}, {U' ', 0x102030, 0x102030}}));
    // The buffer is the same but one pixel differs, so the answer has to depend on the contents,
    // not on the address.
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
    // The row starts at column 9 of screen row 5, so the middle cell is at column 10. With both
    // ends changed, the cursor moves one cell forward over the middle, and the second symbol needs
    // no colours as they are still in force.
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
        {"a flat cell in the foreground in force: still a space, never a seamed full block",
         {a, a},
         {b, {U'\u2588', 0x010203, 0}},
         "\033[5;9H\033[38;2;1;2;3;48;2;4;5;6m\u2584\033[48;2;1;2;3m "},
        {"a full block and a space of one colour look alike", {{U'\u2588', 9, 0}, a, a}, {{U' ', 0, 9}, a, a}, ""},
        {"nothing shown before: all", {}, {a}, "\033[5;9H\033[38;2;1;2;3;48;2;4;5;6m\u2580"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        const frontend::Placement at{9, 5, static_cast<int>(c.now.size()), 1};
        const frontend::ScreenSequences& ansi = frontend::ScreenSequences::ansi();
        // A new pen for each case, so no colours are in force yet and the first cell written has
        // to set what it needs.
        frontend::CellPen pen(frontend::PictureOutput::symbols_truecolor, ansi);
        frontend::append_changed_cells(out, c.was, c.now, at, ansi, pen);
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
    // The top half has 160 x 100 = 16000 pixels, so these 40 must not sway its colour.
    for (int x = 0; x < 40; ++x) p.pixels[x] = 4;                // a few pixels of another red in the top half
    p.set(4, 0xFF0000);
    const std::vector<SymbolCell> first = {{U'\u2580', 0xE00000, 0x0000E0}, {U' ', 0, 0x00D000}};
    frontend::SymbolColours colours;
    colours.learn(p.pixels.data(), p.palette, 2, 1, first);
    // In the 256 colours, 0xCD is nearest to level 4 of the colour cube (215), so red becomes 16 +
    // 36 * 4 = 160 and green 16 + 6 * 4 = 40. Blue 0xEE is nearer to level 5 (255): 16 + 5 = 21.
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
    // Red and blue both count as dark, so the two halves of the left cell become 0, while the
    // near-white register 3 gives 1.
    frontend::ColourTable light, dark;
    frontend::SymbolPalette(PictureOutput::symbols_mono).map(p.palette, light, dark);
    std::vector<SymbolCell> mono;
    colours.recolour(light, dark, mono);
    EXPECT_EQ(mono, (std::vector<SymbolCell>{{U'\u2580', 0, 0}, {U' ', 1, 1}}));
    // Bright red in front on the console, only a dark colour behind (brown is the nearest).
    p.set(1, 0xFF5555), p.set(2, 0xFF5555);
    // Both halves now have the same bright red, yet the results differ: 9 is allowed in front, but
    // the background has to stay below 8.
    frontend::ColourTable fg, bg;
    frontend::SymbolPalette(PictureOutput::symbols_console).map(p.palette, fg, bg);
    std::vector<SymbolCell> cells;
    colours.recolour(fg, bg, cells);
    EXPECT_EQ(cells[0], (SymbolCell{U'\u2580', 9, 3}));
}

// The colours of each palette in the terminal's own sequences, set only where they change.
TEST(SymbolColours, ThePenSetsColoursInTheOutputsPalette) {
    using frontend::PictureOutput;
    const SymbolCell bright_flat{U'\u2588', 12, 3}, dark_flat{U' ', 0, 3};
    const auto entry = [](const char* name) {
        return frontend::ScreenSequences(std::make_shared<frontend::Terminfo>(name));
    };
    // Kept in a variable because the expected mono bytes are built from its own strings. cursor_to
    // counts from 0, the placement below from 1.
    const frontend::ScreenSequences vt100 = entry("vt100");
    const struct {
        PictureOutput output;
        frontend::ScreenSequences sequences;
        std::vector<SymbolCell> cells;
        // In the mono case the light space needs no sequence, since reverse is still in force and
        // shows a space as light. The dark full block goes out as a plain space.
        std::string bytes;
    } cases[] = {
        {PictureOutput::symbols_256,
         entry("xterm-256color"),
         {{U'\u2580', 160, 21}, {U'\u2584', 160, 21}},
         "\033[1H\033[38;5;160m\033[48;5;21m\u2580\u2584"},
        {PictureOutput::symbols_16, entry("xterm-16color"), {{U'\u2580', 9, 4}}, "\033[1H\033[91m\033[44m\u2580"},
        {PictureOutput::symbols_8, entry("xterm"), {{U'\u2580', 1, 4}}, "\033[1H\033[31m\033[44m\u2580"},
        // A flat bright colour on the console goes out as a full block in front.
        {PictureOutput::symbols_console, entry("linux"), {bright_flat, dark_flat}, "\033[1H\033[94m\u2588\033[43m "},
        {PictureOutput::symbols_16, entry("xterm-16color"), {bright_flat}, "\033[1H\033[104m "},
        // Mono: plain is light on dark, dark on light is reverse.
        {PictureOutput::symbols_mono,
         vt100,
         {{U'\u2580', 1, 0}, {U'\u2580', 0, 1}, {U' ', 1, 1}, {U'\u2588', 0, 0}},
         vt100.cursor_to(0, 0) + "\u2580" + vt100.reverse + "\u2580 " + vt100.plain + " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(frontend::output_name(c.output));
        // Old cells that match none of the new ones, so every cell is written.
        const std::vector<SymbolCell> was(c.cells.size(), SymbolCell{U'x', 99, 99});
        frontend::CellPen pen(c.output, c.sequences);
        std::string out;
        frontend::append_changed_cells(out, was, c.cells, {1, 1, static_cast<int>(c.cells.size()), 1}, c.sequences,
                                       pen);
        EXPECT_EQ(out, c.bytes);
    }
}

}  // namespace
