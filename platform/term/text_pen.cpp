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
    for (int look = 0; look < looks; ++look) {
        const int a = look % 256, form = look / 256;
        const CellStyle s = style_for(static_cast<std::uint8_t>(a), mode_, form > 0);
        int fg = s.fg, bg = s.bg;
        if (form == 2) bg = fg;  // a full block as a space on its colour
        bits_[look] = static_cast<std::uint8_t>((s.bold && form < 2 ? bold_bit : 0) | (s.blink ? blink_bit : 0) |
                                                (s.reverse ? reverse_bit : 0));
        fill_[look] = s.reverse ? -3 - s.fg : bg;
        if (mode_ == ColourMode::direct) {
            ScreenSequences::append_direct(colours_[look], fg, bg);
        } else if (mode_ != ColourMode::mono) {
            std::size_t joinable = std::string::npos;
            append_joined(colours_[look], sequences.foreground(fg), joinable);
            append_joined(colours_[look], sequences.background(bg), joinable);
        }
        if (form == 0) {
            total += colours_[look].size();
            hidden_[a] = s.hidden;
        }
    }
    colour_bytes_ = std::max(4, static_cast<int>(total / 256));
    for (int b = 0; b < 256; ++b) {
        const auto ch = static_cast<unsigned char>(b);
        const char32_t g = text::cp437_glyph(ch);
        glyphs_[b] = utf8 || g < 0x7F ? text::utf8_of(g) : std::string("?");
        art_[b] = is_art_glyph(ch);
        // The same cell where a space can show the block's colour: not
        // blinking, not bold (no bright background), the colour a background.
        const CellStyle s = style_for(ch, mode_, true);
        block_as_space_[b] =
            mode_ != ColourMode::mono && !s.blink && !s.bold && !s.reverse && !sequences.background(s.fg).empty();
    }
}

void TextPen::apply(std::string& out) {
    const int look = chosen_;
    if (look == in_force_) return;
    constexpr std::uint8_t video = bold_bit | blink_bit | reverse_bit;
    const std::uint8_t want = bits_[look] & video;
    const std::uint8_t have = in_force_ < 0 ? 0xFF : bits_[in_force_] & video;
    std::uint8_t add = want;
    const bool afresh = (have & ~want) != 0;
    std::size_t joinable = std::string::npos;
    if (afresh) {
        append_plain(out, sequences_.plain, joinable);  // a video attribute goes: start afresh
    } else {
        add = want & ~have;
    }
    if (add & bold_bit) append_joined(out, sequences_.bold, joinable);
    if (add & blink_bit) append_joined(out, sequences_.blink, joinable);
    if (add & reverse_bit) append_joined(out, sequences_.reverse, joinable);
    if (afresh || colours_[look] != colours_[in_force_]) append_joined(out, colours_[look], joinable);
    in_force_ = look;
}

void TextPen::blank(std::string& out, int count) {
    if (count <= 0) return;
    choose(0x07);  // light grey on black: spaces show black
    apply(out);
    out.append(static_cast<std::size_t>(count), ' ');
}

}  // namespace frontend
