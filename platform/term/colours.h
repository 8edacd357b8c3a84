// The CGA text colours and how each kind of terminal shows them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/text/cga_palette.h"

namespace frontend {

// What the terminal can show, best first.
enum class ColourMode { direct, indexed256, ansi16, ansi8, mono };

using text::cga_rgb;

// The standard RGB of xterm's colours 16..255 (the cube and the grey ramp).
constexpr std::uint32_t xterm256_rgb(int index) {
    if (index >= 232) {
        const std::uint32_t v = 8 + 10 * static_cast<std::uint32_t>(index - 232);
        return v << 16 | v << 8 | v;
    }
    constexpr std::uint32_t level[6] = {0, 95, 135, 175, 215, 255};
    const int i = index - 16;
    return level[i / 36] << 16 | level[i / 6 % 6] << 8 | level[i % 6];
}

// The nearest of colours 16..255 (0..15 differ from one terminal to another).
int nearest_xterm256(std::uint32_t rgb);

// CGA numbers blue as 1 and red as 4; ANSI the other way round.
constexpr int cga_to_ansi(int c) { return (c & 8) | (c & 1) << 2 | (c & 2) | (c & 4) >> 2; }

// How one cell attribute is drawn: two terminal colours (or none in mono)
// and the video attributes that go with them.
struct CellStyle {
    int fg = -1;  // terminal colour number; -1 in mono
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool hidden = false;  // mono: text in the background colour shows as blanks
};

CellStyle style_for(std::uint8_t attribute, ColourMode mode);

// The terminal colour number of a CGA colour (not for mono).
int terminal_colour(int cga, ColourMode mode);

// Picks the mode from what terminfo says.
ColourMode colour_mode_for(bool has_colours, int colours);

}  // namespace frontend
