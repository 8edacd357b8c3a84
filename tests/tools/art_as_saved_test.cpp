// Art as editors save it: SAUCE sizes, line ends after full rows, UTF-8, taller pictures, and the
// cells of the built-in screens that the program prints over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/crunch/fixed_cells.h"
#include "tools/crunch/readers.h"
#include "tools/crunch/screen_settings.h"
#include "tools/datafile/cp437_text.h"

using namespace art;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies by the string's length, so the zero bytes inside a SAUCE record survive, and a char such
// as '\x82' arrives as the byte 0x82 whether char is signed or not.
Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// An end-of-file mark and a SAUCE record of a character file: width, height, font.
std::string sauce(int width, int height, const std::string& font = "IBM VGA") {
    // The record has a fixed length of 128 bytes, and fields not set below stay zero.
    std::string record(128, '\0');
    record.replace(0, 7, "SAUCE00");
    // Data type 1 and file type 1 mean character data with ANSI sequences; for that type the next
    // two fields hold the columns and the rows.
    record[94] = 1, record[95] = 1;
    // Both sizes are 16-bit with the low byte first: a width of 80 is stored as 0x50, 0x00.
    record[96] = static_cast<char>(width & 0xFF), record[97] = static_cast<char>(width >> 8);
    record[98] = static_cast<char>(height & 0xFF), record[99] = static_cast<char>(height >> 8);
    // The font field takes the last 22 bytes, 106 to 127. A longer name would make the record grow
    // past 128 bytes, so names passed in must fit.
    record.replace(106, font.size(), font);
    return "\x1A" + record;
}

// Rows of `width` letters (A, B, C...), each ended by `line_end`.
std::string full_rows(int rows, int width, const std::string& line_end) {
    std::string out;
    // The letters start again after Z, which the expected cells rely on: row 25 is 'Y' (24), row
    // 26 is 'Z', row 27 is 'A' again, and row 50 is 'X' (49 % 26 = 23).
    for (int r = 0; r < rows; ++r) out += std::string(width, static_cast<char>('A' + r % 26)) + line_end;
    return out;
}

// Reads the text under the name "t.ans", which the expected error messages begin with. first_row
// counts from 0, so 25 asks for the picture from its row 26 on. A ReadError passes through to the
// caller.
Picture ans(const std::string& text, int first_row = 0) {
    ReadOptions o;
    o.name = "t.ans";
    o.first_row = first_row;
    return read_ans(bytes_of(text), o);
}

// One cell to look up in the picture read. The position is 1-based, as in the messages, and is
// lowered by one for Picture::at; the attribute has the background in the high four bits and the
// foreground in the low four.
struct Expect {
    int col, row;  // 1-based
    std::uint8_t ch, attr;
};

// Each case gives a file's bytes and the picture they should become: its row count, a few telling
// cells and the complete list of notices. An empty notice list therefore also demands that the
// reader stays silent.
TEST(ArtAsSaved, ReadsWhatTheEditorMeant) {
    struct Case {
        const char* what;
        std::string input;
        int first_row;
        int rows;
        std::vector<Expect> cells;
        std::vector<std::string> notices;
    };
    // Bold 33 is yellow (14) and 44 is blue (1), hence the attribute 0x1E in the table. The bytes
    // 0xDB before a space and 0x82 after a letter are not well-formed UTF-8, so this text can only
    // be read as code page 437.
    const std::string cp437_ans = "\x1b[0;1;33;44m\xDB caf\x82";
    // clang-format off
    const Case cases[] = {
        {"80x25, CR LF after each full row, SAUCE 80x25: exactly 25 rows",
         full_rows(25, 80, "\r\n") + sauce(80, 25), 0, 25,
         {{1, 1, 'A', 0x07}, {80, 1, 'A', 0x07}, {1, 2, 'B', 0x07}, {80, 25, 'Y', 0x07}}, {}},
        {"the same without SAUCE", full_rows(25, 80, "\r\n"), 0, 25, {{80, 25, 'Y', 0x07}}, {}},
        {"LF alone, and colours between the row and its line end",
         "\x1b[31m" + std::string(80, 'x') + "\x1b[0m\n" + std::string(80, 'y') + "\x1b[0m\r\nz", 0, 3,
         {{80, 1, 'x', 0x04}, {1, 2, 'y', 0x07}, {1, 3, 'z', 0x07}}, {}},
        {"a second line end after a full row is a blank row", std::string(80, 'x') + "\r\n\r\nz", 0, 3,
         {{1, 2, ' ', 0x07}, {1, 3, 'z', 0x07}}, {}},
        {"SAUCE width 40: a line end after 40 columns starts no row", full_rows(3, 40, "\r\n") + sauce(40, 3), 0, 3,
         {{40, 1, 'A', 0x07}, {1, 2, 'B', 0x07}, {41, 1, ' ', 0x07}, {40, 3, 'C', 0x07}}, {}},
        {"SAUCE height: the picture has that many rows, what lies below is left out",
         "a\r\n\r\n\r\nbelow" + sauce(80, 2), 0, 2, {{1, 1, 'a', 0x07}},
         {"SAUCE gives a height of 2 rows; 5 cells drawn below them are left out"}},
        {"SAUCE height of 25 over 3 rows drawn", "a\r\nb\r\nc\r\n" + sauce(80, 25), 0, 25, {{1, 3, 'c', 0x07}}, {}},
        {"UTF-8 bytes are read as UTF-8", "\x1b[0;1;33;44m\xE2\x96\x88 caf\xC3\xA9", 0, 1,
         {{1, 1, 0xDB, 0x1E}, {2, 1, ' ', 0x1E}, {6, 1, 0x82, 0x1E}},
         {"read as UTF-8 (its bytes are UTF-8): 2 characters mapped to code page 437"}},
        {"UTF-8: decomposed accents, arrows that are control bytes in code page 437",
         "e\xCC\x81\xE2\x86\x90\xE2\x86\x92\xE2\x97\x99", 0, 1,
         {{1, 1, 0x82, 0x07}, {2, 1, 0x1B, 0x07}, {3, 1, 0x1A, 0x07}, {4, 1, 0x0A, 0x07}},
         {"read as UTF-8 (its bytes are UTF-8): 4 characters mapped to code page 437"}},
        {"UTF-8 declared in SAUCE's font", "caf\xC3\xA9" + sauce(80, 1, "UTF-8"), 0, 1, {{4, 1, 0x82, 0x07}},
         {"read as UTF-8 (its SAUCE record names the font \"UTF-8\"): 1 character mapped to code page 437"}},
        {"code page 437 declared in SAUCE's font, though the bytes are UTF-8 too", "\xC3\xA9" + sauce(80, 1), 0, 1,
         {{1, 1, 0xC3, 0x07}, {2, 1, 0xA9, 0x07}}, {}},
        {"code page 437 art is read as it is", cp437_ans, 0, 1, {{1, 1, 0xDB, 0x1E}, {6, 1, 0x82, 0x1E}}, {}},
        {"code page 437 blocks before shades and letters, well formed as UTF-8 too", " \xDB\xB0\xDC\xB2\xDF\x82", 0, 1,
         {{2, 1, 0xDB, 0x07}, {3, 1, 0xB0, 0x07}, {4, 1, 0xDC, 0x07}, {7, 1, 0x82, 0x07}}, {}},
        {"80x50: the rows asked for", full_rows(50, 80, "\r\n") + sauce(80, 50), 25, 25,
         {{1, 1, 'Z', 0x07}, {1, 2, 'A', 0x07}, {80, 25, 'X', 0x07}},
         {"the picture has 50 rows; the screen shows rows 26 to 50"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture p = ans(c.input, c.first_row);
        EXPECT_EQ(p.rows, c.rows);
        // Compares the whole list, so a missing, extra or reordered notice fails too.
        EXPECT_EQ(p.notices, c.notices);
        for (const Expect& e : c.cells) {
            // A picture that came out too short is reported here and the cell skipped, so at is
            // not asked for a row that was not read, and the other cells still get their check.
            if (e.row > p.rows) {
                ADD_FAILURE() << "row " << e.row << " not read";
                continue;
            }
            EXPECT_EQ(p.at(e.col - 1, e.row - 1).ch, e.ch) << e.col << "," << e.row;
            // For a blank only the character is compared; the attribute given in the table for a
            // space has no effect.
            if (e.ch != ' ') {
                EXPECT_EQ(p.at(e.col - 1, e.row - 1).attr, e.attr) << e.col << "," << e.row;
            }
        }
    }
}

// Each input must make read_ans throw a ReadError with exactly this text. The position in it is
// line and column: in "ok " plus a quote the quote is column 4, and in the second case the four
// bytes of the escape sequence count, so the character after them is column 5.
TEST(ArtAsSaved, RefusesWhatHasNoCellOrNoRow) {
    struct Case {
        const char* what;
        std::string input;
        int first_row;
        std::string message;
    };
    // clang-format off
    const Case cases[] = {
        {"a UTF-8 character code page 437 lacks", "ok \xE2\x80\x9Cquoted\xE2\x80\x9D",  0,
         "t.ans:1:4: \"\xE2\x80\x9C\" (U+201C) has no cell in code page 437; use \"\\\"\" instead (the file is read as "
         "UTF-8: its bytes are UTF-8)"},
        {"one without a stand-in", "\n\x1b[1m\xF0\x9F\x98\x80", 0,
         "t.ans:2:5: \"\xF0\x9F\x98\x80\" (U+1F600) has no cell in code page 437; draw it with a character code page "
         "437 has (the file is read as UTF-8: its bytes are UTF-8)"},
        {"declared UTF-8 that is not", "caf\xE9" + sauce(80, 1, "UTF-8"), 0,
         "t.ans:1:4: byte 233 is not UTF-8, though its SAUCE record names the font \"UTF-8\"; save the file as "
         "UTF-8 or as code page 437"},
        {"rows asked for below the picture", full_rows(20, 80, "\r\n"), 25,
         "t.ans: the picture has 20 rows; row 26 and below are asked for"},
        {"80x50 with no rows asked for", full_rows(50, 80, "\r\n") + sauce(80, 50), 0,
         "t.ans:26:1: the picture goes on below row 25 (--crop or --rows cuts it)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ans(c.input, c.first_row);
            // Reached only when nothing was thrown; without it, input that is wrongly accepted
            // would pass the test.
            ADD_FAILURE() << "read without complaint";
        } catch (const ReadError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// A .bin is bare pairs of character and attribute, so 50 rows of 80 make 8000 bytes. Starting at
// row index 10, the first letter is 'A' + 10 = 'K' and the last row is index 34, where 34 % 26 = 8
// gives 'I'.
TEST(ArtAsSaved, BinRowsOfATallerPicture) {
    Bytes cells;
    for (int row = 0; row < 50; ++row)
        for (int col = 0; col < 80; ++col) cells.insert(cells.end(), {static_cast<std::uint8_t>('A' + row % 26), 0x07});
    ReadOptions o;
    o.first_row = 10;
    const Picture p = read_bin(cells, o);
    EXPECT_EQ(p.rows, 25);
    EXPECT_EQ(p.at(0, 0).ch, 'K');
    EXPECT_EQ(p.at(79, 24).ch, 'I');
    EXPECT_THAT(p.notices, ::testing::ElementsAre("the picture has 50 rows; the screen shows rows 11 to 35"));
}

// The file's FIRST-LAST is 1-based and inclusive, while the result holds a 0-based start and a
// count: 26-50 becomes 25 and 50 - 26 + 1 = 25. Comment lines, blank lines, surrounding spaces and
// a CR before the line end are accepted.
TEST(ScreenSettings, RowsFromTheFileBesideTheArt) {
    const ScreenSettings s = parse_screen_settings("# the lower half\n\n  rows: 26-50  \r\n", "A.screen");
    EXPECT_EQ(s.first_row, 25);
    EXPECT_EQ(s.row_count, 25);
    // With no "rows:" line the count is 0, which no accepted range can give.
    EXPECT_EQ(parse_screen_settings("# nothing\n", "A.screen").row_count, 0);
    // 1-26 is one row too many, 0-24 has 25 rows but starts before row 1, and the repeated line is
    // refused although both ranges are valid alone. Blank lines count towards the line number, as
    // the case at 2:6 shows.
    const struct {
        const char* text;
        const char* message;
    } refusals[] = {
        {"rows: 1-26\n",
         "A.screen:1:6: \"1-26\" is not FIRST-LAST: two row numbers from 1, at most 25 rows, as in "
         "\"rows: 26-50\""},
        {"rows: 0-24\n",
         "A.screen:1:6: \"0-24\" is not FIRST-LAST: two row numbers from 1, at most 25 rows, as in "
         "\"rows: 26-50\""},
        {"\nrows: 5\n",
         "A.screen:2:6: \"5\" is not FIRST-LAST: two row numbers from 1, at most 25 rows, as in "
         "\"rows: 26-50\""},
        {"rows: 1-25\nrows: 2-26\n", "A.screen:2:1: a second \"rows:\" line; give it once"},
        {"crop: yes\n",
         "A.screen:1:1: expected \"rows: FIRST-LAST\" (the rows of the art the screen shows), not "
         "\"crop: yes\""},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.text);
        try {
            parse_screen_settings(r.text, "A.screen");
            ADD_FAILURE() << "taken without complaint";
        } catch (const ReadError& e) {
            EXPECT_EQ(std::string(e.what()), r.message);
        }
    }
}

// The screen's name decides which cells must stay clear, and each area drawn upon gives one
// message. On row 1 of the third case a, b, the blank on blue and z count, which makes 4, while
// the blank on black does not; the message lists the first three and then "...". The title field
// runs from column 11 to 50 and only has to be blank, so grey is accepted there.
TEST(FixedCells, TheProgramsRowsStayClear) {
    struct Case {
        const char* what;
        const char* screen;
        std::string art;
        std::vector<std::string> faults;
    };
    // clang-format off
    const Case cases[] = {
        {"a background drawn on rows 2 to 24 only", "BACKGROUND", "\r\n" + full_rows(23, 80, "\r\n"), {}},
        {"blanks on black in row 1 and row 25", "BACKGROUND", "\x1b[1;31m   \x1b[25;1H   ", {}},
        {"a background on row 1", "BACKGROUND", "\x1b[1;5Hab\x1b[44m \x1b[0m \x1b[9Cz", {
            "the menu bar is printed over row 1, but the art draws 4 cells there: row 1 column 5 (character 0x61, "
            "attribute 0x07), row 1 column 6 (character 0x62, attribute 0x07), row 1 column 7 (character 0x20, "
            "attribute 0x17), ...; leave them blank on black"}},
        {"and on row 25", "BACKGROUND", "\x1b[25;80Hx", {
            "the info line is printed over row 25, but the art draws 1 cell there: row 25 column 80 (character 0x78, "
            "attribute 0x07); leave them blank on black"}},
        {"a viewer frame with its fields blank on grey", "VIEWER",
         "\x1b[47m" + std::string(80, ' ') + "  Title :" + std::string(71, ' ') + std::string(80, ' '), {}},
        {"text in the title field and on row 6", "VIEWER", "\x1b[2;50Hx\x1b[6;1Hy", {
            "the article's title (40 characters) is printed from row 2 column 11, but the art draws 1 cell there: "
            "row 2 column 50 (character 0x78, attribute 0x07); leave them blank",
            "the article's text is printed over rows 6 to 25, but the art draws 1 cell there: row 6 column 1 "
            "(character 0x79, attribute 0x07); leave them blank on black"}},
        {"the ads have no such cells", "ANSI_AD1", "\x1b[1;1Hx", {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(check_fixed_cells(ans(c.art), c.screen), c.faults);
    }
}

// The issue's own .bin screens, saved as an ANSI editor saves them: CR LF after each 80-column row and
// a SAUCE record (code page 437), or as UTF-8 text without one. Both give the .bin's cells.
std::string ansi_of(const Picture& cells, bool utf8) {
    // The attribute's colour bits are blue 1, green 2, red 4, and ANSI's are red 1, green 2, blue
    // 4, so red and blue trade places: 1 (blue) becomes 4 and 6 (brown) becomes 3, while 0, 2, 5
    // and 7 stay.
    constexpr int ansi_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    std::string out;
    // No attribute is -1, so the first cell always writes its colours.
    int last = -1;
    for (int row = 0; row < cells.rows; ++row) {
        for (int col = 0; col < max_cols; ++col) {
            const Cell c = cells.at(col, row);
            if (c.attr != last) {
                // Starts with 0 because bold and blink would otherwise carry over from the cell
                // before. Attribute 0x9E becomes "0;1;5;33;44": bit 3 gives bold, bit 7 gives
                // blink, 6 maps to 33 and background 1 to 44.
                out += "\x1b[0;" + std::string(c.attr & 0x08 ? "1;" : "") + (c.attr & 0x80 ? "5;" : "") + "3" +
                       std::to_string(ansi_colour[c.attr & 7]) + ";4" + std::to_string(ansi_colour[c.attr >> 4 & 7]) +
                       "m";
                last = c.attr;
            }
            const char byte = static_cast<char>(c.ch);
            out += utf8 && c.ch != ' ' ? datafile::cp437_to_utf8(std::string_view(&byte, 1)) : std::string(1, byte);
        }
        // Follows a row that is already full, so the reader must not take it for a further, blank
        // row; the row count compared in the test below would show that.
        out += "\r\n";
    }
    // The record's "IBM VGA" font declares code page 437, so bytes that happen to be well-formed
    // UTF-8 are not read as such. The UTF-8 form has no record and is left to be recognised by its
    // bytes.
    return utf8 ? out : out + sauce(max_cols, cells.rows);
}

// Takes each .bin in ART_DIR through ansi_of and read_ans and expects the cells read_bin gave,
// once as code page 437 and once as UTF-8.
TEST(ArtAsSaved, TheIssuesScreensSavedAsAnsiGiveTheirCells) {
    namespace fs = std::filesystem;
    int screens = 0;
    for (const auto& entry : fs::directory_iterator(ART_DIR)) {
        if (entry.path().extension() != ".bin") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++screens;
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const Picture bin = read_bin(bytes, {});
        for (const bool utf8 : {false, true}) {
            // Bytes that ANSI text cannot hold as characters in code page 437.
            bool representable = utf8;
            // In code page 437 text these four bytes act as line feed, carriage return, end of
            // file and escape, not as glyphs. A screen that uses one skips this pass only; its
            // UTF-8 pass still runs, since there the glyphs are written as characters of their
            // own.
            if (!utf8) {
                representable = true;
                for (const Cell& c : bin.cells)
                    representable = representable && c.ch != 0x0A && c.ch != 0x0D && c.ch != 0x1A && c.ch != 0x1B;
            }
            if (!representable) continue;
            // This local hides the function ans, so read_ans is called directly, with default
            // options.
            const Picture ans = read_ans(bytes_of(ansi_of(bin, utf8)), {});
            EXPECT_EQ(ans.rows, bin.rows) << (utf8 ? "UTF-8" : "code page 437");
            // The row check above does not stop the test, so the loop keeps to rows both pictures
            // have. The first differing cell does stop it, and later screens are then not
            // compared.
            for (int row = 0; row < std::min(ans.rows, bin.rows); ++row)
                for (int col = 0; col < max_cols; ++col)
                    ASSERT_EQ(ans.at(col, row), bin.at(col, row))
                        << (utf8 ? "UTF-8 " : "") << col + 1 << "," << row + 1;
        }
    }
    // A directory without .bin files would otherwise pass with nothing compared.
    EXPECT_GT(screens, 0) << "no .bin screens in " << ART_DIR;
}

}  // namespace
