#include "platform/term/colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using frontend::ColourMode;

TEST(Colours, CgaOrderSwapsRedAndBlueAgainstAnsi) {
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(frontend::cga_to_ansi(c), ansi[c]) << "CGA " << c;
}

TEST(Colours, NearestOf256) {
    const std::pair<std::uint32_t, int> cases[] = {
        {0x000000, 16},  {0xFFFFFF, 231}, {0x0000AA, 19},  {0x00AA00, 34},  {0xAA0000, 124},
        {0xAA5500, 130}, {0x55FF55, 83},  {0xAAAAAA, 248}, {0x555555, 240}, {0xFF55FF, 207},
    };
    for (const auto& [rgb, index] : cases) EXPECT_EQ(frontend::nearest_xterm256(rgb), index) << std::hex << rgb;
}

TEST(Colours, TerminalColourPerMode) {
    struct Case {
        int cga;
        ColourMode mode;
        int colour;
    };
    const Case cases[] = {
        {1, ColourMode::direct, 0x0000AA}, {15, ColourMode::direct, 0xFFFFFF}, {6, ColourMode::direct, 0xAA5500},
        {7, ColourMode::indexed256, 248},  {1, ColourMode::ansi16, 4},         {14, ColourMode::ansi16, 11},
        {9, ColourMode::ansi8, 4},         {12, ColourMode::ansi8, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(frontend::terminal_colour(c.cga, c.mode), c.colour) << "CGA " << c.cga;
}

TEST(Colours, StylesOfAttributes) {
    struct Case {
        std::uint8_t attribute;
        ColourMode mode;
        bool bold, blink, reverse, hidden;
    };
    const Case cases[] = {
        {0x70, ColourMode::mono, false, false, true, false},  // the menu bar: black on grey
        {0x1F, ColourMode::mono, true, false, false, false},  // its highlight: white on blue
        {0x07, ColourMode::mono, false, false, false, false},
        {0x77, ColourMode::mono, false, false, false, true},
        {0x9E, ColourMode::mono, true, true, false, false},
        {0x1F, ColourMode::ansi8, true, false, false, false},  // bright foreground as bold
        {0x17, ColourMode::ansi8, false, false, false, false},
        {0x9E, ColourMode::ansi16, false, true, false, false},
        {0x1F, ColourMode::direct, false, false, false, false},
    };
    for (const Case& c : cases) {
        const auto s = frontend::style_for(c.attribute, c.mode);
        EXPECT_EQ(s.bold, c.bold) << std::hex << int(c.attribute);
        EXPECT_EQ(s.blink, c.blink) << std::hex << int(c.attribute);
        EXPECT_EQ(s.reverse, c.reverse) << std::hex << int(c.attribute);
        EXPECT_EQ(s.hidden, c.hidden) << std::hex << int(c.attribute);
    }
    const auto direct = frontend::style_for(0x1F, ColourMode::direct);
    EXPECT_EQ(direct.fg, 0xFFFFFF);
    EXPECT_EQ(direct.bg, 0x0000AA);
    const auto eight = frontend::style_for(0x1F, ColourMode::ansi8);
    EXPECT_EQ(eight.fg, 7);
    EXPECT_EQ(eight.bg, 4);
}

// With 8 or 16 colours a pair keeps its own colours where they read in the
// palette such terminals commonly show, and takes another foreground where
// they do not. The console keeps the CGA's colours: its palette is theirs.
TEST(Colours, PairsThatWouldNotReadTakeAnotherForeground) {
    struct Case {
        std::uint8_t attribute;
        ColourMode mode;
        bool own;  // the foreground keeps its own ANSI colour
    };
    const Case cases[] = {
        {0x70, ColourMode::ansi8, true},    // the menu bar: black on grey
        {0x1F, ColourMode::ansi8, true},    // its highlight: white on blue
        {0x7F, ColourMode::ansi8, false},   // white on grey: 7 on 7
        {0x7F, ColourMode::ansi16, false},  // white on xterm's near-white grey
        {0x08, ColourMode::ansi8, false},   // dark grey on black: bold black where bold only thickens
        {0x08, ColourMode::ansi16, true},   // colour 8 is grey
        {0x6F, ColourMode::ansi16, false},  // white on brown, which is yellow in ANSI
        {0x4E, ColourMode::ansi16, true},   // yellow on red
        {0x7F, ColourMode::console, true},  // the console's grey is the CGA's
        {0x08, ColourMode::console, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.attribute) + " in mode " + std::to_string(static_cast<int>(c.mode)));
        const auto s = frontend::style_for(c.attribute, c.mode);
        const int fg = c.attribute & 15, bg = c.attribute >> 4 & 7;
        const int own = frontend::cga_to_ansi(fg) & (c.mode == ColourMode::ansi16 ? 15 : 7);
        EXPECT_EQ(s.bg, frontend::cga_to_ansi(bg));
        EXPECT_EQ(s.fg == own, c.own) << s.fg;
        if (c.mode == ColourMode::console) continue;
        const double cga = frontend::contrast_ratio(frontend::cga_rgb[fg], frontend::cga_rgb[bg]);
        EXPECT_GE(frontend::contrast_ratio(frontend::common_ansi_rgb[s.fg], frontend::common_ansi_rgb[s.bg]),
                  0.6 * std::min(cga, 3.0));
    }
    // Black on white and white on black: the extremes of the scale.
    EXPECT_NEAR(frontend::contrast_ratio(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(frontend::contrast_ratio(0x777777, 0x777777), 1.0, 1e-9);
}

TEST(Colours, ModeFromTerminfo) {
    EXPECT_EQ(frontend::colour_mode_for(false, 256), ColourMode::mono);
    EXPECT_EQ(frontend::colour_mode_for(true, 0x1000000), ColourMode::direct);
    EXPECT_EQ(frontend::colour_mode_for(true, 256), ColourMode::indexed256);
    EXPECT_EQ(frontend::colour_mode_for(true, 88), ColourMode::ansi16);
    EXPECT_EQ(frontend::colour_mode_for(true, 16), ColourMode::ansi16);
    EXPECT_EQ(frontend::colour_mode_for(true, 8), ColourMode::ansi8);
    EXPECT_EQ(frontend::colour_mode_for(true, 2), ColourMode::mono);
}

}  // namespace
