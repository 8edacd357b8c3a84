// Colour pairs, placed texts and the saved screen rectangle.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screen/MISC1.h"
#include "screen_pattern.h"
#include "support/pc_fixture.h"

using namespace dos;
using namespace vesk;

namespace {

class Misc1Test : public PcTest {
protected:
    // Runs after each test body, also one cut short by a failed ASSERT, so a test may leave its
    // saved block to be freed here. Clearing the pointer keeps the next test from freeing the same
    // block again.
    ~Misc1Test() override {
        farfree(buffer);
        buffer = nullptr;
    }

    static std::string row_now(int row) { return row_bytes(screen_cells(), row); }

    // The exit status the call ended the program with, or -1 when it returned.
    static int exit_status(const std::function<void()>& call) {
        // The program's end reaches the test as a thrown ProgramExit, so it can be caught and the
        // test goes on. Any other exception passes through and fails the test.
        try {
            call();
        } catch (const ProgramExit& e) {
            return e.status;
        }
        return -1;
    }
};

TEST_F(Misc1Test, ColorSetsBackgroundThenForegroundAndClearsBlink) {
    const struct {
        // The pair is bk * 16 + fore: 1 and 14 give 0x1E. The earlier attribute must leave no
        // trace, as with 0xCA, whose blink bit would turn the result into 0x9E if it survived.
        int bk, fore, before, attr;
    } cases[] = {
        {1, 14, 0x07, 0x1E}, {0, 15, 0x70, 0x0F}, {7, 0, 0x0F, 0x70},
        {2, 5, 0x00, 0x25},  {1, 14, 0xCA, 0x1E}, {0, 0, 0xFF, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bk) + "," + std::to_string(c.fore));
        textattr(c.before);
        color(c.bk, c.fore);
        EXPECT_EQ(current_attribute(), c.attr);
    }
}

TEST_F(Misc1Test, PrintcMovesAndRecoloursOnlyWhenBothAreAboveZero) {
    struct Case {
        int x, y;
        int col, row;  // screen cell where the text starts
        int attr;      // of the text, and the current pair after
    };
    // The cursor stands at column 20 of row 7 in 0x2A before each call.
    const Case cases[] = {
        {10, 5, 10, 5, 0x1E}, {1, 1, 1, 1, 0x1E},   {80, 24, 80, 24, 0x1E}, {0, 0, 20, 7, 0x1E},
        {0, 12, 20, 7, 0x2A}, {12, 0, 20, 7, 0x2A}, {-1, -1, 20, 7, 0x2A},  {-3, 4, 20, 7, 0x2A},
        {4, -3, 20, 7, 0x2A}, {81, 5, 20, 7, 0x1E}, {5, 26, 20, 7, 0x1E},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        reset_console();
        gotoxy(20, 7);
        textattr(0x2A);
        // The text holds format specifiers on purpose: it must appear as it stands, with nothing
        // substituted.
        printc(c.x, c.y, 1, 14, "%s%d");
        EXPECT_EQ(text_at(c.col, c.row, 1), "%");
        // From column 80 only the first character fits on the row, so the other three can't be
        // read there.
        if (c.col < 80) {
            EXPECT_EQ(text_at(c.col, c.row, 4), "%s%d");
        }
        EXPECT_EQ(attr_at(c.col, c.row), c.attr);
        EXPECT_EQ(current_attribute(), c.attr);
    }
}

TEST_F(Misc1Test, PrintcAtZeroZeroContinuesThePreviousText) {
    printc(5, 12, 0, 15, "abc");
    printc(0, 0, 1, 14, "de");
    EXPECT_EQ(text_at(5, 12, 5), "abcde");
    // The first text fills columns 5 to 7 and keeps its own pair; the second follows in 8 and 9,
    // which leaves the cursor in column 10.
    EXPECT_EQ(attr_at(7, 12), 0x0F);
    EXPECT_EQ(attr_at(8, 12), 0x1E);
    EXPECT_EQ(attr_at(9, 12), 0x1E);
    EXPECT_EQ(wherex(), 10);
    EXPECT_EQ(wherey(), 12);
}

TEST_F(Misc1Test, PrintcPositionsAreInsideTheActiveWindow) {
    // The window is 20 columns by 5 rows. Position 2,3 in it is screen column 11 + 2 - 1 = 12 and
    // row 6 + 3 - 1 = 8.
    window(11, 6, 30, 10);
    printc(2, 3, 1, 15, "w");
    EXPECT_EQ(ch_at(12, 8), 'w');
    // Outside the window: the pair is still set, the text goes where the cursor stood.
    textattr(0x07);
    // Column 21 is one past the window's width, so the move is refused and the letter lands right
    // after the w, in screen column 13.
    printc(21, 1, 1, 14, "v");
    EXPECT_EQ(ch_at(13, 8), 'v');
    EXPECT_EQ(attr_at(13, 8), 0x1E);
}

TEST_F(Misc1Test, SaveTakesABlockOfTheRectanglesSizeHoldingItsCellsRowByRow) {
    const struct {
        // The size is columns times rows times two bytes per cell: 27 to 57 is 31 columns and 10
        // to 18 is 9 rows, so 31 * 9 * 2 = 558.
        int x1, y1, x2, y2, size;
    } cases[] = {
        {27, 10, 57, 18, 558}, {1, 6, 80, 23, 2880}, {1, 7, 80, 25, 3040}, {1, 1, 80, 25, 4000}, {80, 25, 80, 25, 2},
    };
    fill_pattern();
    const auto before = screen_cells();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Measured anew for each case, which works because the block is freed at the end of every
        // pass.
        const std::size_t in_use = heap_bytes_in_use();
        getput_picture(1, c.x1, c.y1, c.x2, c.y2);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(bufsize, c.size);
        EXPECT_EQ(heap_bytes_in_use(), in_use + c.size);
        // Bytes in one row of the rectangle. Rows follow each other in the block without gaps, so
        // a row starts at (row - y1) * width.
        const int width = (c.x2 - c.x1 + 1) * 2;
        for (int row = c.y1; row <= c.y2; ++row)
            EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer) + (row - c.y1) * width, width),
                      row_bytes(before, row).substr((c.x1 - 1) * 2, width))
                << "row " << row;
        farfree(buffer);
        buffer = nullptr;
    }
    EXPECT_EQ(screen_cells(), before);
}

TEST_F(Misc1Test, RestoreOneRowLowerMovesTheRowsDown) {
    fill_pattern();
    const auto before = screen_cells();
    const std::size_t in_use = heap_bytes_in_use();
    getput_picture(1, 1, 6, 80, 23);
    // Rows 6 to 23 are put back on 7 to 24. Row 6 lies outside the target and keeps its content,
    // so it appears twice afterwards.
    getput_picture(2, 1, 7, 80, 24);
    for (int row = 1; row <= 6; ++row) EXPECT_EQ(row_now(row), row_bytes(before, row)) << row;
    for (int row = 7; row <= 24; ++row) EXPECT_EQ(row_now(row), row_bytes(before, row - 1)) << row;
    EXPECT_EQ(row_now(25), row_bytes(before, 25));
    // The restore keeps the block; its owner releases it.
    EXPECT_NE(buffer, nullptr);
    EXPECT_EQ(heap_bytes_in_use(), in_use + 2880);
}

TEST_F(Misc1Test, RestoreOneRowHigherAndAtAnotherPlace) {
    fill_pattern();
    const auto before = screen_cells();
    getput_picture(1, 1, 7, 80, 25);
    getput_picture(2, 1, 6, 80, 24);
    for (int row = 6; row <= 24; ++row) EXPECT_EQ(row_now(row), row_bytes(before, row + 1)) << row;
    // Row 25 was saved but is not in the target, so it stays and row 24 becomes a copy of it.
    EXPECT_EQ(row_now(25), row_bytes(before, 25));
    farfree(buffer);

    // The fill draws the same pattern again, so before still describes the screen for the second
    // half.
    fill_pattern();
    getput_picture(1, 1, 1, 10, 2);
    getput_picture(2, 71, 24, 80, 25);
    // Column 71 starts at byte (71 - 1) * 2 = 140, and ten cells take 20 bytes.
    EXPECT_EQ(row_now(24).substr(140), row_bytes(before, 1).substr(0, 20));
    EXPECT_EQ(row_now(25).substr(140), row_bytes(before, 2).substr(0, 20));
    EXPECT_EQ(row_now(24).substr(0, 140), row_bytes(before, 24).substr(0, 140));
}

TEST_F(Misc1Test, RectanglesOffTheScreenEndTheProgramWithStatus1) {
    const struct {
        int x1, y1, x2, y2;
    } rects[] = {
        {1, 20, 80, 26}, {50, 1, 81, 3},   {0, 1, 5, 5},     {1, 0, 5, 5},
        {10, 10, 5, 12}, {10, 12, 12, 10}, {-5, -5, -1, -1},
    };
    fill_pattern();
    for (const auto& r : rects) {
        SCOPED_TRACE(std::to_string(r.x1) + "," + std::to_string(r.y1) + "-" + std::to_string(r.x2) + "," +
                     std::to_string(r.y2));
        const auto before = screen_cells();
        gotoxy(33, 3);
        textattr(0x5B);
        // The save must refuse the coordinates before it changes the screen, the cursor or the
        // current pair; all three are compared at the end of the pass.
        EXPECT_EQ(exit_status([&] { getput_picture(1, r.x1, r.y1, r.x2, r.y2); }), 1);
        farfree(buffer);  // nothing is released before the end
        buffer = nullptr;

        // A block of the rectangle's size where it has one, else of one cell.
        const int w = r.x2 - r.x1, h = r.y2 - r.y1;
        if (w >= 0 && h >= 0 && w < 80 && h < 25)
            getput_picture(1, 1, 1, 1 + w, 1 + h);
        else
            getput_picture(1, 1, 1, 1, 1);
        EXPECT_EQ(exit_status([&] { getput_picture(2, r.x1, r.y1, r.x2, r.y2); }), 1);
        farfree(buffer);
        buffer = nullptr;
        EXPECT_EQ(screen_cells(), before);
        EXPECT_EQ(wherex(), 33);
        EXPECT_EQ(current_attribute(), 0x5B);
    }
}

TEST_F(Misc1Test, NoMemoryForTheBlockEndsTheProgramWithStatus1) {
    fill_pattern();
    const auto before = screen_cells();
    // The rectangle needs 31 * 9 * 2 = 558 bytes. One byte less must fail with no block left
    // behind, while exactly 558, set further down, is enough.
    set_heap_budget(heap_bytes_in_use() + 557);
    EXPECT_EQ(exit_status([] { getput_picture(1, 27, 10, 57, 18); }), 1);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(screen_cells(), before);
    set_heap_budget(heap_bytes_in_use() + 558);
    EXPECT_EQ(exit_status([] { getput_picture(1, 27, 10, 57, 18); }), -1);
}

TEST_F(Misc1Test, OtherGetputValuesDoNothing) {
    fill_pattern();
    // Saves 3 by 3 cells, 18 bytes, so that a changed pointer, size or heap count would show in
    // the loop.
    getput_picture(1, 2, 2, 4, 4);
    unsigned char* const saved = buffer;
    const auto before = screen_cells();
    const std::size_t in_use = heap_bytes_in_use();
    // Only 1 (save) and 2 (restore) act; these are values on both sides of them.
    for (int getput : {0, 3, -1, 4}) {
        SCOPED_TRACE(getput);
        getput_picture(getput, 1, 1, 80, 25);
        getput_picture(getput, 0, 0, 90, 30);  // not even an off-screen rectangle ends it
        EXPECT_EQ(buffer, saved);
        EXPECT_EQ(bufsize, 18);
        EXPECT_EQ(heap_bytes_in_use(), in_use);
        EXPECT_EQ(screen_cells(), before);
    }
}

}  // namespace
