// The colours a symbol picture can use in each output, and the table that
// maps the 256 DAC registers to them, built once a frame. A cell's colours are
// numbers in this palette: 0xRRGGBB in direct colour, else the terminal's
// colour number (mono: 0 dark, 1 light).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/term/picture/palette.h"
#include "platform/term/picture/picture_output.h"

namespace frontend {

using ColourTable = std::array<std::uint32_t, 256>;  // register to palette colour

class SymbolPalette {
public:
    explicit SymbolPalette(PictureOutput output);

    bool direct() const { return direct_; }
    // Black, as the screen is cleared to it.
    std::uint32_t black() const { return black_; }
    // The nearest colour of each register, in front of a cell (`fg`) or behind it.
    void map(const Palette& dac, ColourTable& fg, ColourTable& bg) const;

private:
    struct Choice {
        std::uint32_t number, rgb;
    };
    std::uint32_t nearest(const std::vector<Choice>& choices, const std::uint8_t* rgba) const;

    bool direct_ = false, mono_ = false;
    std::uint32_t black_ = 0;
    std::vector<Choice> fg_, bg_;
};

}  // namespace frontend
