/*
 * Cuts a picture out of raw cell memory, rows of character and attribute pairs without any header.
 * The width comes from the options, else from SAUCE, else it is 80, and the row count follows from
 * it. The sizes are therefore checked before a cell is copied, and the copy relies on those checks
 * to stay within the data.
 */
#include <algorithm>

#include "tools/crunch/readers.h"
#include "tools/crunch/sauce.h"

namespace art {

Picture read_bin(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    const SauceSplit split = split_sauce(bytes);
    std::size_t size = split.data_size;
    // The end-of-file mark before a SAUCE record makes the size odd.
    if (size % 2 == 1 && bytes[size - 1] == 0x1A) --size;

    int width = options.bin_width;
    // A width in the options wins. SAUCE data type 5 holds half the width in its file type: 80
    // there means 160 columns.
    if (width == 0)
        width = split.sauce && split.sauce->data_type == 5 && split.sauce->file_type > 0 ? split.sauce->file_type * 2
                                                                                         : max_cols;
    if (width < 1 || width > 4096)
        throw error_in_file(options.name, "width " + std::to_string(width) + " is out of range");

    const std::size_t row_bytes = static_cast<std::size_t>(width) * 2;
    // The error points at the first byte of the incomplete row: at 80 columns, 4010 bytes leave 10
    // over, at offset 4000.
    if (size % row_bytes != 0)
        throw error_at_offset(options.name, size - size % row_bytes,
                              std::to_string(size % row_bytes) + " bytes left over: not a whole row of " +
                                  std::to_string(width) + " cells");
    if (width > max_cols && !options.crop)
        throw error_at_offset(
            options.name, max_cols * 2,
            "the picture is " + std::to_string(width) + " columns wide, wider than 80 (--crop cuts it)");
    const std::size_t rows = size / row_bytes;
    // Negative values become 0 first, as the conversion to an unsigned type would make them huge.
    const std::size_t row_limit = static_cast<std::size_t>(std::max(options.row_limit, 0));
    const std::size_t first = static_cast<std::size_t>(std::max(options.first_row, 0));
    // Makes sure that rows - first below cannot wrap around. With first at 0 an empty input passes
    // and gives a picture of no rows.
    if (first > 0 && first >= rows)
        throw error_in_file(options.name, "the picture has " + std::to_string(rows) + " rows; row " +
                                              std::to_string(first + 1) + " and below are asked for");
    // Asking for a later first row counts as consent to a cut, as --crop does.
    if (rows > row_limit && !options.crop && first == 0)
        throw error_at_offset(options.name, row_limit * row_bytes,
                              "the picture has " + std::to_string(rows) + " rows, more than " +
                                  std::to_string(row_limit) + " (" + options.taller_hint + ")");

    // With 60 rows, first at 25 and a limit of 25, min(35, 25) keeps 25 rows.
    const int kept_rows = static_cast<int>(std::min(rows - first, row_limit));
    const int kept_cols = width < max_cols ? width : max_cols;
    Picture picture(kept_rows);
    picture.ice_colours = split.sauce && split.sauce->ice_colours();
    for (int row = 0; row < kept_rows; ++row)
        for (int col = 0; col < kept_cols; ++col) {
            // Steps by the full row_bytes even when columns are cut, so that each row starts at
            // its own first cell.
            const std::uint8_t* cell = bytes.data() + (first + row) * row_bytes + col * 2;
            picture.put(col, row, {cell[0], cell[1]});
        }
    if (rows > row_limit || first > 0)
        picture.notices.push_back("the picture has " + std::to_string(rows) + " rows; the screen shows rows " +
                                  std::to_string(first + 1) + " to " + std::to_string(first + kept_rows));
    if (width > max_cols)
        picture.notices.push_back("the picture is " + std::to_string(width) +
                                  " columns wide; the screen shows columns 1 to 80");
    return picture;
}

}  // namespace art
