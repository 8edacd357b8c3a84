// The crunched-screen decoder and show_ans.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "screen/MISC1.h"
#include "screen/UNCRUN_F.h"
#include "screens/SCREENS.h"
#include "support/builtin_screens.h"
#include "support/issue_content.h"
#include "support/pc_fixture.h"

using namespace dos;
using namespace vesk;

namespace {

using Image = std::array<unsigned char, screen_bytes>;

// What every cell holds before a decode, so that untouched cells show.
constexpr unsigned char kFillCh = 0xEE;
// No case in the table below expects this attribute or the fill character, so a cell that was
// wrongly written or wrongly skipped shows up in the comparison.
constexpr unsigned char kFillAttr = 0x66;

// Cells written one after the other through memory from (col, row), in one attribute.
struct Span {
    // Both count from 1. The characters run on through memory, so a span longer than its row
    // continues in column 1 of the next.
    int col, row;
    std::string chars;
    unsigned char attr;
};

Image filled() {
    Image img;
    // Each cell is two bytes, the character at the even offset and its attribute right after it.
    for (int i = 0; i < screen_bytes; i += 2) img[i] = kFillCh, img[i + 1] = kFillAttr;
    return img;
}

Image expected_image(const std::vector<Span>& spans) {
    Image img = filled();
    for (const Span& s : spans) {
        // Column 1 of row 25 gives (24 * 80 + 0) * 2 = 3840. Nothing checks the end of the image,
        // so a span must fit between its start and the last cell.
        int at = ((s.row - 1) * screen_cols + s.col - 1) * 2;
        for (char c : s.chars) {
            img[at] = static_cast<unsigned char>(c);
            img[at + 1] = s.attr;
            at += 2;
        }
    }
    return img;
}

// Up to a few differing cells, as "col,row: got ch/attr, want ch/attr".
std::string differences(const Image& got, const Image& want) {
    std::string out;
    int shown = 0;
    for (int i = 0; i < screen_bytes && shown < 6; i += 2) {
        if (got[i] == want[i] && got[i + 1] == want[i + 1]) continue;
        char line[96];
        // Turns a byte offset back into a place: offset 162 is cell 81, which is column 2 of row
        // 2.
        std::snprintf(line, sizeof line, "  %d,%d: got %02X/%02X want %02X/%02X\n", i / 2 % 80 + 1, i / 2 / 80 + 1,
                      got[i], got[i + 1], want[i], want[i + 1]);
        out += line;
        ++shown;
    }
    return out;
}

// Decodes into a heap block of exactly one screen; the data lies in a block of
// exactly `count` bytes, so the sanitizer build catches a read beyond the count.
Image decode(const std::string& bytes, unsigned short count) {
    // The count must not exceed the size of the string. With a count of 0 the vector is empty and
    // its pointer may be null, so the decoder must not read through it.
    std::vector<unsigned char> data(bytes.begin(), bytes.begin() + count);
    std::vector<unsigned char> dest(screen_bytes);
    const Image start = filled();
    std::copy(start.begin(), start.end(), dest.begin());
    uncrunch(data.data(), dest.data(), count);
    Image out;
    std::copy(dest.begin(), dest.end(), out.begin());
    return out;
}

// Builds the data from numbers so that zero bytes, which are a colour code or a run length here,
// stay in the string; a plain literal would end at the first one.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}
std::string times(int n, char c) { return std::string(static_cast<std::size_t>(n), c); }
// 0x18 is the next-row code, so n of them move the decoder to column 1, n rows further down.
std::string rows_down(int n) { return times(n, 0x18); }
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Cells that no span names are expected to keep the fill, so each case also checks what the
// decoder must leave alone.
struct Case {
    const char* name;
    std::string data;
    int count;  // -1: the whole data
    std::vector<Span> cells;
};

// The cases pin these codes: 0 to 15 set the foreground, 16 to 23 the background, 24 goes to the
// next row, 25 and a length n give n + 1 spaces, 26 with n and a character gives that character n
// + 1 times, and 27 toggles blink. For example 0x1B, 0x09 gives 0x89, then 0x11 gives 0x99, and a
// second 0x1B leaves 0x19.
TEST(Uncrunch, DecodesEachCodeIntoTheCellsItMustGive) {
    // clang-format off
    const Case cases[] = {
        {"count_0_reads_and_writes_nothing", "AB", 0, {}},
        {"character_before_any_colour_is_black_on_black", "A", -1, {{1, 1, "A", 0x00}}},
        {"characters_move_on_one_cell_each", bytes({0x0E}) + "Hi!", -1, {{1, 1, "Hi!", 0x0E}}},
        {"foreground_keeps_background", bytes({0x12, 0x0E}) + "A", -1, {{1, 1, "A", 0x2E}}},
        {"background_keeps_foreground", bytes({0x0E, 0x12}) + "A", -1, {{1, 1, "A", 0x2E}}},
        {"a_second_foreground_replaces_the_first", bytes({0x0E, 0x01}) + "A", -1, {{1, 1, "A", 0x01}}},
        {"next_row_goes_to_column_1_of_the_next_row", "AB" + rows_down(1) + "C", -1,
         {{1, 1, "AB", 0x00}, {1, 2, "C", 0x00}}},
        {"two_next_rows_skip_a_row", "A" + rows_down(2) + "B", -1, {{1, 1, "A", 0x00}, {1, 3, "B", 0x00}}},
        {"a_row_of_81_spills_and_next_row_starts_over_the_spill", times(81, 'x') + rows_down(1) + "Z", -1,
         {{1, 1, times(80, 'x'), 0x00}, {1, 2, "Z", 0x00}}},
        {"run_of_one_space", bytes({0x11, 0x0E, 0x19, 0}) + "A", -1, {{1, 1, " A", 0x1E}}},
        {"run_of_256_spaces", bytes({0x11, 0x0E, 0x19, 255}) + "A", -1, {{1, 1, times(256, ' ') + "A", 0x1E}}},
        {"run_of_a_character", bytes({0x0F, 0x1A, 4, 0xDB}) + "A", -1, {{1, 1, times(5, '\xDB') + "A", 0x0F}}},
        {"run_of_256_characters", bytes({0x0F, 0x1A, 255, 0xB0}), -1, {{1, 1, times(256, '\xB0'), 0x0F}}},
        {"run_character_24_is_a_glyph_not_a_next_row", bytes({0x17, 0x0F, 0x1A, 0, 24}) + "A", -1,
         {{1, 1, "\x18" "A", 0x7F}}},
        {"run_character_0_is_a_glyph_not_a_colour", bytes({0x0F, 0x1A, 1, 0}) + "A", -1,
         {{1, 1, std::string("\0\0A", 3), 0x0F}}},
        {"run_character_27_does_not_blink", bytes({0x0F, 0x1A, 0, 27}) + "A", -1, {{1, 1, "\x1B" "A", 0x0F}}},
        {"run_crossing_the_end_of_a_row", bytes({0x0A}) + times(78, '.') + bytes({0x19, 4}) + "E", -1,
         {{1, 1, times(78, '.') + times(5, ' ') + "E", 0x0A}}},
        {"attribute_carries_over_rows_and_runs", bytes({0x11, 0x0E}) + "A" + rows_down(1) + bytes({0x19, 1}) + "B" +
                                                     bytes({0x1A, 0, '-'}) + rows_down(1) + "C",
         -1, {{1, 1, "A", 0x1E}, {1, 2, "  B-", 0x1E}, {1, 3, "C", 0x1E}}},
        {"blink_is_kept_by_colour_codes_and_cleared_by_a_second_toggle",
         bytes({0x1B, 0x09}) + "A" + bytes({0x11}) + "B" + bytes({0x1B}) + "C", -1,
         {{1, 1, "A", 0x89}, {2, 1, "B", 0x99}, {3, 1, "C", 0x19}}},
        {"bytes_28_to_31_change_nothing", bytes({0x0E, 28, 29, 30, 31}) + "A", -1, {{1, 1, "A", 0x0E}}},
        {"count_stops_before_the_rest", "ABC", 2, {{1, 1, "AB", 0x00}}},
        {"count_ends_after_a_run_code", "A" + bytes({0x19}), -1, {{1, 1, "A", 0x00}}},
        {"count_ends_after_a_run_length", "A" + bytes({0x1A, 3}), -1, {{1, 1, "A", 0x00}}},
        {"count_ends_inside_a_run_of_the_given_data", "A" + bytes({0x1A, 3, 'x'}), 3, {{1, 1, "A", 0x00}}},
        {"writing_stops_at_the_last_cell", rows_down(24) + times(79, 'y') + bytes({0x1A, 9, '#'}) + "zz", -1,
         {{1, 25, times(79, 'y') + "#", 0x00}}},
        {"a_run_of_256_from_the_last_cell", rows_down(24) + times(79, 'y') + bytes({0x19, 255}), -1,
         {{1, 25, times(79, 'y') + " ", 0x00}}},
        {"rows_below_the_screen_write_nothing", rows_down(25) + "A" + bytes({0x19, 255}) + rows_down(1000) + "B", -1,
         {}},
        {"runs_past_the_end_from_row_1_fill_up_to_the_last_cell", bytes({0x07}) + repeat(bytes({0x19, 255}), 8), -1,
         {{1, 1, times(2000, ' '), 0x07}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is the number of crunched bytes, not of cells. A case with a smaller count
        // than its data shows that the rest is not decoded.
        const unsigned short count = static_cast<unsigned short>(c.count < 0 ? c.data.size() : c.count);
        const Image got = decode(c.data, count);
        const Image want = expected_image(c.cells);
        // The list of differing cells is built only when the comparison fails.
        EXPECT_TRUE(got == want) << differences(got, want);
    }
}

TEST(Uncrunch, EachColourCodeSetsItsOwnNibble) {
    for (int code = 0; code <= 15; ++code) {
        SCOPED_TRACE(code);
        // 0x15 first sets background 5, so foreground code 3 must give 0x53. The count of 3 covers
        // the two codes and the x, whose attribute is byte 1 of the image.
        const Image got = decode(bytes({0x15, code}) + "x", 3);
        EXPECT_EQ(got[1], 0x50 | code);
    }
    for (int code = 16; code <= 23; ++code) {
        SCOPED_TRACE(code);
        // The other way round: foreground 0x0C is set first, and code 18 must give 0x2C, with the
        // low nibble kept.
        const Image got = decode(bytes({0x0C, code}) + "x", 3);
        EXPECT_EQ(got[1], ((code - 16) << 4) | 0x0C);
    }
}

// The decoder's state lives for one decode; it leaves the console alone.
class UncrunchConsoleTest : public PcTest {};

TEST_F(UncrunchConsoleTest, WritesCellMemoryWithoutTouchingCursorAttributeOrWindow) {
    // The window starts at column 5, row 5, so the decoded text at the top left of the screen lies
    // outside it; a decoder that went through the window would write elsewhere.
    window(5, 5, 30, 10);
    gotoxy(3, 2);
    textattr(0x4E);
    // Blink gives 0x80, background 1 adds 0x10 and foreground 14 adds 0x0E, hence the 0x9E
    // expected below.
    const std::string first = bytes({0x1B, 0x11, 0x0E}) + "AB";
    uncrunch(reinterpret_cast<const unsigned char*>(first.data()), screen_memory(), first.size());
    EXPECT_EQ(wherex(), 3);
    EXPECT_EQ(wherey(), 2);
    EXPECT_EQ(current_attribute(), 0x4E);
    EXPECT_EQ(text_at(1, 1, 2), "AB");
    EXPECT_EQ(attr_at(1, 1), 0x9E);
    // A second decode starts over at row 1, column 1 in black on black.
    const std::string second = "C";
    uncrunch(reinterpret_cast<const unsigned char*>(second.data()), screen_memory(), 1);
    EXPECT_EQ(ch_at(1, 1), 'C');
    EXPECT_EQ(attr_at(1, 1), 0x00);
    // One byte of data writes one cell, so the B of the first decode is still next to the new C.
    EXPECT_EQ(ch_at(2, 1), 'B');
    // No scroll: the window's rows keep their place.
    EXPECT_EQ(console_view().scrolls, 0u);
}

class ShowAnsTest : public PcTest {
protected:
    // Rows that are spaces in white on black from column `from` to 80.
    static bool cleared(int row, int from = 1) {
        for (int col = from; col <= 80; ++col)
            if (ch_at(col, row) != ' ' || attr_at(col, row) != 0x0F) return false;
        return true;
    }
};

// Fill, window, attribute and cursor are all set to something else first, so that the result can
// only come from show_ans itself.
TEST_F(ShowAnsTest, ClearsTheWholeScreenThenDecodesTheWholeStoredLength) {
    fill_screen('#', 0x4C);
    window(10, 10, 20, 20);
    textattr(0xC5);
    gotoxy(4, 4);
    // V is drawn in 0x1E, then the next row starts with a run of 2 + 1 = 3 spaces. The 0x00 after
    // it is foreground black, not an end mark, so k lands in column 4 with 0x10. The last code
    // only moves down.
    static const unsigned char data[] = {0x11, 0x0E, 'V', 0x18, 0x19, 2, 0x00, 'k', 0x18};
    show_ans({data, sizeof data});
    EXPECT_EQ(ch_at(1, 1), 'V');
    EXPECT_EQ(attr_at(1, 1), 0x1E);
    EXPECT_EQ(text_at(1, 2, 4), "   k");
    EXPECT_EQ(attr_at(4, 2), 0x10);
    // Column 1 holds the V, so the cleared part of this row begins at column 2; in the next row it
    // begins after the k, at column 5.
    EXPECT_TRUE(cleared(1, 2));
    EXPECT_TRUE(cleared(2, 5));
    for (int row = 3; row <= 25; ++row) EXPECT_TRUE(cleared(row)) << row;
    EXPECT_EQ(current_attribute(), 0x0F);
    const ConsoleView v = console_view();
    EXPECT_EQ(v.cursor_col, 1);
    EXPECT_EQ(v.cursor_row, 1);
    gotoxy(80, 25);  // the whole screen is the window
    EXPECT_EQ(console_view().cursor_col, 80);
    EXPECT_EQ(console_view().cursor_row, 25);
}

TEST_F(ShowAnsTest, ALengthOfZeroLeavesTheScreenCleared) {
    fill_screen('#', 0x4C);
    // The X would show on the screen if the length were ignored and the data read up to its zero.
    static const unsigned char data[] = {'X', 0};
    show_ans({data, 0});
    for (int row = 1; row <= 25; ++row) EXPECT_TRUE(cleared(row)) << row;
}

// Each built-in screen draws its art from the content cell by cell over a cleared screen: what the
// art leaves unwritten stays cleared, and a blank on black may show in any foreground (the build
// crunches with --free-blanks).
TEST_F(ShowAnsTest, BuiltInScreensShowTheirArtCellByCell) {
    for (const support::BuiltInScreen& s : support::builtin_screens) {
        SCOPED_TRACE(s.name);
        const crunched_screen& pic = *s.screen;
        // Must stop the test here: with a length of 0 the next check would index before the start
        // of the data.
        ASSERT_GT(pic.length, 0);
        EXPECT_EQ(pic.data[pic.length - 1], 0x18);  // ends with a next-row code
        EXPECT_EQ(pic.data[pic.length], 0x00);      // followed by the zero that is not data
        const art::Picture picture = support::content_art(s.module);
        ASSERT_GT(picture.rows, 0);
        // Filled anew for each screen, so that cells left from the one before cannot pass as this
        // one's.
        fill_screen('#', 0x4C);
        show_ans(pic);
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col) {
                // The picture counts from 0 and the screen from 1. The row is compared first, so
                // that a row below the picture is never looked up in it.
                const bool drawn = row <= picture.rows && picture.is_covered(col - 1, row - 1);
                const art::Cell want = drawn ? picture.at(col - 1, row - 1) : art::Cell{' ', 0x0F};
                // Masking with 0xF0 takes in background and blink: a space in 0x07 is a free
                // blank, while one in 0x17 has a visible background and must match exactly.
                const bool free_blank = (want.ch == ' ' || want.ch == 0 || want.ch == 0xFF) && (want.attr & 0xF0) == 0;
                if (free_blank) {
                    EXPECT_EQ(ch_at(col, row), want.ch == 0xFF || want.ch == 0 ? ch_at(col, row) : ' ')
                        << col << "," << row;
                    // Only background and blink are held to black; the foreground may be whichever
                    // colour the cruncher found cheapest to leave in force.
                    EXPECT_EQ(attr_at(col, row) & 0xF0, 0) << col << "," << row;
                } else {
                    EXPECT_EQ(ch_at(col, row), want.ch) << col << "," << row;
                    EXPECT_EQ(attr_at(col, row), want.attr) << col << "," << row;
                }
            }
    }
}

// The frame's fixed places, on which the article viewer relies.
TEST_F(ShowAnsTest, ViewerFrameHasItsLabelsAndFieldsInPlace) {
    show_ans(VIEWER);
    for (const support::FramePlace& p : support::viewer_frame_places()) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(text_at(p.col, p.row, static_cast<int>(p.text.size())), p.text);
        // Each character's attribute is checked as well, since the text comparison says nothing
        // about colour.
        for (int i = 0; i < static_cast<int>(p.text.size()); ++i) EXPECT_EQ(attr_at(p.col + i, p.row), p.attr);
    }
    // The empty fields behind the labels are light grey, where the values go from column 11.
    const struct { int row, from, to; } fields[] = {{2, 10, 50}, {3, 10, 79}, {4, 10, 33}};
    for (const auto& f : fields)
        for (int col = f.from; col <= f.to; ++col) {
            EXPECT_EQ(ch_at(col, f.row), ' ') << col << "," << f.row;
            // The mask keeps the three background bits, so 0x70 and 0x7F both pass and 0x1F does
            // not; foreground and blink are left open.
            EXPECT_EQ(attr_at(col, f.row) & 0x70, 0x70) << col << "," << f.row;
        }
}

}  // namespace
