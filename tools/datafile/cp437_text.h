// Text between UTF-8 and the code page 437 bytes of the data file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace datafile {

// One character decoded from UTF-8; `length` bytes long. A malformed
// sequence gives `valid` false and a length of 1.
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 1;
    bool valid = false;
};
Utf8Char decode_utf8(std::string_view text, std::size_t pos);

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

// The UTF-8 text a string of CP437 bytes shows.
std::string cp437_to_utf8(std::string_view bytes);

}  // namespace datafile
