// The text screen's pen: each CGA attribute as the terminal's video
// attributes and colours, each byte as the terminal's characters, and what
// the terminal has in force. An attribute chosen goes out only before the
// text or the erase that shows it, so no SGR is ever overwritten unseen.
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

    // The attribute the next text is drawn in.
    void choose(int attribute) { chosen_ = attribute; }
    // Sends the chosen attribute where the terminal does not have it in force.
    void apply(std::string& out);
    // Character `ch` in `attribute`.
    void put(std::string& out, unsigned char ch, unsigned char attribute) {
        choose(attribute);
        apply(out);
        out += hidden(attribute) ? std::string_view(" ") : std::string_view(glyphs_[ch]);
    }
    // `count` spaces that show black.
    void blank(std::string& out, int count);
    // The terminal's attributes are not known (after a reset or a failed write).
    void forget() { in_force_ = -1; }
    // The terminal has plain attributes in force (after sgr0 went out).
    void reset_known() { in_force_ = plain_attribute; }

    int in_force() const { return in_force_; }
    const std::string& glyph(unsigned char ch) const { return glyphs_[ch]; }
    bool hidden(int attribute) const { return (bits_[attribute] & hidden_bit) != 0; }
    // The bytes of the colour part of a change, on average.
    int colour_bytes() const { return colour_bytes_; }
    ColourMode mode() const { return mode_; }

    // What sgr0 leaves in force: no attribute of ours (its colours are the terminal's own).
    static constexpr int plain_attribute = 256;

private:
    static constexpr std::uint8_t bold_bit = 1, blink_bit = 2, reverse_bit = 4, hidden_bit = 8;

    const ScreenSequences& sequences_;
    ColourMode mode_;
    std::array<std::string, 256> colours_;  // colour part of each attribute's SGR
    std::array<std::uint8_t, 257> bits_{};  // bold 1, blink 2, reverse 4, hidden 8
    std::array<std::string, 256> glyphs_;   // each byte as the terminal's characters
    int colour_bytes_ = 4;
    int chosen_ = 0x07;
    int in_force_ = -1;  // -1 unknown
};

}  // namespace frontend
