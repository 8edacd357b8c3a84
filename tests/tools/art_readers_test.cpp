// Reading .ans and .bin art into cells, and what the readers refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/crunch/readers.h"

using namespace art;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks read_ans and read_bin on inputs built in memory from literals, with a hand-made SAUCE
// trailer appended where a case needs one. Good inputs become a Picture whose row count and chosen
// cells are compared; bad ones must throw a ReadError with the exact text given. The Expect tables
// count columns and rows from 1, while Picture::at and is_covered count from 0, so the loop that
// walks them subtracts 1.
Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A SAUCE record (with the end-of-file mark before it) for a character or BinaryText file.
Bytes sauce(std::uint8_t data_type, std::uint8_t file_type, int width, int height, std::uint8_t flags) {
    // One byte for the mark and 128 for the record; the blank fill stands for empty text fields.
    Bytes out(1 + 128, ' ');
    out[0] = 0x1A;
    std::uint8_t* record = out.data() + 1;
    std::memcpy(record, "SAUCE00", 7);
    record[94] = data_type;
    record[95] = file_type;
    record[96] = static_cast<std::uint8_t>(width & 0xFF);
    record[97] = static_cast<std::uint8_t>(width >> 8);
    record[98] = static_cast<std::uint8_t>(height & 0xFF);
    record[99] = static_cast<std::uint8_t>(height >> 8);
    // The blank fill would otherwise leave 0x20 in these number fields, and the count at 104 would
    // claim 32 comment lines.
    record[100] = record[101] = record[102] = record[103] = 0;
    record[104] = 0;
    record[105] = flags;
    return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Picture ans(const Bytes& bytes, bool crop = false) {
    ReadOptions o;
    o.name = "t.ans";
    o.crop = crop;
    return read_ans(bytes, o);
}

// A cell to look up. attr holds the foreground in bits 0-3, the background in bits 4-6 and blink
// in bit 7.
struct Expect {
    int col, row;  // 1-based
    std::uint8_t ch, attr;
};

// ANSI numbers red 1 and blue 4, the PC the other way round, so bits 0 and 2 change places. In the
// colour case 31 gives 0x04; 1;44 adds 8 to the red and puts blue (1) behind it, 0x1C; 5;36 makes
// it bright cyan and sets bit 7, 0x9B.
TEST(AnsReader, DrawsWhatTheEscapesSay) {
    // rows is the lowest row drawn on, not where the cursor ends: the H and f case finishes on row
    // 1 but expects 3. Cells not listed go unchecked.
    struct Case {
        const char* what;
        Bytes input;
        int rows;
        std::vector<Expect> cells;
    };
    const std::string row80(80, 'x');
    // clang-format off
    const Case cases[] = {
        {"plain text starts light grey on black", bytes_of("Hi"), 1, {{1, 1, 'H', 0x07}, {2, 1, 'i', 0x07}}},
        {"ANSI colours map to the PC's order; bold is bit 3, blink bit 7",
         bytes_of("\x1b[31ma\x1b[1;44mb\x1b[5;36mc\x1b[0md\x1b[22;25;33;41me"),
         1,
         {{1, 1, 'a', 0x04}, {2, 1, 'b', 0x1C}, {3, 1, 'c', 0x9B}, {4, 1, 'd', 0x07}, {5, 1, 'e', 0x46}}},
        {"an empty SGR resets, 39 and 49 give the default colours",
         bytes_of("\x1b[1;32;45ma\x1b[mb\x1b[35;42m\x1b[39;49mc"),
         1,
         {{1, 1, 'a', 0x5A}, {2, 1, 'b', 0x07}, {3, 1, 'c', 0x07}}},
        {"CR goes to column 1, LF to the next row's column 1", bytes_of("ab\rc\r\nd\ne"), 3,
         {{1, 1, 'c', 0x07}, {2, 1, 'b', 0x07}, {1, 2, 'd', 0x07}, {1, 3, 'e', 0x07}}},
        {"cursor moves A B C D, stopping at the edges",
         bytes_of("a\x1b[5Cb\x1b[3Bc\x1b[2Ad\x1b[99De\x1b[9Af\x1b[200Cg"),
         4,
         {{1, 1, 'a', 0x07}, {7, 1, 'b', 0x07}, {8, 4, 'c', 0x07}, {9, 2, 'd', 0x07}, {1, 2, 'e', 0x07},
          {2, 1, 'f', 0x07}, {80, 1, 'g', 0x07}}},
        {"H and f place the cursor, 1-based, defaults 1", bytes_of("\x1b[3;10Hp\x1b[Hq\x1b[2;5fr\x1b[;7Hs"), 3,
         {{10, 3, 'p', 0x07}, {1, 1, 'q', 0x07}, {5, 2, 'r', 0x07}, {7, 1, 's', 0x07}}},
        {"2J blanks everything drawn so far and homes the cursor", bytes_of("abc\r\ndef\x1b[2Jz"), 1,
         {{1, 1, 'z', 0x07}}},
        {"writing column 80 wraps to the next row", bytes_of(row80 + "y\r\nz"), 3,
         {{80, 1, 'x', 0x07}, {1, 2, 'y', 0x07}, {1, 3, 'z', 0x07}}},
        {"bytes below 32 other than CR, LF, ESC and Ctrl-Z are characters", bytes_of(std::string("\x00\x18\x09\x01", 4)), 1,
         {{1, 1, 0x00, 0x07}, {2, 1, 0x18, 0x07}, {3, 1, 0x09, 0x07}, {4, 1, 0x01, 0x07}}},
        {"Ctrl-Z ends the art", bytes_of("ab\x1a" "cd"), 1, {{1, 1, 'a', 0x07}, {2, 1, 'b', 0x07}, {3, 1, ' ', 0x07}}},
        {"a SAUCE record is not art", bytes_of("ab") + sauce(1, 1, 80, 1, 0), 1, {{1, 1, 'a', 0x07}, {3, 1, ' ', 0x07}}},
        {"SAUCE's width sets where rows wrap", bytes_of(std::string(41, 'w')) + sauce(1, 1, 40, 2, 0), 2,
         {{40, 1, 'w', 0x07}, {1, 2, 'w', 0x07}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture p = ans(c.input);
        EXPECT_EQ(p.rows, c.rows);
        for (const Expect& e : c.cells) {
            // A row that was not read is reported and skipped, so at is not asked for a row the
            // picture lacks.
            if (e.row > p.rows) {
                ADD_FAILURE() << "row " << e.row << " not read";
                continue;
            }
            EXPECT_EQ(p.at(e.col - 1, e.row - 1).ch, e.ch) << e.col << "," << e.row;
            EXPECT_EQ(p.at(e.col - 1, e.row - 1).attr, e.attr) << e.col << "," << e.row;
            // The blanks in the table lie past the end of the art: they must read as ' ' with 0x07
            // yet be uncovered, while a drawn 0x00 counts as covered.
            EXPECT_EQ(p.is_covered(e.col - 1, e.row - 1), e.ch != ' ') << e.col << "," << e.row;
        }
    }
}

TEST(AnsReader, KeepsTheIceColourFlagAndSkipsComments) {
    EXPECT_FALSE(ans(bytes_of("a")).ice_colours);
    EXPECT_TRUE(ans(bytes_of("\x1b[5;41ma") + sauce(1, 1, 80, 1, 0x01)).ice_colours);
    // 0x12 sets bits 1 and 4 but not bit 0, the iCE colour flag.
    EXPECT_FALSE(ans(bytes_of("a") + sauce(1, 1, 80, 1, 0x12)).ice_colours);
    // A comment block between the art and the record.
    Bytes comment = bytes_of("COMNT") + Bytes(64, 'c');
    Bytes record = sauce(1, 1, 80, 1, 0);
    // The leading 1 steps over the end-of-file mark; offset 104 of the record is the number of
    // comment lines.
    record[1 + 104] = 1;
    // The mark has to come before the comment block, so the record's own copy of it is dropped.
    Bytes file = bytes_of("ab") + Bytes{0x1A} + comment + Bytes(record.begin() + 1, record.end());
    const Picture p = ans(file);
    EXPECT_EQ(p.rows, 1);
    EXPECT_FALSE(p.is_covered(2, 0));
}

TEST(AnsReader, CropKeepsTheTop25RowsAnd80Columns) {
    std::string tall;
    for (int row = 1; row <= 30; ++row) tall += "r" + std::to_string(row) + "\r\n";
    const Picture p = ans(bytes_of(tall), true);
    EXPECT_EQ(p.rows, 25);
    EXPECT_EQ(p.at(1, 24).ch, '2');
    EXPECT_EQ(p.at(2, 24).ch, '5');

    // The width of 100 keeps all 86 characters on one row, and crop then cuts columns 81 to 86.
    // Wrapping at 80 would have given two rows.
    const Picture wide = ans(bytes_of(std::string(85, 'a') + "b") + sauce(1, 1, 100, 1, 0), true);
    EXPECT_EQ(wide.rows, 1);
    EXPECT_EQ(wide.at(79, 0).ch, 'a');
}

TEST(BinReader, CellsRowByRow) {
    Bytes cells;
    // Two rows of 80 cells, two bytes a cell, so the second row starts at byte 160. Values wrap
    // after 255, but the cells compared lie before that.
    for (int i = 0; i < 160 * 2; ++i) cells.push_back(static_cast<std::uint8_t>(i));
    ReadOptions o;
    const Picture p = read_bin(cells, o);
    ASSERT_EQ(p.rows, 2);
    EXPECT_EQ(p.at(0, 0), (Cell{0, 1}));
    EXPECT_EQ(p.at(79, 0), (Cell{158, 159}));
    EXPECT_EQ(p.at(0, 1), (Cell{160, 161}));
    EXPECT_TRUE(p.is_covered(79, 1));

    // A narrower picture covers only its own columns; a byte 0x1A in the cells is data.
    Bytes narrow = {'a', 0x1A, 'b', 0x1A, 'c', 0x1A, 'd', 0x1A};
    o.bin_width = 2;
    const Picture n = read_bin(narrow, o);
    ASSERT_EQ(n.rows, 2);
    EXPECT_EQ(n.at(1, 1), (Cell{'d', 0x1A}));
    EXPECT_FALSE(n.is_covered(2, 0));

    // SAUCE gives the width of BinaryText (half of it in the file type) and iCE colours.
    const Bytes with_sauce = Bytes{'a', 0x9F, 'b', 0x0F, 'c', 0x1A, 'd', 0x1A} + sauce(5, 1, 0, 0, 0x01);
    // Back to 0 so that the width has to come from SAUCE: file type 1 means 2 columns, and 8 bytes
    // make 2 rows. The last attribute is 0x1A too, right before the real mark, and must survive.
    o.bin_width = 0;
    const Picture s = read_bin(with_sauce, o);
    EXPECT_EQ(s.rows, 2);
    EXPECT_TRUE(s.ice_colours);
    EXPECT_EQ(s.at(1, 1), (Cell{'d', 0x1A}));
}

// For .ans the position is that of the byte in the source, not of the cursor: ESC[30;2H takes 7
// bytes, so the z after it is at 1:8. For .bin it is a byte offset: 3999 bytes hold 24 rows of
// 160, which leaves 159 from offset 3840, and at 100 columns offset 160 is where column 81 of the
// first row begins.
TEST(ArtReaders, SayWhatAndWhereTheyCannotTake) {
    struct Case {
        const char* what;
        bool bin;
        Bytes input;
        int width;
        std::string message;
    };
    std::string tall;
    for (int row = 1; row <= 26; ++row) tall += "x\r\n";
    // clang-format off
    const Case cases[] = {
        {"colour codes it does not know", false, bytes_of("ab\r\n  \x1b[38;5;1mx"), 0,
         "t.ans:2:3: unsupported colour code 38 in \"ESC[38;5;1m\""},
        {"sequences it does not know", false, bytes_of("\x1b[s"), 0, "t.ans:1:1: unsupported escape sequence \"ESC[s\""},
        {"ESC without [", false, bytes_of("a\x1b" "c"), 0, "t.ans:1:2: unsupported escape sequence \"ESCc\""},
        {"parameters it cannot read", false, bytes_of("\x1b[?7h"), 0, "t.ans:1:1: unsupported escape sequence \"ESC[?7h\""},
        {"an erase other than the whole screen", false, bytes_of("\x1b[1J"), 0, "t.ans:1:1: unsupported erase \"ESC[1J\""},
        {"an escape cut off by the end", false, bytes_of("\n\n\x1b[1;3"), 0, "t.ans:3:1: unfinished escape sequence \"ESC[1;3\""},
        {"a text row below row 25", false, bytes_of(tall), 0, "t.ans:26:1: the picture goes on below row 25 (--crop or --rows cuts it)"},
        {"a cursor move below row 25 and a character there", false, bytes_of("\x1b[30;2Hz"), 0,
         "t.ans:1:8: the picture goes on below row 25 (--crop or --rows cuts it)"},
        {"SAUCE wider than 80", false, bytes_of("a") + sauce(1, 1, 160, 1, 0), 0,
         "t.ans: SAUCE gives a width of 160 columns, wider than 80 (--crop cuts it)"},
        {"a .bin that is not whole rows", true, Bytes(3999, 7), 0,
         "t.bin: byte offset 3840: 159 bytes left over: not a whole row of 80 cells"},
        {"a .bin taller than 25 rows", true, Bytes(4160, 7), 0,
         "t.bin: byte offset 4000: the picture has 26 rows, more than 25 (--crop or --rows cuts it)"},
        {"a .bin wider than 80 columns", true, Bytes(400, 7), 100,
         "t.bin: byte offset 160: the picture is 100 columns wide, wider than 80 (--crop cuts it)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh options for each case, so that a width set for one does not reach the next.
        ReadOptions o;
        o.name = c.bin ? "t.bin" : "t.ans";
        o.bin_width = c.width;
        try {
            if (c.bin)
                read_bin(c.input, o);
            else
                read_ans(c.input, o);
            // Reached only when the reader returned instead of throwing.
            ADD_FAILURE() << "read without complaint";
        } catch (const ReadError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
