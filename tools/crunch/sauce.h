// The SAUCE record that art editors append to a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace art {

struct Sauce {
    std::uint8_t data_type = 0;  // 1 character (ANSI), 5 BinaryText
    std::uint8_t file_type = 0;  // for BinaryText: half the width
    std::uint16_t width = 0;     // TInfo1 for character files; 0 when not given
    std::uint16_t height = 0;    // TInfo2
    std::uint8_t flags = 0;      // bit 0: iCE colours (no blink)
    std::string font;            // TInfoS, without its padding: "IBM VGA", or "UTF-8" for UTF-8 text
    bool ice_colours() const { return flags & 1; }
    bool utf8() const;   // the font says the text is UTF-8
    bool cp437() const;  // the font is one of code page 437 ("IBM VGA", "IBM EGA43", "IBM VGA 437"...)
};

struct SauceSplit {
    std::size_t data_size;  // the bytes before the record and its comments
    std::optional<Sauce> sauce;
};

// Finds a SAUCE record at the end of `bytes`.
SauceSplit split_sauce(std::span<const std::uint8_t> bytes);

}  // namespace art
