/*
 * Checks the steps that turn a changed text screen into few terminal bytes: finding a band of rows
 * that moved between two frames, choosing the sequences that scroll it, and planning which cells
 * of a row to write or erase. The helpers describe a made-up terminal with fixed sequences and
 * byte costs, so the expected results can be worked out by hand. Bands and spans count from 0, the
 * sequences from 1.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/term/row_diff.h"
#include "platform/term/row_shift.h"
#include "platform/term/scroll_sequence.h"

namespace {

using frontend::RowShift;

// Grids of one-byte rows: each letter is a row.
TEST(RowShift, FindsTheBandThatMoved) {
    struct Case {
        const char *shown, *next;
        std::optional<RowShift> shift;
    };
    // The band includes the rows that the move leaves free. In the first case d to h go from rows
    // 3-7 to rows 2-6, so the band is 2 to 7; a negative amount is up.
    const Case cases[] = {
        {"abcdefgh", "abdefghZ", RowShift{2, 7, -1}},  // rows 3-7 up by one, a new row at the bottom
        {"abcdefgh", "aZbcdefh", RowShift{1, 6, 1}},   // down by one, row 7 stays
        {"abcdefgh", "abefghXY", RowShift{2, 7, -2}}, {"abcdefgh", "cdefghXY", RowShift{0, 7, -2}},
        {"abcdefgh", "ZYabcdef", RowShift{0, 7, 2}},  {"abcdefgh", "abcdefgh", std::nullopt},  // nothing moved
        {"abcdefgh", "ZYXWVUTS", std::nullopt},                                                // a new page
        {"abcdefgh", "acZdefgh", std::nullopt},                                                // one row saved only
        {"abcdefgh", "aZZZZZZb", std::nullopt},  // six rows moved at once: too far
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " -> " + c.next);
        const auto found = frontend::find_row_shift(reinterpret_cast<const unsigned char*>(c.shown),
                                                    reinterpret_cast<const unsigned char*>(c.next), 8, 1);
        ASSERT_EQ(found.has_value(), c.shift.has_value());
        if (!found) continue;
        EXPECT_EQ(found->top, c.shift->top);
        EXPECT_EQ(found->bottom, c.shift->bottom);
        EXPECT_EQ(found->amount, c.shift->amount);
        // Done on the shown rows, it leaves all but the rows that come in as the next frame.
        std::string moved = c.shown;
        frontend::apply_row_shift(reinterpret_cast<unsigned char*>(moved.data()), 1, *found);
        for (int r = 0; r < 8; ++r) {
            // In the first case row 7 comes in: next has Z there, which no shown row could supply.
            // Rows outside the band are still compared, so a shift that disturbs them fails.
            if (r >= frontend::first_row_in(*found) && r <= frontend::last_row_in(*found)) continue;
            EXPECT_EQ(moved[r], c.next[r]) << "row " << r;
        }
    }
}

// ANSI forms of the means, rows and counts 0-based as terminfo gives them.
frontend::ScrollMeans ansi_means(bool region, bool lines) {
    frontend::ScrollMeans m;
    if (region) {
        m.region = [](int top, int bottom) {
            return "\033[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r";
        };
        // A newline scrolls the region up only from its bottom row, and ESC M scrolls it down only
        // from its top row, so the cursor has to be placed first.
        m.index = "\n";
        m.reverse_index = "\033M";
    }
    if (lines) {
        m.insert_lines = [](int n) { return "\033[" + std::to_string(n) + "L"; };
        m.delete_lines = [](int n) { return "\033[" + std::to_string(n) + "M"; };
    }
    m.move_to_row = [](int row) { return "\033[" + std::to_string(row + 1) + "H"; };
    m.screen_rows = 25;
    return m;
}

TEST(ScrollSequence, TheShortestOfTheTerminalsMeans) {
    struct Case {
        const char* name;
        bool region, lines;
        RowShift shift;
        std::string bytes;
        bool below_blank = false;  // the rows below the band show what comes in
    };
    // Deleting a line at row 5 also pulls up row 24, below the band, so an insert at row 23 pushes
    // it back: 4+4+5+4 = 17 bytes, against 7+5+1+7 = 20 with a region. Going down, the delete
    // comes first, as an insert would push the last row off the screen. A band that ends on row 24
    // has nothing below it to put back.
    const Case cases[] = {
        {"up, both: lines are shorter", true, true, {5, 23, -1}, "\033[6H\033[1M\033[24H\033[1L"},
        {"up, region only", true, false, {5, 23, -1}, "\033[6;24r\033[24H\n\033[1;25r"},
        {"down, region only", true, false, {5, 23, 1}, "\033[6;24r\033[6H\033M\033[1;25r"},
        {"up two, region only", true, false, {5, 23, -2}, "\033[6;24r\033[24H\n\n\033[1;25r"},
        {"up, lines only", false, true, {5, 23, -1}, "\033[6H\033[1M\033[24H\033[1L"},
        {"down, lines only", false, true, {5, 23, 1}, "\033[24H\033[1M\033[6H\033[1L"},
        {"up to the last row: delete only", false, true, {5, 24, -2}, "\033[6H\033[2M"},
        {"down to the last row: insert only", false, true, {5, 24, 1}, "\033[6H\033[1L"},
        {"no means", false, false, {5, 23, -1}, ""},
        {"up, blank below: delete only", true, true, {5, 23, -1}, "\033[6H\033[1M", true},
        {"down, blank below: as ever", false, true, {5, 23, 1}, "\033[24H\033[1M\033[6H\033[1L", true},
        {"a band no taller than the move", true, true, {5, 6, -2}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frontend::scroll_sequence(ansi_means(c.region, c.lines), c.shift, c.below_blank), c.bytes);
    }
}

// Rows of cells from text in one attribute; '#' a cell in another colour.
std::string cells(const std::string& text, unsigned char attribute = 0x07, int width = 16) {
    // Two bytes a cell, character then attribute. Short text is padded with spaces in the given
    // attribute, so a changed attribute also changes the tail.
    std::string out;
    for (int c = 0; c < width; ++c) {
        const char ch = c < static_cast<int>(text.size()) ? text[c] : ' ';
        out += ch == '#' ? 'X' : ch;
        out += static_cast<char>(ch == '#' ? 0x1F : attribute);
    }
    return out;
}

// The costs decide between writing on and jumping: three unchanged ASCII cells take three bytes
// against four for a jump, eight take more.
frontend::CellLooks test_looks(bool erase) {
    frontend::CellLooks l;
    for (int b = 0; b < 256; ++b) {
        l.glyph_bytes[b] = b < 0x80 ? 1 : 3;
        // Blanks with the same background look alike: 0x07 and 0x0E both give 0, while 0x17 gives
        // 1 and so differs from what an erase leaves.
        l.blank_look[b] = b >> 4;  // the background
    }
    l.blank_glyph[' '] = true;
    l.can_erase = erase;
    l.erase_look = 0;
    l.jump_bytes = 4;
    l.attribute_bytes = 10;
    l.erase_bytes = 3;
    return l;
}

// Spans are half-open: "[0,6) erase 6" writes columns 0 to 5 and clears from 6 on. A negative
// erase_from means no erase.
std::string plan_text(const frontend::RowPlan& p) {
    std::string s;
    for (const auto& span : p.spans) s += "[" + std::to_string(span.start) + "," + std::to_string(span.end) + ")";
    if (p.erase_from >= 0) s += " erase " + std::to_string(p.erase_from);
    return s;
}

TEST(RowDiff, SpansGapsAndErasedTails) {
    struct Case {
        const char* name;
        std::string was, now;
        bool erase = true;
        bool known = true;
        int writable = 16;
        std::string plan;
    };
    // "Record 0101" and "Record 0000" differ at columns 8 and 10, and the cell between is cheaper
    // to write than to jump. The # cell is jumped although it is one cell wide, as its colour
    // would cost attribute changes. An erase starts at 11, where the blank tail begins; without
    // one, writing starts at 12, the first column that differs.
    const Case cases[] = {
        {"unchanged", cells("Record 0001"), cells("Record 0001"), true, true, 16, ""},
        {"one cell", cells("Record 0001"), cells("Record 0002"), true, true, 16, "[10,11)"},
        {"a short gap is written through", cells("Record 0101"), cells("Record 0000"), true, true, 16, "[8,11)"},
        {"three cells: written through", cells("ab cd"), cells("Ab cD"), true, true, 16, "[0,5)"},
        {"a long gap is jumped", cells("abcdefghij"), cells("Abcdefghij"), true, true, 16, "[0,1)"},
        {"a long gap between two changes", cells("abcdefghij"), cells("AbcdefghiJ"), true, true, 16, "[0,1)[9,10)"},
        {"a gap in other colours is jumped", cells("a#c"), cells("A#C"), true, true, 16, "[0,1)[2,3)"},
        {"a blank of the same look is no change", cells("ab", 0x07), cells("ab", 0x0E), true, true, 16, "[0,2)"},
        {"a shorter line: its tail erased", cells("Record 0001 and more"), cells("Record 0001"), true, true, 16,
         " erase 11"},
        {"without an exact erase: blanks written", cells("Record 0001 and"), cells("Record 0001"), false, true, 16,
         "[12,15)"},
        {"a tail in another background is written", cells("Record 0001 and"), cells("Record 0001", 0x17), true, true,
         16, "[0,16)"},
        {"unknown: all written, the tail erased", cells("x"), cells("Record"), true, false, 16, "[0,6) erase 6"},
        {"unknown without erase: all written", cells("x"), cells("Record"), false, false, 16, "[0,16)"},
        {"the last cell is not written", cells("abcdefghijklmnop"), cells("abcdefghijklmnoX"), true, true, 15, ""},
        {"but erased when blank", cells("abcdefghijklmnop"), cells("abcdefghijklmno"), true, true, 15, " erase 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frontend::RowPlan plan;
        // A null old row means that the screen's contents are unknown, so no cell may be skipped
        // as unchanged.
        frontend::plan_row(test_looks(c.erase), reinterpret_cast<const unsigned char*>(c.now.data()),
                           c.known ? reinterpret_cast<const unsigned char*>(c.was.data()) : nullptr, 16, c.writable,
                           plan);
        EXPECT_EQ(plan_text(plan), c.plan);
    }
}

}  // namespace
