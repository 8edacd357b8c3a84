// The text pen by cells in and bytes out: what a row of cells sends, read
// back by a small SGR interpreter as the colours each cell shows.
#include "platform/term/text_pen.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using frontend::ColourMode;

// A cell as the terminal shows it: its character and the colour of its ink
// (the foreground for a glyph, the background for a space), bold counted as
// the bright half of the 8 (xterm's default).
struct Shown {
    char32_t ch = 0;
    int fg = -1, bg = -1;
    bool bold = false;
    int ink() const {
        if (ch == U' ') return bg;
        return bold && fg >= 0 && fg < 8 ? fg + 8 : fg;
    }
};

// Reads `bytes` of text and SGRs (ESC[...m, 3x/4x/9x/10x and 38;5/48;5 forms,
// 38;2/48;2 as 0xRRGGBB) as cells. `overwritten` counts SGRs that were
// followed by another with no text between.
std::vector<Shown> interpret(const std::string& bytes, int* overwritten = nullptr) {
    std::vector<Shown> cells;
    Shown pen;
    bool sgr_pending = false;
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] == '\033' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
            if (bytes[end] == 'm') {
                if (sgr_pending && overwritten) ++*overwritten;
                sgr_pending = true;
                std::vector<int> p;
                std::stringstream params(bytes.substr(i + 2, end - i - 2));
                for (std::string s; std::getline(params, s, ';');) p.push_back(s.empty() ? 0 : std::stoi(s));
                if (p.empty()) p.push_back(0);
                for (std::size_t k = 0; k < p.size(); ++k) {
                    const int v = p[k];
                    if (v == 0) pen.fg = pen.bg = -1, pen.bold = false;
                    if (v == 1) pen.bold = true;
                    if (v >= 30 && v <= 37) pen.fg = v - 30;
                    if (v >= 40 && v <= 47) pen.bg = v - 40;
                    if (v >= 90 && v <= 97) pen.fg = v - 90 + 8;
                    if (v >= 100 && v <= 107) pen.bg = v - 100 + 8;
                    if ((v == 38 || v == 48) && k + 1 < p.size()) {
                        int& c = v == 38 ? pen.fg : pen.bg;
                        if (p[k + 1] == 5 && k + 2 < p.size()) {
                            c = p[k + 2], k += 2;
                        } else if (p[k + 1] == 2 && k + 4 < p.size()) {
                            c = p[k + 2] << 16 | p[k + 3] << 8 | p[k + 4], k += 4;
                        }
                    }
                }
            }
            i = end + 1;
            continue;
        }
        if (bytes[i] == '\033') {  // another escape (sgr0's ESC ( B)
            i += 3;
            continue;
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x20) {  // a control (sgr0's shift-in)
            ++i;
            continue;
        }
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        Shown cell = pen;
        cell.ch = c;
        cells.push_back(cell);
        sgr_pending = false;
        i += static_cast<std::size_t>(length);
    }
    return cells;
}

struct Terminal {
    const char* entry;
    ColourMode mode;
};
// clang-format off
const Terminal terminals[] = {
    {"xterm-256color", ColourMode::direct}, {"xterm-256color", ColourMode::indexed256},
    {"xterm-16color", ColourMode::ansi16},  {"xterm", ColourMode::ansi8},
};
// clang-format on

std::string row(frontend::TextPen& pen, const std::vector<std::pair<unsigned char, unsigned char>>& cells) {
    std::string out;
    for (const auto& [ch, attribute] : cells) pen.put(out, ch, attribute);
    return out;
}

// The viewer's header: "0%" black on grey, the gauge's filled part (light
// cyan blocks on cyan), its empty part (cyan blocks on cyan), "100%".
TEST(TextPen, TheGaugesPartsStayDistinctFromEachOtherAndTheHeaderInEveryDepth) {
    for (const Terminal& t : terminals) {
        SCOPED_TRACE(t.entry + std::string(" ") + std::to_string(static_cast<int>(t.mode)));
        const frontend::ScreenSequences sequences(std::make_shared<frontend::Terminfo>(t.entry));
        frontend::TextPen pen(sequences, t.mode, true);
        const std::vector<Shown> shown = interpret(
            row(pen, {{'0', 0x70}, {'%', 0x70}, {' ', 0x70}, {0xDB, 0x3B}, {0xDB, 0x3B}, {0xDB, 0x33}, {0xDB, 0x33}}));
        ASSERT_EQ(shown.size(), 7u);
        const int header = shown[2].ink(), filled = shown[3].ink(), empty = shown[5].ink();
        EXPECT_EQ(shown[4].ink(), filled);
        EXPECT_EQ(shown[6].ink(), empty);
        EXPECT_NE(filled, empty);
        EXPECT_NE(filled, header);
        EXPECT_NE(empty, header);
    }
}

// Blocks, shades and spaces keep their own colours in 8 and 16 colours; text
// on a background too close takes a readable foreground instead.
TEST(TextPen, BlocksAndShadesKeepTheirColoursOnlyTextTakesAReadableOne) {
    struct Case {
        ColourMode mode;
        const char* entry;
        unsigned char attribute;
        int own_ink;  // the block's colour as the terminal numbers it (bold: +8)
    };
    const Case cases[] = {
        {ColourMode::ansi8, "xterm", 0x2A, 10},  // light green on green: the map's edge
        {ColourMode::ansi8, "xterm", 0x19, 12},  // light blue on blue: the letters
        {ColourMode::ansi8, "xterm", 0x78, 8},   // dark grey on light grey: the dither
        {ColourMode::ansi16, "xterm-16color", 0x78, 8}, {ColourMode::ansi16, "xterm-16color", 0x3B, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.attribute));
        const frontend::ScreenSequences sequences(std::make_shared<frontend::Terminfo>(c.entry));
        frontend::TextPen pen(sequences, c.mode, true);
        const std::vector<Shown> shown = interpret(row(pen, {{0xB0, c.attribute},
                                                             {0xB1, c.attribute},
                                                             {0xB2, c.attribute},
                                                             {0xDC, c.attribute},
                                                             {0xDF, c.attribute},
                                                             {0xDD, c.attribute},
                                                             {0xDE, c.attribute},
                                                             {0xDB, c.attribute},
                                                             {'A', c.attribute}}));
        ASSERT_EQ(shown.size(), 9u);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(shown[i].ink(), c.own_ink) << "cell " << i;
        EXPECT_NE(shown[8].ink(), shown[8].bg);  // text stays readable
    }
}

// A full block goes out as a space on its colour where a background can
// show it; not where it blinks, nor where only bold brightens it.
TEST(TextPen, AFullBlockIsASpaceOnItsColourWhereThatIsTheSameCell) {
    struct Case {
        ColourMode mode;
        const char* entry;
        unsigned char attribute;
        bool space;
    };
    const Case cases[] = {
        {ColourMode::indexed256, "xterm-256color", 0x0E, true},
        {ColourMode::direct, "xterm-256color", 0x1C, true},
        {ColourMode::ansi16, "xterm-16color", 0x0B, true},
        {ColourMode::ansi8, "xterm", 0x03, true},
        {ColourMode::ansi8, "xterm", 0x0B, false},                // bright: bold, which a background has not
        {ColourMode::indexed256, "xterm-256color", 0x8E, false},  // blinking
        {ColourMode::mono, "vt100", 0x07, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.attribute));
        const frontend::ScreenSequences sequences(std::make_shared<frontend::Terminfo>(c.entry));
        frontend::TextPen pen(sequences, c.mode, true);
        const std::vector<Shown> block = interpret(row(pen, {{0xDB, c.attribute}}));
        frontend::TextPen other(sequences, c.mode, true);
        const std::vector<Shown> letter = interpret(row(other, {{'A', c.attribute}}));
        ASSERT_EQ(block.size(), 1u);
        EXPECT_EQ(block[0].ch == U' ', c.space);
        if (!c.space) continue;
        if (c.mode == ColourMode::ansi8) {
            EXPECT_EQ(block[0].bg, frontend::cga_to_ansi(c.attribute & 15));
        } else {
            EXPECT_EQ(block[0].bg, letter[0].fg);
        }
    }
}

// Attributes chosen go out only before the text that shows them, and a
// colour change is one SGR: none is overwritten before any text.
TEST(TextPen, NoSgrIsOverwrittenBeforeAnyText) {
    for (const Terminal& t : terminals) {
        SCOPED_TRACE(t.entry);
        const frontend::ScreenSequences sequences(std::make_shared<frontend::Terminfo>(t.entry));
        frontend::TextPen pen(sequences, t.mode, true);
        std::string out;
        for (int a : {0x07, 0x1F, 0x70, 0x4E}) pen.choose(a);  // chosen, never shown
        pen.put(out, 'x', 0x1E);
        pen.choose(0x30);
        pen.blank(out, 2);
        pen.put(out, 0xB1, 0x9A);  // blinking
        pen.put(out, 'y', 0x0F);   // blink goes: afresh
        pen.put(out, 'z', 0x0F);
        int overwritten = 0;
        const std::vector<Shown> shown = interpret(out, &overwritten);
        EXPECT_EQ(shown.size(), 6u);
        EXPECT_EQ(overwritten, 0) << testing::PrintToString(out);
    }
}

}  // namespace
