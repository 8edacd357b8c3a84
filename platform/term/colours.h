// The CGA text colours and how each kind of terminal shows them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/term/terminal_capabilities.h"
#include "platform/text/cga_palette.h"

namespace frontend {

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

// Colours 0..15 as xterm shows them by default. Terminals with 8 or 16
// colours commonly show much the same (VTE's, konsole's and Windows
// Terminal's palettes too have a colour 7 close to white), unlike the CGA.
inline constexpr std::uint32_t common_ansi_rgb[16] = {
    0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
    0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// The contrast ratio of two colours, 1 (none) to 21 (black and white), as WCAG defines it.
double contrast_ratio(std::uint32_t a, std::uint32_t b);

// The nearest of colours 16..255 (0..15 differ from one terminal to another).
int nearest_xterm256(std::uint32_t rgb);

// CGA numbers blue as 1 and red as 4; ANSI the other way round.
constexpr int cga_to_ansi(int c) { return (c & 8) | (c & 1) << 2 | (c & 2) | (c & 4) >> 2; }

// How one cell attribute is drawn: two terminal colours (or none in mono)
// and the video attributes that go with them.
struct CellStyle {
    int fg = -1;  // terminal colour number (0xRRGGBB in direct); -1 in mono
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool hidden = false;  // mono: text in the background colour shows as blanks
};

// With 8 or 16 colours the background keeps its colour's name and the
// foreground keeps its own wherever the pair stays readable in the common
// palette: at least 0.6 of the contrast the CGA pair has, counted up to 3:1.
// Elsewhere the foreground is the nearest colour that keeps it. With 8
// colours a bright foreground is bold only where it reads both as the bright
// colour (xterm) and as the normal one (terminals where bold only thickens).
// Block and shade characters and spaces (`art`) keep their own colours
// everywhere: only text takes a more readable foreground.
CellStyle style_for(std::uint8_t attribute, ColourMode mode, bool art = false);

// Code page 437's block and shade characters and its blanks: a picture's
// cells, whose colours are the picture.
bool is_art_glyph(unsigned char ch);

// The terminal colour number of a CGA colour (not for mono), before any
// change for contrast.
int terminal_colour(int cga, ColourMode mode);

}  // namespace frontend
