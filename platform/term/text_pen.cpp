#include "platform/term/text_pen.h"

#include <algorithm>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace frontend {
namespace {

bool is_sgr(std::string_view s) { return s.size() >= 3 && s[0] == '\033' && s[1] == '[' && s.back() == 'm'; }

// Appends `sgr`, joined to an SGR that `out` ends with from `joinable` on
// ("ESC[38;5;1m" and "ESC[48;5;4m" as "ESC[38;5;1;48;5;4m"; "ESC[m" as "ESC[0;...").
void append_joined(std::string& out, std::string_view sgr, std::size_t& joinable) {
    if (sgr.empty()) return;
    const bool plain_csi = is_sgr(sgr) && sgr.find('\033', 1) == std::string_view::npos;
    if (plain_csi && joinable < out.size() && out.back() == 'm') {
        if (out.size() - joinable == 3) out.insert(out.size() - 1, "0");  // ESC[m: its parameter, written out
        out.back() = ';';
        out.append(sgr.substr(2));
        return;
    }
    const std::size_t start = out.size();
    out.append(sgr);
    joinable = plain_csi ? start : std::string::npos;
}

// Appends sgr0; its last part, where it is a plain ESC[m or ESC[0m, can take what follows.
void append_plain(std::string& out, std::string_view plain, std::size_t& joinable) {
    out.append(plain);
    joinable = std::string::npos;
    for (std::string_view tail : {std::string_view("\033[m"), std::string_view("\033[0m")})
        if (plain.size() >= tail.size() && plain.substr(plain.size() - tail.size()) == tail)
            joinable = out.size() - tail.size();
}

}  // namespace

TextPen::TextPen(const ScreenSequences& sequences, ColourMode mode, bool utf8) : sequences_(sequences), mode_(mode) {
    std::size_t total = 0;
    const bool colours = mode_ != ColourMode::mono;
    for (int look = 0; look < looks; ++look) {
        const int a = look % 256, form = look / 256;
        const CellStyle s = style_for(static_cast<std::uint8_t>(a), mode_, form > 0);
        const int fg = s.fg, bg = form == 2 ? s.fg : s.bg;  // form 2: a full block as a space on its colour
        bits_[look] = (s.bold ? bold_bit : 0) | (s.blink ? blink_bit : 0) | (s.reverse ? reverse_bit : 0);
        fill_[look] = s.reverse ? -3 - s.fg : bg;
        fg_id_[look] = colours ? fg : -1;
        bg_id_[look] = colours ? bg : -1;
        if (mode_ == ColourMode::direct) {
            ScreenSequences::append_direct(fg_sgr_[look], fg, -1);
            ScreenSequences::append_direct(bg_sgr_[look], -1, bg);
        } else if (colours) {
            fg_sgr_[look] = sequences.foreground(fg);
            bg_sgr_[look] = sequences.background(bg);
        }
        if (form == 0) {
            total += fg_sgr_[look].size() + bg_sgr_[look].size();
            hidden_[a] = s.hidden;
        }
    }
    colour_bytes_ = std::max(4, static_cast<int>(total / 256));
    for (int b = 0; b < 256; ++b) {
        const auto ch = static_cast<unsigned char>(b);
        const char32_t g = text::cp437_glyph(ch);
        glyphs_[b] = utf8 || g < 0x7F ? text::utf8_of(g) : std::string("?");
        art_[b] = is_art_glyph(ch);
        blank_[b] = glyphs_[b] == " " || g == U'\u00A0';
        // Attribute b's full block as a space where that is the same cell:
        // not blinking, not bold (no bright background), its colour a background.
        const CellStyle s = style_for(ch, mode_, true);
        block_as_space_[b] = colours && !s.blink && !s.bold && !sequences.background(s.fg).empty();
    }
}

void TextPen::apply(std::string& out) {
    const int look = chosen_;
    // A look that shows only its background takes the video attributes in
    // force, once they are known.
    const int bits = bits_[look] >= 0 || bits_in_force_ >= 0 ? bits_[look] : 0;
    std::size_t joinable = std::string::npos;
    if (bits >= 0 && bits != bits_in_force_) {
        constexpr int video = bold_bit | blink_bit | reverse_bit;
        const int have = bits_in_force_ < 0 ? video : bits_in_force_;
        int add = bits;
        if (bits_in_force_ < 0 || (have & ~bits) != 0) {
            append_plain(out, sequences_.plain, joinable);  // a video attribute goes: start afresh
            fg_ = bg_ = -1;
        } else {
            add = bits & ~have;
        }
        if (add & bold_bit) append_joined(out, sequences_.bold, joinable);
        if (add & blink_bit) append_joined(out, sequences_.blink, joinable);
        if (add & reverse_bit) append_joined(out, sequences_.reverse, joinable);
        bits_in_force_ = bits;
    }
    // After sgr0 the colours are the terminal's own: any colour wanted is sent.
    if (fg_id_[look] >= 0 && (fg_ < 0 || fg_id_[fg_] != fg_id_[look])) {
        append_joined(out, fg_sgr_[look], joinable);
        fg_ = look;
    }
    if (bg_id_[look] >= 0 && (bg_ < 0 || bg_id_[bg_] != bg_id_[look])) {
        append_joined(out, bg_sgr_[look], joinable);
        bg_ = look;
    }
    fill_in_force_ = fill_[look];
}
void TextPen::blank(std::string& out, int count) {
    if (count <= 0) return;
    choose(0x07);  // light grey on black: spaces show black
    apply(out);
    out.append(static_cast<std::size_t>(count), ' ');
}

}  // namespace frontend
