#include "platform/term/colours.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

int channel(std::uint32_t rgb, int shift) { return static_cast<int>(rgb >> shift & 0xFF); }

double linear(int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relative_luminance(std::uint32_t rgb) {
    return 0.2126 * linear(channel(rgb, 16)) + 0.7152 * linear(channel(rgb, 8)) + 0.0722 * linear(channel(rgb, 0));
}

// CIELAB, for how far apart two colours look.
std::array<double, 3> lab(std::uint32_t rgb) {
    const double r = linear(channel(rgb, 16)), g = linear(channel(rgb, 8)), b = linear(channel(rgb, 0));
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double lab_distance(std::uint32_t a, std::uint32_t b) {
    const auto p = lab(a), q = lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

int distance(std::uint32_t a, std::uint32_t b) {
    const int dr = channel(a, 16) - channel(b, 16);
    const int dg = channel(a, 8) - channel(b, 8);
    const int db = channel(a, 0) - channel(b, 0);
    return dr * dr + dg * dg + db * db;
}

// Perceived brightness, for choosing reverse video without colours.
int luminance(int cga) {
    const std::uint32_t rgb = cga_rgb[cga & 15];
    return 299 * channel(rgb, 16) + 587 * channel(rgb, 8) + 114 * channel(rgb, 0);
}

// The contrast a pair must keep: most of the CGA pair's, counted up to 3:1
// (enough to read text and line drawing). Pairs that lose more than that in
// the common palette (bright colours on its near-white 7 or its yellow 3, a
// bright colour on its own dark one with 8 colours) take another foreground.
double needed_contrast(int fg, int bg) { return 0.6 * std::min(contrast_ratio(cga_rgb[fg], cga_rgb[bg]), 3.0); }

// The foreground among the first `count` ANSI colours for CGA `fg` on CGA
// `bg` (whose ANSI colour is kept): its own where that stays readable, else
// the nearest colour to it that does.
int readable_foreground(int fg, int bg, int count) {
    const int own = cga_to_ansi(fg) & (count - 1);
    const int back = cga_to_ansi(bg);
    if (fg == bg) return own;
    const double need = needed_contrast(fg, bg);
    if (contrast_ratio(common_ansi_rgb[own], common_ansi_rgb[back]) >= need) return own;
    int best = own;
    double best_distance = 1e9;
    for (int c = 0; c < count; ++c) {
        if (contrast_ratio(common_ansi_rgb[c], common_ansi_rgb[back]) < need) continue;
        const double d = lab_distance(common_ansi_rgb[c], cga_rgb[fg]);
        if (d < best_distance) best = c, best_distance = d;
    }
    return best;
}

}  // namespace

double contrast_ratio(std::uint32_t a, std::uint32_t b) {
    double la = relative_luminance(a), lb = relative_luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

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
    case ColourMode::console:
        return cga_to_ansi(cga) & 7;
    case ColourMode::mono:
        break;
    }
    return -1;
}

bool is_art_glyph(unsigned char ch) {
    switch (ch) {
    case 0x00:
    case 0x20:
    case 0xFF:  // blanks
    case 0xB0:
    case 0xB1:
    case 0xB2:  // shades
    case 0xDB:
    case 0xDC:
    case 0xDD:
    case 0xDE:
    case 0xDF:  // blocks
        return true;
    default:
        return false;
    }
}

CellStyle style_for(std::uint8_t attribute, ColourMode mode, bool art) {
    const int fg = attribute & 0x0F;
    const int bg = attribute >> 4 & 0x07;
    CellStyle s;
    s.blink = (attribute & 0x80) != 0;
    switch (mode) {
    case ColourMode::mono:
        s.reverse = luminance(bg) > luminance(fg);
        s.bold = !s.reverse && fg > 8;  // dark grey stays plain
        s.hidden = fg == bg;
        return s;
    case ColourMode::direct:
    case ColourMode::indexed256:
        break;
    case ColourMode::console:  // its palette is the CGA's: bold is the bright half
        s.bold = fg >= 8;
        break;
    case ColourMode::ansi16:
        s.fg = art ? cga_to_ansi(fg) : readable_foreground(fg, bg, 16);
        s.bg = terminal_colour(bg, mode);
        return s;
    case ColourMode::ansi8:
        s.bg = terminal_colour(bg, mode);
        if (art) {  // a bright colour as bold, which brightens it where the terminal can
            s.fg = cga_to_ansi(fg) & 7;
            s.bold = fg >= 8;
            return s;
        }
        s.fg = readable_foreground(fg, bg, 8);
        // Bold brightens the colour in some terminals (xterm) and not in
        // others (VTE): a bright colour is bold only where both read well.
        s.bold = fg >= 8 && s.fg == (cga_to_ansi(fg) & 7) &&
                 contrast_ratio(common_ansi_rgb[s.fg + 8], common_ansi_rgb[s.bg]) >= needed_contrast(fg, bg);
        return s;
    }
    s.fg = terminal_colour(fg, mode);
    s.bg = terminal_colour(bg, mode);
    return s;
}

}  // namespace frontend
