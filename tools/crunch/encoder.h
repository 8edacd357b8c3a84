// Pictures to crunched screens: the shortest byte string that draws the
// picture over a cleared screen (spaces, white on black).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/crunch/picture.h"

namespace art {

// Codes of a crunched screen; bytes 32-255 are characters.
namespace code {
constexpr std::uint8_t foreground = 0;   // 0-15
constexpr std::uint8_t background = 16;  // 16-23
constexpr std::uint8_t next_row = 24;
constexpr std::uint8_t space_run = 25;  // 25, n: n + 1 spaces
constexpr std::uint8_t char_run = 26;   // 26, n, c: n + 1 cells of c
constexpr std::uint8_t blink = 27;      // toggles attribute bit 7
}  // namespace code

constexpr std::uint8_t cleared_attr = 0x0F;
constexpr std::size_t max_crunched_size = 65535;  // the stored length is 16 bits

struct EncodeOptions {
    // Spaces, NULs and 0xFF on black without blink show nothing whatever their
    // foreground: let the encoder pick it, and write them as spaces.
    bool free_blanks = false;
    // Next-row codes appended after the last drawn row.
    int extra_next_rows = 0;
};

// Throws std::length_error when the result would not fit a 16-bit length.
std::vector<std::uint8_t> crunch(const Picture& picture, const EncodeOptions& options = {});

}  // namespace art
