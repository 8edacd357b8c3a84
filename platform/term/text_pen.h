// The text screen's pen: each CGA attribute as the terminal's video
// attributes and colours, each byte as the terminal's characters, and what
// the terminal has in force. An attribute chosen goes out only before the
// text or the erase that shows it, so no SGR is ever overwritten unseen.
// Block and shade characters keep their colours (text alone is made
// readable); a full block whose colour can be a background goes out as a
// space on it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/term/colours.h"
#include "platform/term/screen_sequences.h"

namespace frontend {

class TextPen {
public:
    TextPen(const ScreenSequences& sequences, ColourMode mode, bool utf8);

    // The attribute the next blanks or erase are drawn in.
    void choose(int attribute) { chosen_ = blank_look(attribute); }
    // Sends what was chosen where the terminal does not have it in force.
    void apply(std::string& out);
    // Character `ch` in `attribute`.
    void put(std::string& out, unsigned char ch, unsigned char attribute) {
        const int look = look_of(ch, attribute);
        chosen_ = look;
        apply(out);
        out += look >= 2 * 256 || hidden_[attribute] ? std::string_view(" ") : std::string_view(glyphs_[ch]);
    }
    // `count` spaces that show black.
    void blank(std::string& out, int count);
    // The terminal's attributes are not known (after a reset or a failed write).
    void forget() { fg_ = bg_ = bits_in_force_ = -1, fill_in_force_ = unknown_look; }

    // What a blank or an erase shows with what is in force now (a
    // background, or in reverse video -3 - the foreground); `unknown_look`
    // when that is not known.
    int fill_in_force() const { return fill_in_force_; }
    static constexpr int unknown_look = -1000;

    const std::string& glyph(unsigned char ch) const { return glyphs_[ch]; }
    // The bytes of the colour part of a change, on average.
    int colour_bytes() const { return colour_bytes_; }
    ColourMode mode() const { return mode_; }

private:
    static constexpr std::uint8_t bold_bit = 1, blink_bit = 2, reverse_bit = 4;
    // A look: attribute + 256 * form. Forms: text; art (blocks and shades);
    // a full block as a space on its colour (sent with the block's whole look,
    // so that what a cell holds never depends on the cells before it); a blank.
    static constexpr int looks = 4 * 256;
    static int art_look(int attribute) { return 256 + attribute; }
    static int blank_look(int attribute) { return 3 * 256 + attribute; }
    int look_of(unsigned char ch, unsigned char attribute) const {
        if (blank_[ch]) return blank_look(attribute);
        if (ch == 0xDB && block_as_space_[attribute]) return 2 * 256 + attribute;
        return art_[ch] ? art_look(attribute) : attribute;
    }

    const ScreenSequences& sequences_;
    ColourMode mode_;
    std::array<std::string, looks> fg_sgr_, bg_sgr_;  // each look's colours as SGRs; an empty fg: any
    std::array<int, looks> fg_id_{}, bg_id_{};        // the colours, comparable; fg -1: any
    std::array<int, looks> bits_{};                   // bold 1, blink 2, reverse 4; -1: any
    std::array<int, looks> fill_{};                   // what a blank shows in each look
    std::array<bool, 256> hidden_{};                  // mono: every character shows as a blank
    std::array<bool, 256> art_{}, blank_{};
    std::array<bool, 256> block_as_space_{};  // attribute's full block is a space on its colour
    std::array<std::string, 256> glyphs_;     // each byte as the terminal's characters
    int colour_bytes_ = 4;
    int chosen_ = blank_look(0x07);
    int fg_ = -1, bg_ = -1, bits_in_force_ = -1;  // in force on the terminal; -1 unknown
    int fill_in_force_ = unknown_look;
};

}  // namespace frontend
