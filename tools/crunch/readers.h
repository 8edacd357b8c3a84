// Cells from the files that ANSI-art editors save.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tools/crunch/picture.h"
#include "tools/crunch/read_error.h"

namespace art {

struct ReadOptions {
    std::string name = "<input>";  // for messages
    bool crop = false;             // cut at 80 columns and `row_limit` rows instead of failing
    int row_limit = max_rows;      // rows a picture may have: the screen's 25
    int first_row = 0;             // of a taller picture, the first of the rows kept (0-based)
    int bin_width = 0;             // cells per row of a .bin; 0: from SAUCE, else 80
    // What a message about a picture too tall says to do about it.
    std::string taller_hint = "--crop or --rows cuts it";
};

// ANSI text with the escape sequences of ANSI.SYS: CP437 characters, or UTF-8 where SAUCE says so
// (font "UTF-8") or the bytes are UTF-8 text of characters code page 437 has. A SAUCE width and
// height are the picture's: a line end right after a full row of that width starts no new row, and
// what lies below that height is left out with a notice. Throws ReadError.
Picture read_ans(std::span<const std::uint8_t> bytes, const ReadOptions& options);

// BinaryText: character and attribute byte for each cell, row after row. Throws ReadError.
Picture read_bin(std::span<const std::uint8_t> bytes, const ReadOptions& options);

}  // namespace art
