// The text screen as the VGA draws it (9x16 cells, CGA colours), as the two
// RGBA images of the blink: blinking cells with their glyph on, and off.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text/cell_renderer.h"

namespace web {

class TextFrames {
public:
    static constexpr int width = text::screen_cols * text::cell_width;  // 720
    static constexpr int height = text::screen_rows * 16;               // 400

    TextFrames();

    // `cells`: the 4000 bytes of cell memory.
    void render(const unsigned char* cells);

    const std::uint8_t* glyphs_on() const { return on_.data(); }
    const std::uint8_t* glyphs_off() const { return blinking_ ? off_.data() : on_.data(); }
    bool blinking() const { return blinking_; }

private:
    text::Font font_;
    std::vector<std::uint8_t> on_, off_;
    bool blinking_ = false;
};

// RGB pixels as RGBA, opaque.
void to_rgba(const text::Image& image, std::vector<std::uint8_t>& rgba);

}  // namespace web
