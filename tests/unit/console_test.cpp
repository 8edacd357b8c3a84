/*
 * Exercises the text console calls: formatted output, windows, cursor movement, clearing,
 * attributes and block copies. A test sets up a window, position or attribute, makes the call,
 * then reads the result back from the screen cells or from console_view. Window, cursor and
 * attribute persist from call to call, so the order of the set-up calls matters. Positions given
 * to gotoxy count from the window's corner, while expected cells and cursor positions count from
 * the screen's, both starting at 1. The cprintf cases share one table-driven body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pc_fixture.h"

using namespace dos;

namespace {

// Screen coordinates, not window ones, so a case can also name cells outside its window and show
// that they stayed untouched.
struct Cell {
    int col, row;
    char ch;
    int attr;
};

// The table below fills this by position, so a new or moved field means changing every row. Cells
// not named in expect go unchecked.
struct WriteCase {
    const char* name;
    int left, top, right, bottom;  // window
    int x, y;                      // gotoxy inside it
    int attribute;
    std::string text;
    std::vector<Cell> expect;
    int end_col, end_row;  // cursor afterwards, screen coordinates
    int beeps;
};

// googletest finds this overload by argument type and prints the case's name on a failure instead
// of a dump of the struct.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class CprintfTest : public PcTest, public ::testing::WithParamInterface<WriteCase> {};

// In wraps_at_window_edge the window starts at column 10, so x 9 is screen column 10 + 9 - 1 = 18.
// A, B and C fill columns 18 to 20, the right edge, and D goes to column 10 of row 6, leaving the
// cursor at 11,6.
TEST_P(CprintfTest, WritesWrapsAndScrolls) {
    const WriteCase& c = GetParam();
    // A scrolled-in line takes its attribute from the first cell of the window's bottom row, not
    // from textattr. In line_feed_on_bottom_line row 3 is marked 0x43, so after the scroll both
    // row 2, which received the old row 3, and the blank row 3 show 0x43, though the text is
    // written in 0x0F. A cell takes two bytes, character then attribute, hence 160 bytes a row and
    // the + 1.
    fill_screen('.', 0x07);
    // Mark the first cell of each row so the fill attribute of a scrolled-in line shows.
    for (int row = 1; row <= 25; ++row)
        screen_memory()[(row - 1) * 160 + 1] = static_cast<unsigned char>(0x40 + row % 8);
    // This must come before gotoxy: an accepted window moves the cursor to its own top left
    // corner, and gotoxy counts from that corner.
    window(c.left, c.top, c.right, c.bottom);
    gotoxy(c.x, c.y);
    textattr(c.attribute);
    // Passing the text as an argument keeps any percent sign in it from being read as a format.
    cprintf("%s", c.text.c_str());
    for (const Cell& e : c.expect) {
        EXPECT_EQ(ch_at(e.col, e.row), static_cast<unsigned char>(e.ch)) << "char at " << e.col << "," << e.row;
        EXPECT_EQ(attr_at(e.col, e.row), e.attr) << "attribute at " << e.col << "," << e.row;
    }
    const ConsoleView view = console_view();
    EXPECT_EQ(view.cursor_col, c.end_col);
    EXPECT_EQ(view.cursor_row, c.end_row);
    // Only the bell case expects a beep; there b lands right beside a, so the bell took up no
    // cell.
    EXPECT_EQ(front_end_.beeps(), c.beeps);
}

// Row r's first cell starts with attribute 0x40 + r % 8; every other cell is '.' in 0x07.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Console, CprintfTest,
    ::testing::Values(
        WriteCase{"wraps_at_window_edge", 10, 5, 20, 8, 9, 1, 0x1E, "ABCD",
                  {{18, 5, 'A', 0x1E}, {19, 5, 'B', 0x1E}, {20, 5, 'C', 0x1E}, {21, 5, '.', 0x07}, {10, 6, 'D', 0x1E}},
                  11, 6, 0},
        WriteCase{"bottom_right_cell_scrolls_at_once", 1, 1, 80, 25, 80, 25, 0x1E, "X",
                  {{80, 24, 'X', 0x1E}, {1, 25, ' ', 0x41}, {80, 25, ' ', 0x41}, {1, 24, '.', 0x41}, {1, 1, '.', 0x42}},
                  1, 25, 0},
        WriteCase{"one_row_window_scrolls_into_blank_row", 1, 25, 80, 25, 79, 1, 0x70, "ab",
                  {{79, 25, ' ', 0x41}, {80, 25, ' ', 0x41}, {1, 25, ' ', 0x41}, {80, 24, '.', 0x07}}, 1, 25, 0},
        WriteCase{"scroll_inside_a_window_leaves_the_rest", 5, 3, 10, 4, 6, 2, 0x1F, "Z",
                  {{10, 3, 'Z', 0x1F}, {5, 4, ' ', 0x07}, {10, 4, ' ', 0x07}, {11, 4, '.', 0x07}, {4, 4, '.', 0x07}},
                  5, 4, 0},
        WriteCase{"carriage_return_goes_to_left_edge", 5, 3, 30, 10, 10, 2, 0x0F, "ab\rc",
                  {{14, 4, 'a', 0x0F}, {15, 4, 'b', 0x0F}, {5, 4, 'c', 0x0F}}, 6, 4, 0},
        WriteCase{"line_feed_keeps_the_column", 5, 3, 30, 10, 10, 2, 0x0F, "ab\nc",
                  {{14, 4, 'a', 0x0F}, {15, 4, 'b', 0x0F}, {16, 5, 'c', 0x0F}, {5, 5, '.', 0x07}}, 17, 5, 0},
        WriteCase{"line_feed_on_bottom_line_scrolls", 1, 1, 10, 3, 4, 3, 0x0F, "\nq",
                  {{4, 3, 'q', 0x0F}, {1, 3, ' ', 0x43}, {1, 2, '.', 0x43}, {1, 1, '.', 0x42}, {11, 3, '.', 0x07}},
                  5, 3, 0},
        WriteCase{"backspace_stops_at_left_edge", 5, 3, 30, 10, 1, 1, 0x0F, "\b\bX", {{5, 3, 'X', 0x0F}}, 6, 3, 0},
        WriteCase{"backspace_overwrites", 5, 3, 30, 10, 1, 1, 0x0F, "ab\b\bc", {{5, 3, 'c', 0x0F}, {6, 3, 'b', 0x0F}},
                  6, 3, 0},
        WriteCase{"bell_beeps_and_does_not_move", 1, 1, 80, 25, 3, 3, 0x0F, "a\x07" "b",
                  {{3, 3, 'a', 0x0F}, {4, 3, 'b', 0x0F}}, 5, 3, 1},
        WriteCase{"other_control_bytes_are_glyphs", 1, 1, 80, 25, 1, 1, 0x0F, "\x01\x1b\x18",
                  {{1, 1, '\x01', 0x0F}, {2, 1, '\x1b', 0x0F}, {3, 1, '\x18', 0x0F}}, 4, 1, 0}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST_F(PcTest, CprintfPrintsATrailingPercentAndFormatsArguments) {
    gotoxy(51, 2);
    // A percent sign with nothing after it is printed as it stands. The third cell read back must
    // still be blank, so nothing follows it.
    cprintf("0%");
    EXPECT_EQ(text_at(51, 2, 3), "0% ");
    gotoxy(75, 2);
    cprintf("100%");
    EXPECT_EQ(text_at(75, 2, 4), "100%");
    gotoxy(1, 3);
    // The 50%d comes from an argument and must not be formatted a second time; only the %% in the
    // format itself shrinks to one sign.
    cprintf("%s|%c|%d%%", "50%d", 'y', 7);
    EXPECT_EQ(text_at(1, 3, 10), "50%d|y|7% ");
}

TEST_F(PcTest, WindowIgnoresRectanglesOffScreenOrInverted) {
    struct Case {
        int l, t, r, b;
        bool accepted;
    };
    // clang-format off
    const Case cases[] = {
        {1, 1, 80, 25, true}, {5, 5, 5, 5, true},     {1, 25, 80, 25, true},  {0, 1, 80, 25, false},
        {1, 0, 80, 25, false}, {1, 1, 81, 25, false}, {1, 1, 80, 26, false}, {10, 5, 9, 6, false},
        {10, 6, 20, 5, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Every round starts from the same window, with the cursor at screen 2 + 3 - 1 = 4 and 2 +
        // 4 - 1 = 5. A refused rectangle must leave it there, while an accepted one moves it to
        // its own corner.
        window(2, 2, 40, 12);
        gotoxy(3, 4);
        window(c.l, c.t, c.r, c.b);
        const ConsoleView v = console_view();
        if (c.accepted) {
            EXPECT_EQ(v.cursor_col, c.l) << c.l << "," << c.t << "," << c.r << "," << c.b;
            EXPECT_EQ(v.cursor_row, c.t);
        } else {
            EXPECT_EQ(v.cursor_col, 4) << c.l << "," << c.t << "," << c.r << "," << c.b;
            EXPECT_EQ(v.cursor_row, 5);
            // An unmoved cursor alone would not show that the old window is still in force;
            // reaching its far corner, 2 + 39 - 1 = 40 and 2 + 11 - 1 = 12, does.
            gotoxy(39, 11);  // still the old window: its bottom-right cell
            EXPECT_EQ(console_view().cursor_col, 40);
            EXPECT_EQ(console_view().cursor_row, 12);
        }
    }
}

TEST_F(PcTest, GotoxyIgnoresPositionsOutsideTheWindow) {
    window(10, 5, 20, 8);  // 11 columns, 4 rows
    struct Case {
        int x, y, col, row;  // expected screen position afterwards
    };
    // The order matters: the first case puts the cursor in the last cell, and the four bad
    // positions after it must leave it there. Pulling them to the nearest edge would show, as 12,1
    // would then land on 20,5. The last case proves that valid moves still work.
    const Case cases[] = {{11, 4, 20, 8}, {12, 1, 20, 8}, {1, 5, 20, 8}, {0, 1, 20, 8}, {1, 0, 20, 8}, {1, 1, 10, 5}};
    for (const Case& c : cases) {
        gotoxy(c.x, c.y);
        EXPECT_EQ(console_view().cursor_col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(console_view().cursor_row, c.row) << c.x << "," << c.y;
    }
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 1);
}

TEST_F(PcTest, ClrscrFillsOnlyTheWindowAndHomesTheCursor) {
    fill_screen('.', 0x07);
    window(3, 2, 5, 3);
    // Moves the cursor off the window's corner, so that the homing checked at the end is a real
    // change.
    gotoxy(2, 2);
    textattr(0x1E);
    clrscr();
    // Covers the window and a ring one cell wide around it, so clearing too far on any side is
    // caught. Unlike a scrolled-in line, cleared cells take the current attribute.
    for (int row = 1; row <= 4; ++row)
        for (int col = 2; col <= 6; ++col) {
            const bool inside = col >= 3 && col <= 5 && row >= 2 && row <= 3;
            EXPECT_EQ(ch_at(col, row), inside ? ' ' : '.') << col << "," << row;
            EXPECT_EQ(attr_at(col, row), inside ? 0x1E : 0x07) << col << "," << row;
        }
    EXPECT_EQ(console_view().cursor_col, 3);
    EXPECT_EQ(console_view().cursor_row, 2);
}

TEST_F(PcTest, AttributeRulesKeepAndClearTheBlinkBit) {
    struct Case {
        int start;
        bool foreground;  // textcolor, else textbackground
        int value;
        int expect;
    };
    // clang-format off
    const Case cases[] = {
        {0x1F, true, 0x8E, 0x9E},   // blink comes with the colour
        {0x9E, true, 14, 0x1E},     // a plain colour clears it
        {0x9E, false, 3, 0xBE},     // background keeps blink and foreground
        {0x0F, false, 9, 0x1F},     // only three background bits
        {0x70, true, 0x7F, 0x7F},   // bits 4..6 of the colour are dropped
        {0xFF, false, 0, 0x8F},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Bit 7 is blink, bits 4 to 6 the background, bits 0 to 3 the foreground. textcolor
        // replaces blink and foreground: 0x1F with 0x8E keeps 0x10 and gives 0x9E. textbackground
        // replaces only its three bits: 9 is cut to 1, so 0x0F becomes 0x1F.
        textattr(c.start);
        if (c.foreground)
            textcolor(c.value);
        else
            textbackground(c.value);
        EXPECT_EQ(current_attribute(), c.expect) << std::hex << c.start << " " << c.value;
    }
}

TEST_F(PcTest, GettextAndPuttextUseScreenCoordinatesWithinBounds) {
    fill_screen(' ', 0x07);
    gotoxy(1, 1);
    textattr(0x1E);
    cprintf("ab");
    window(10, 10, 20, 20);  // plays no part
    // Room for the whole screen, 80 x 25 cells of two bytes each, which the last gettext before
    // the refused rectangles fills completely.
    unsigned char cells[4000] = {};
    ASSERT_EQ(gettext(1, 1, 2, 1, cells), 1);
    EXPECT_EQ(cells[0], 'a');
    EXPECT_EQ(cells[1], 0x1E);
    EXPECT_EQ(cells[2], 'b');
    ASSERT_EQ(puttext(79, 25, 80, 25, cells), 1);
    EXPECT_EQ(text_at(79, 25, 2), "ab");
    EXPECT_EQ(gettext(1, 1, 80, 25, cells), 1);

    struct Rect {
        int l, t, r, b;
    };
    // Each rectangle breaks one rule: left, top, right and bottom out of range, then right before
    // left and bottom before top.
    const Rect off_screen[] = {{0, 1, 2, 1}, {1, 0, 2, 1}, {1, 1, 81, 1}, {1, 25, 1, 26}, {5, 1, 4, 1}, {1, 5, 1, 4}};
    for (const Rect& r : off_screen) {
        unsigned char probe[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        EXPECT_EQ(gettext(r.l, r.t, r.r, r.b, probe), 0);
        // A refused gettext returns 0 and must not have begun to write into the caller's array.
        EXPECT_EQ(probe[0], 0xAA);
        EXPECT_EQ(puttext(r.l, r.t, r.r, r.b, cells), 0);
    }
    EXPECT_EQ(text_at(1, 1, 2), "ab");
}

TEST_F(PcTest, CursorShapeKeepsOnlyKnownShapes) {
    _setcursortype(NOCURSOR);
    EXPECT_EQ(console_view().cursor_shape, NOCURSOR);
    // An unknown shape is ignored, so the hidden cursor set just before stays.
    _setcursortype(7);
    EXPECT_EQ(console_view().cursor_shape, NOCURSOR);
    _setcursortype(NORMALCURSOR);
    EXPECT_EQ(console_view().cursor_shape, NORMALCURSOR);
}

}  // namespace
