// Console fonts in the PSF1 format, plain or gzip-compressed.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace text {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Font {
    int height = 0;                    // rows of each glyph; every glyph is 8 pixels wide
    std::vector<std::uint8_t> glyphs;  // 256 glyphs, `height` bytes each, leftmost pixel in bit 7

    bool pixel(std::uint8_t ch, int x, int y) const { return (glyphs[ch * height + y] >> (7 - x)) & 1; }
};

// The Debian console-data package's VGA font, 256 glyphs in CP437 order.
inline const char default_font_path[] = "/usr/share/consolefonts/default8x16.psf.gz";

// Takes the first 256 glyphs of a PSF1 file. Throws FontError.
Font parse_psf1(const std::vector<std::uint8_t>& bytes, const std::string& name);
Font load_psf1(const std::string& path);

}  // namespace text
