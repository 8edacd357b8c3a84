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
    int bin_width = 0;             // cells per row of a .bin; 0: from SAUCE, else 80
};

// ANSI text: CP437 characters with the escape sequences of ANSI.SYS. Throws ReadError.
Picture read_ans(std::span<const std::uint8_t> bytes, const ReadOptions& options);

// BinaryText: character and attribute byte for each cell, row after row. Throws ReadError.
Picture read_bin(std::span<const std::uint8_t> bytes, const ReadOptions& options);

}  // namespace art
