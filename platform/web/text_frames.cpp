/*
 * Renders cell memory to an opaque RGBA image, and to a second one without the blinking glyphs
 * when some cell blinks. The getters point into vectors that the next render() refills.
 */
#include "platform/web/text_frames.h"

#include <iterator>

#include "platform/web/vga_font.h"

namespace web {

void to_rgba(const text::Image& image, std::vector<std::uint8_t>& rgba) {
    rgba.resize(image.pixels.size() * 4);
    std::uint8_t* out = rgba.data();
    for (const text::Rgb& p : image.pixels) {
        *out++ = p.r;
        *out++ = p.g;
        *out++ = p.b;
        *out++ = 0xFF;
    }
}

TextFrames::TextFrames() {
    font_.height = 16;
    font_.glyphs.assign(std::begin(vga_font_8x16), std::end(vga_font_8x16));
}

void TextFrames::render(const unsigned char* cells) {
    to_rgba(text::render_cells(cells, font_), on_);
    blinking_ = false;
    // Attributes are the odd bytes, and bit 7 is the blink: 0x87 blinks, 0x07 does not.
    for (int i = 1; i < text::screen_cols * text::screen_rows * 2; i += 2)
        if (cells[i] & 0x80) blinking_ = true;
    // off_ may hold an older screen from here on; glyphs_off() gives on_ instead while blinking_
    // is false.
    if (!blinking_) return;
    text::RenderOptions off;
    off.blink_off = true;
    to_rgba(text::render_cells(cells, font_, off), off_);
}

}  // namespace web
