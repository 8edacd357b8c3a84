// Cell memory as the VGA shows it in 80x25 text mode: 9x16 pixel cells, 720x400.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/text/vga_font.h"

namespace text {

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The 16 colours of the CGA palette (colour 6 is brown, not dark yellow).
extern const std::array<Rgb, 16> cga_palette;

constexpr int cell_width = 9;
constexpr int screen_cols = 80;
constexpr int screen_rows = 25;

struct RenderOptions {
    // Attribute bit 7 as a bright background (iCE colours) instead of blink.
    bool ice_colours = false;
    // Blinking cells as they show while their glyph is off: background only.
    bool blink_off = false;
};

struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // row after row
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// `cells`: 4000 bytes, a character and an attribute byte per cell. A blinking
// cell is drawn in the background's three low bits, with its glyph on unless
// `blink_off` is set.
Image render_cells(const std::uint8_t* cells, const Font& font, const RenderOptions& options = {});

}  // namespace text
