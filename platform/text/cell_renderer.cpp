/*
 * Paints a block of character and attribute bytes into an RGB image, one cell at a time. Each
 * attribute selects two palette entries, and each pixel takes one or the other according to the
 * font's bitmap. The image height follows the font: 25 rows of 16 lines give 400.
 */
#include "platform/text/cell_renderer.h"

#include "platform/text/cga_palette.h"

namespace text {

const std::array<Rgb, 16> cga_palette = [] {
    std::array<Rgb, 16> p{};
    for (std::size_t i = 0; i < p.size(); ++i) {
        const std::uint32_t c = cga_rgb[i];
        // The casts keep the low 8 bits: 0xAA5500 becomes AA, 55, 00.
        p[i] = {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)};
    }
    return p;
}();

namespace {

// The VGA repeats the eighth pixel column into the ninth for the line-drawing characters.
bool extends_to_ninth_column(std::uint8_t ch) { return ch >= 0xC0 && ch <= 0xDF; }

}  // namespace

Image render_cells(const std::uint8_t* cells, const Font& font, const RenderOptions& options) {
    Image image;
    image.width = screen_cols * cell_width;
    image.height = screen_rows * font.height;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int row = 0; row < screen_rows; ++row)
        for (int col = 0; col < screen_cols; ++col) {
            const std::uint8_t ch = cells[(row * screen_cols + col) * 2];
            const std::uint8_t attr = cells[(row * screen_cols + col) * 2 + 1];
            const Rgb fg = cga_palette[attr & 0x0F];
            // Attribute 0x9E has foreground 14; its background is 9 with iCE colours, otherwise 9
            // & 7 = 1, and bit 7 then means blink.
            const Rgb bg = cga_palette[options.ice_colours ? attr >> 4 : (attr >> 4) & 7];
            const bool glyph_hidden = options.blink_off && !options.ice_colours && (attr & 0x80);
            for (int y = 0; y < font.height; ++y)
                for (int x = 0; x < cell_width; ++x) {
                    // A glyph has only columns 0 to 7, so the ninth reads column 7 again; it
                    // counts only for the characters that extend.
                    const int glyph_x = x < 8 ? x : 7;
                    const bool on =
                        !glyph_hidden && (x < 8 || extends_to_ninth_column(ch)) && font.pixel(ch, glyph_x, y);
                    image.pixels[static_cast<std::size_t>(row * font.height + y) * image.width + col * cell_width + x] =
                        on ? fg : bg;
                }
        }
    return image;
}

}  // namespace text
