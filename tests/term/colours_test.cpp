#include "platform/term/colours.h"

#include <gtest/gtest.h>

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
