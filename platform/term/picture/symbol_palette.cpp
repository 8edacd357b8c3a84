/*
 * Sets up the colours an output offers and maps each DAC register to one of them. Direct colour
 * and mono only set a flag and leave the lists empty; map() tests those flags first, so nearest()
 * searches filled lists only.
 */
#include "platform/term/picture/symbol_palette.h"

#include "platform/term/colours.h"

namespace frontend {

SymbolPalette::SymbolPalette(PictureOutput output) {
    // Numbers the colours from 0 in the order of the table.
    const auto first = [](int count, const std::uint32_t* rgb) {
        std::vector<Choice> c;
        for (int i = 0; i < count; ++i) c.push_back({static_cast<std::uint32_t>(i), rgb[i]});
        return c;
    };
    switch (output) {
    case PictureOutput::symbols_256:
        // 16..255 only: the first 16 differ from one terminal to another.
        for (int i = 16; i < 256; ++i) fg_.push_back({static_cast<std::uint32_t>(i), xterm256_rgb(i)});
        bg_ = fg_;
        black_ = 16;
        break;
    case PictureOutput::symbols_16:
        fg_ = bg_ = first(16, common_ansi_rgb);
        break;
    case PictureOutput::symbols_8:
        fg_ = bg_ = first(8, common_ansi_rgb);
        break;
    case PictureOutput::symbols_console: {
        // The console's own CGA colours, bright ones in front only.
        std::uint32_t rgb[16];
        // Each colour is stored at its ANSI number, since the position in `rgb` becomes the number
        // of the choice.
        for (int cga = 0; cga < 16; ++cga) rgb[cga_to_ansi(cga)] = cga_rgb[cga];
        fg_ = first(16, rgb);
        bg_ = first(8, rgb);
        break;
    }
    case PictureOutput::symbols_mono:
        mono_ = true;
        break;
    default:
        direct_ = true;
    }
}

std::uint32_t SymbolPalette::nearest(const std::vector<Choice>& choices, const std::uint8_t* rgba) const {
    std::uint32_t best = 0;
    int best_distance = 1 << 30;
    for (const Choice& c : choices) {
        const int d = distance(rgba, c.rgb);
        // Of equally near colours the one with the lowest number wins, as the lists are in
        // ascending order.
        if (d < best_distance) best = c.number, best_distance = d;
    }
    return best;
}

void SymbolPalette::map(const Palette& dac, ColourTable& fg, ColourTable& bg) const {
    for (int r = 0; r < 256; ++r) {
        const std::uint8_t* c = dac[r];
        if (direct_) {
            fg[r] = bg[r] = std::uint32_t{c[0]} << 16 | std::uint32_t{c[1]} << 8 | c[2];
        } else if (mono_) {
            // The weights add up to 1000, so a grey of 128 gives exactly 128,000 and counts as
            // light, while 127 is dark.
            fg[r] = bg[r] = 299 * c[0] + 587 * c[1] + 114 * c[2] >= 128 * 1000 ? 1 : 0;  // light or dark
        } else {
            fg[r] = nearest(fg_, c);
            // Lists of equal size are equal here, so one search serves both. Only the console,
            // with 16 and 8 colours, needs the second.
            bg[r] = bg_.size() == fg_.size() ? fg[r] : nearest(bg_, c);
        }
    }
}

}  // namespace frontend
