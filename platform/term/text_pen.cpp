#include "platform/term/text_pen.h"

#include <algorithm>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace frontend {

TextPen::TextPen(const ScreenSequences& sequences, ColourMode mode, bool utf8) : sequences_(sequences), mode_(mode) {
    std::size_t total = 0;
    for (int a = 0; a < 256; ++a) {
        const CellStyle s = style_for(static_cast<std::uint8_t>(a), mode_);
        bits_[a] = static_cast<std::uint8_t>((s.bold ? bold_bit : 0) | (s.blink ? blink_bit : 0) |
                                             (s.reverse ? reverse_bit : 0) | (s.hidden ? hidden_bit : 0));
        if (mode_ == ColourMode::direct)
            ScreenSequences::append_direct(colours_[a], s.fg, s.bg);
        else if (mode_ != ColourMode::mono)
            colours_[a] = sequences.foreground(s.fg) + sequences.background(s.bg);
        total += colours_[a].size();
    }
    colour_bytes_ = std::max(4, static_cast<int>(total / colours_.size()));
    for (int b = 0; b < 256; ++b) {
        const char32_t g = text::cp437_glyph(static_cast<std::uint8_t>(b));
        glyphs_[b] = utf8 || g < 0x7F ? text::utf8_of(g) : std::string("?");
    }
}

void TextPen::apply(std::string& out) {
    const int attribute = chosen_;
    if (attribute == in_force_) return;
    constexpr std::uint8_t video = bold_bit | blink_bit | reverse_bit;
    const std::uint8_t want = bits_[attribute] & video;
    const std::uint8_t have = in_force_ < 0 ? 0xFF : bits_[in_force_] & video;
    std::uint8_t add = want;
    const bool afresh = (have & ~want) != 0;
    if (afresh) {
        out += sequences_.plain;  // a video attribute goes: start afresh
    } else {
        add = want & ~have;
    }
    if (add & bold_bit) out += sequences_.bold;
    if (add & blink_bit) out += sequences_.blink;
    if (add & reverse_bit) out += sequences_.reverse;
    if (afresh || in_force_ == plain_attribute || colours_[attribute] != colours_[in_force_])
        out += colours_[attribute];
    in_force_ = attribute;
}

void TextPen::blank(std::string& out, int count) {
    if (count <= 0) return;
    choose(0x07);  // light grey on black: spaces show black
    apply(out);
    out.append(static_cast<std::size_t>(count), ' ');
}

}  // namespace frontend
