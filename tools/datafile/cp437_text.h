// Text between UTF-8 and the code page 437 bytes of the data file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/utf8.h"

namespace datafile {

// A character as the data file stores it: its byte, or why it cannot be
// stored and what to write instead.
struct Cp437Byte {
    std::optional<std::uint8_t> byte;
    std::string refusal;  // set when `byte` is empty
};
// Tabs, line ends and controls are the caller's to handle first: every
// control character is refused here.
Cp437Byte cp437_byte(char32_t c);

// "U+201C" for messages.
std::string code_point_name(char32_t c);

// The byte whose glyph is `c` (the glyphs of bytes 1-31 included), or nothing.
std::optional<std::uint8_t> cp437_glyph(char32_t c);

// The ASCII that stands for a character code page 437 lacks (a curly quote, a dash, an
// ellipsis...), or nullptr.
const char* ascii_replacement(char32_t c);

// The precomposed character that `base` followed by the combining mark `mark` stands for, where
// code page 437 has it (e + U+0301 gives U+00E9), or 0. A character with a canonical singleton
// form (U+212B ANGSTROM SIGN) gives it with `mark` 0.
char32_t composed(char32_t base, char32_t mark);

// The text with the decomposed characters that code page 437 has composed (the part of NFC that
// matters for it); malformed bytes are kept as they are.
std::string compose(std::string_view utf8);

// Source text for a message, in double quotes, as written: controls, bytes that are not UTF-8,
// invisible format characters, a combining mark with nothing to stand on and the quote and
// backslash are escaped (\x1B, \u{200B}, \", \\); everything else is itself.
std::string quoted_source(std::string_view utf8);

// The UTF-8 text a string of CP437 bytes shows.
std::string cp437_to_utf8(std::string_view bytes);

}  // namespace datafile
