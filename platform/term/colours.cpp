#include "platform/term/colours.h"

namespace frontend {
namespace {

int distance(std::uint32_t a, std::uint32_t b) {
    const int dr = static_cast<int>(a >> 16 & 0xFF) - static_cast<int>(b >> 16 & 0xFF);
    const int dg = static_cast<int>(a >> 8 & 0xFF) - static_cast<int>(b >> 8 & 0xFF);
    const int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

// Perceived brightness, for choosing reverse video without colours.
int luminance(int cga) {
    const std::uint32_t rgb = cga_rgb[cga & 15];
    return 299 * static_cast<int>(rgb >> 16 & 0xFF) + 587 * static_cast<int>(rgb >> 8 & 0xFF) +
           114 * static_cast<int>(rgb & 0xFF);
}

}  // namespace

int nearest_xterm256(std::uint32_t rgb) {
    int best = 16;
    for (int i = 17; i < 256; ++i)
        if (distance(rgb, xterm256_rgb(i)) < distance(rgb, xterm256_rgb(best))) best = i;
    return best;
}

int terminal_colour(int cga, ColourMode mode) {
    cga &= 15;
    switch (mode) {
    case ColourMode::direct:
        return static_cast<int>(cga_rgb[cga]);
    case ColourMode::indexed256: {
        static const std::array<int, 16> nearest = [] {
            std::array<int, 16> t{};
            for (int c = 0; c < 16; ++c) t[c] = nearest_xterm256(cga_rgb[c]);
            return t;
        }();
        return nearest[cga];
    }
    case ColourMode::ansi16:
        return cga_to_ansi(cga);
    case ColourMode::ansi8:
        return cga_to_ansi(cga) & 7;
    case ColourMode::mono:
        break;
    }
    return -1;
}

CellStyle style_for(std::uint8_t attribute, ColourMode mode) {
    const int fg = attribute & 0x0F;
    const int bg = attribute >> 4 & 0x07;
    CellStyle s;
    s.blink = (attribute & 0x80) != 0;
    if (mode == ColourMode::mono) {
        s.reverse = luminance(bg) > luminance(fg);
        s.bold = !s.reverse && fg > 8;  // dark grey stays plain
        s.hidden = fg == bg;
        return s;
    }
    s.fg = terminal_colour(fg, mode);
    s.bg = terminal_colour(bg, mode);
    s.bold = mode == ColourMode::ansi8 && fg >= 8;  // bright foreground as bold
    return s;
}

ColourMode colour_mode_for(bool has_colours, int colours) {
    if (!has_colours || colours < 8) return ColourMode::mono;
    if (colours >= 0x1000000) return ColourMode::direct;
    if (colours >= 256) return ColourMode::indexed256;
    if (colours >= 16) return ColourMode::ansi16;
    return ColourMode::ansi8;
}

}  // namespace frontend
