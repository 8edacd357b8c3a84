// The text screen as the page mirrors it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/web/screen_text.h"

namespace {

// A last row without a newline still counts as a row.
std::vector<std::string> rows_of(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream in(text);
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    return rows;
}

TEST(ScreenText, RowsOfTheGlyphsShownAttributesLeftOut) {
    unsigned char cells[4000];
    // Each cell is a character byte followed by its attribute, so 80 x 25 cells fill 4000 bytes.
    for (int i = 0; i < 4000; i += 2) cells[i] = ' ', cells[i + 1] = 0x1F;
    const unsigned char first_row[] = {'A', 0xC9, 0x00, 0xFF, 0xDB, 0x01, 0x82};
    for (std::size_t i = 0; i < sizeof first_row; ++i) cells[i * 2] = first_row[i];
    // Byte 3998, the character of the bottom right cell.
    cells[(24 * 80 + 79) * 2] = 'z';
    const std::vector<std::string> rows = rows_of(web::screen_text(cells));
    ASSERT_EQ(rows.size(), 25u);
    // Codes 0x00 and 0xFF both come out as blanks; seven characters and 73 spaces make 80 columns.
    EXPECT_EQ(rows[0], "A╔  █☺é" + std::string(73, ' '));
    EXPECT_EQ(rows[12], std::string(80, ' '));
    EXPECT_EQ(rows[24], std::string(79, ' ') + "z");
}

}  // namespace
