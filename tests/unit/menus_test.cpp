// The main menu bar and the section menus, as the user sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen/MISC1.h"
#include "screen_pattern.h"
#include "shell/VESK1.h"
#include "support/issue_content.h"
#include "support/pc_fixture.h"

using namespace dos;
using namespace vesk;
using keys::down;
using keys::enter;
using keys::esc;
using keys::left;
using keys::right;
using keys::up;

namespace {

// Repeats the key as a whole string, so a two-byte arrow key keeps its 0 and scan code together:
// twelve times Right is 24 bytes. A count of zero or less gives an empty string.
std::string repeat(const std::string& key, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += key;
    return out;
}
// The length is passed explicitly because the string starts with a NUL; built from the bare
// literal it would be empty.
const std::string f1("\0\x3B", 2);

// The bar's layout is the program's; the captions, info lines and items are the issue's content.
struct Section {
    std::string caption;
    int caption_col;
    // Both ends are inclusive, so the highlight is hl_to - hl_from + 1 columns wide.
    int hl_from, hl_to;  // the highlight's columns
    std::string info;
};
// Joins fixed bar positions with the captions and info lines of the built issue, so the
// expectations follow the issue's text. The highlight's end is worked out from the caption: two
// blanks on each side add four columns, and the inclusive end makes that + 3. A 12-character
// caption starting its highlight at column 16 ends it at 16 + 12 + 3 = 31.
std::vector<Section> content_sections() {
    const int columns[6][3] = {{3, 1, 14}, {18, 16, 31}, {35, 33, 47}, {51, 49, 60}, {64, 62, 68}, {72, 70, 77}};
    std::vector<Section> out;
    for (int k = 0; k < 6; ++k) {
        const issue::Section& s = support::built_issue().table.sections[k];
        out.push_back(
            {s.caption, columns[k][0], columns[k][1], columns[k][1] + static_cast<int>(s.caption.size()) + 3, s.info});
    }
    return out;
}
// Filled during static initialisation, before any test runs, and indexed from 0 while the menus
// count sections from 1; hence the sections[choice - 1] in the tests.
const std::vector<Section> sections = content_sections();

struct Box {
    // The last column is left + 37, so the box that starts at column 43 ends exactly at column 80.
    int left;  // first column; the box is 38 wide
    std::vector<std::string> items;
};
// Collects the item captions of the first five sections only. The sixth bar entry, Exit, opens no
// section box, so boxes has no element for it and must not be indexed with section 6.
std::vector<Box> content_boxes() {
    const int lefts[5] = {1, 2, 17, 33, 43};
    std::vector<Box> out;
    for (int k = 0; k < 5; ++k) {
        Box box{lefts[k], {}};
        for (const issue::Item& item : support::built_issue().table.sections[k].items)
            box.items.push_back(item.caption);
        out.push_back(box);
    }
    return out;
}
const std::vector<Box> boxes = content_boxes();

// The section with the most items, and the one with the fewest.
int longest_section() {
    // Sections are numbered from 1 here. The strict comparison keeps the lowest number when
    // several sections have equally many items.
    int best = 1;
    for (int k = 2; k <= 5; ++k)
        if (boxes[k - 1].items.size() > boxes[best - 1].items.size()) best = k;
    return best;
}
int shortest_section() {
    // As in longest_section, a tie goes to the lowest section number.
    int best = 1;
    for (int k = 2; k <= 5; ++k)
        if (boxes[k - 1].items.size() < boxes[best - 1].items.size()) best = k;
    return best;
}
int items_in(int section) { return static_cast<int>(boxes[section - 1].items.size()); }

// Tests the background and blink bits and ignores the foreground: 0x70 and 0x7F pass, while 0x1F
// fails, and so does 0xF0 because its blink bit is set. It serves for blank cells, where the
// foreground colour cannot be seen.
bool light_grey_background(unsigned char attr) { return (attr & 0xF0) == 0x70; }

// The main menu section whose highlight columns are all white on blue, 0 for
// none, -1 for more than one.
int highlighted_section(const ScreenSnapshot& s) {
    // Once two sections match, found is -1, which is non-zero, so a third match leaves it at -1
    // instead of reporting a section again.
    int found = 0;
    for (int k = 0; k < 6; ++k) {
        bool all = true;
        for (int col = sections[k].hl_from; col <= sections[k].hl_to; ++col) all = all && s.attr(col, 1) == 0x1F;
        if (all) found = found ? -1 : k + 1;
    }
    return found;
}

// The section menu item drawn highlighted, 0 for none, -1 for more than one.
int highlighted_item(const ScreenSnapshot& s, int section) {
    // Item i stands on row i + 2, below the top border on row 2. An item counts as highlighted
    // only with both the white on blue pair and the 0xFE marker, so colour left behind without a
    // marker is not taken for a highlight.
    const Box& b = boxes[section - 1];
    int found = 0;
    for (int i = 1; i <= static_cast<int>(b.items.size()); ++i)
        if (s.attr(b.left + 1, i + 2) == 0x1F && s.ch(b.left + 2, i + 2) == 0xFE) found = found ? -1 : i;
    return found;
}

class MenusTest : public PcTest {
protected:
    // Replaces the whole front end rather than adding keys, so the recorded waits and the count of
    // used keys start afresh for each case in a loop.
    void script(const std::string& keys) { front_end_ = HeadlessFrontEnd{keys}; }
};

// Row 1 and row 25 cell by cell; rows 2 to 24 left as they were.
TEST_F(MenusTest, MainMenuBarForEverySectionAfterEveryOther) {
    // All 36 pairs are tried, including a section after itself, because what must be redrawn
    // depends on the section that was highlighted before.
    for (int choice = 1; choice <= 6; ++choice)
        for (int previous = 1; previous <= 6; ++previous) {
            SCOPED_TRACE("section " + std::to_string(choice) + " after " + std::to_string(previous));
            const ScreenCells before = fill_pattern();
            // oldchoice is global state shared with mainmenu, which sets it to the section it has
            // drawn. Setting it by hand stands for an earlier visit to the bar.
            oldchoice = previous;
            EXPECT_EQ(mainmenu(choice, 1), choice);
            EXPECT_EQ(oldchoice, choice);
            // With 1 as its second argument mainmenu draws the bar and returns without waiting for
            // a key.
            EXPECT_TRUE(front_end_.waits().empty());
            const ScreenSnapshot s = snapshot_screen();

            const Section& hl = sections[choice - 1];
            EXPECT_EQ(s.text(hl.hl_from, 1, hl.hl_to - hl.hl_from + 1), "  " + std::string(hl.caption) + "  ");
            for (int col = 1; col <= 80; ++col) {
                if (col >= hl.hl_from && col <= hl.hl_to) {
                    EXPECT_EQ(s.attr(col, 1), 0x1F) << col;
                } else {
                    // Between the captions only the background is compared; the caption cells
                    // themselves are held to the exact pair 0x70 further down.
                    EXPECT_TRUE(light_grey_background(s.attr(col, 1))) << col;
                }
            }
            for (int k = 0; k < 6; ++k) {
                if (k == choice - 1) continue;
                const std::string caption = sections[k].caption;
                EXPECT_EQ(s.text(sections[k].caption_col, 1, caption.size()), caption);
                for (std::size_t i = 0; i < caption.size(); ++i)
                    EXPECT_EQ(s.attr(sections[k].caption_col + i, 1), 0x70) << caption;
            }
            std::string blanks(80, ' ');
            // The info line starts in column 2, which is index 1 of the 80 blanks. Replacing as
            // many blanks as the text is long keeps the expected row at 80 characters.
            EXPECT_EQ(s.text(1, 25, 80), blanks.replace(1, std::string(hl.info).size(), hl.info));
            for (int col = 1; col <= 80; ++col) EXPECT_EQ(s.attr(col, 25), 0x70) << col;
            for (int row = 2; row <= 24; ++row) EXPECT_EQ(row_bytes(s.cells, row), row_bytes(before, row)) << row;
            EXPECT_EQ(s.cursor_col, 80);
            EXPECT_EQ(s.cursor_row, 24);
            EXPECT_EQ(current_attribute(), 0x70);
        }
}

TEST_F(MenusTest, MainMenuKeys) {
    struct Case {
        const char* name;
        int start;
        std::string keys;
        int returns;
        // It can differ from the returned section: starting at 2, Right moves to 3, then Esc
        // returns 6 while oldchoice is still 3.
        int oldchoice_after;  // the section highlighted before the last key
    };
    // An arrow key arrives as 0 and a scan code, and the scan codes of Right and Left are the
    // letters M and K, which is why the capitals move the highlight and the small letters don't.
    // Moves wrap over six sections: from 1, twelve Rights make two full rounds back to 1, and
    // three Lefts then pass 6 and 5 to end on 4.
    const Case cases[] = {
        {"enter_picks_the_section", 3, enter, 3, 3},
        {"right_arrow", 1, right + enter, 2, 2},
        {"right_from_exit_wraps_to_about", 6, right + enter, 1, 1},
        {"left_from_about_wraps_to_exit", 1, left + enter, 6, 6},
        {"round_the_bar", 1, repeat(right, 12) + repeat(left, 3) + enter, 4, 4},
        {"esc_goes_to_exit_at_once", 3, esc, 6, 3},
        {"esc_after_a_move", 2, right + esc, 6, 3},
        {"esc_on_exit", 6, esc, 6, 6},
        {"capital_m_is_right", 2, "M" + enter, 3, 3},
        {"capital_k_is_left", 2, "KK" + enter, 6, 6},
        {"small_m_and_k_do_nothing", 2, "mk" + enter, 2, 2},
        {"up_down_and_their_letters_do_nothing", 4, up + down + "HPIQ" + enter, 4, 4},
        {"other_keys_do_nothing", 5, " 7a\t" + f1 + std::string("\0", 1) + enter, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_console();
        oldchoice = c.start;
        // The extra keys prove that the menu stops reading at the deciding key; if it read on,
        // keys_used would exceed the length of the case's own keys.
        script(c.keys + "left over");
        EXPECT_EQ(mainmenu(c.start, 0), c.returns);
        EXPECT_EQ(front_end_.keys_used(), c.keys.size());
        EXPECT_EQ(oldchoice, c.oldchoice_after);
        const ScreenSnapshot s = snapshot_screen();
        // The bar must show the returned section even after Esc, where oldchoice still names the
        // one before.
        EXPECT_EQ(highlighted_section(s), c.returns);
        EXPECT_EQ(s.text(2, 25, 78).substr(0, std::string(sections[c.returns - 1].info).size()),
                  sections[c.returns - 1].info);
    }
}

// Between two waits: a move redraws exactly its two captions and the info
// line; the 0 of an arrow key only redraws the info line.
TEST_F(MenusTest, AMoveRedrawsTwoCaptionsAndTheInfoLine) {
    fill_pattern();
    script(right + enter);
    EXPECT_EQ(mainmenu(2, 0), 3);
    const auto& w = front_end_.waits();
    // One wait for each byte read: before the 0 of the arrow key, before its scan code and before
    // Enter. So w[0] to w[1] shows the effect of the 0 and w[1] to w[2] that of the move.
    ASSERT_EQ(w.size(), 3u);
    EXPECT_TRUE(w[0].cells == w[1].cells);
    for (int col = 1; col <= 80; ++col) {
        const bool changed = w[1].ch(col, 1) != w[2].ch(col, 1) || w[1].attr(col, 1) != w[2].attr(col, 1);
        if (changed) {
            // Changes may fall only within the highlights of sections 2 and 3, the one left and
            // the one entered.
            EXPECT_TRUE((col >= 16 && col <= 31) || (col >= 33 && col <= 47)) << col;
        }
    }
    EXPECT_EQ(w[2].text(16, 1, 16), "  " + sections[1].caption + "  ");
    for (int col = 16; col <= 31; ++col) EXPECT_EQ(w[2].attr(col, 1), 0x70) << col;
    EXPECT_EQ(highlighted_section(w[2]), 3);
    const int info = static_cast<int>(sections[2].info.size());
    EXPECT_EQ(w[2].text(2, 25, info), sections[2].info);
    // The text begins in column 2, so 79 columns are available to it, and whatever it doesn't fill
    // up to column 80 must be blank.
    EXPECT_EQ(w[2].text(2 + info, 25, 79 - info), std::string(79 - info, ' '));  // the line before is gone
    for (int row = 2; row <= 24; ++row) EXPECT_EQ(row_bytes(w[1].cells, row), row_bytes(w[2].cells, row)) << row;
}

TEST_F(MenusTest, BarHelpersOutsideTheirSections) {
    // Any other highlight value draws in the pair already set.
    textattr(0x4E);
    // The 5 is neither of the values 0 and 1 that choose a colour pair, so the caption takes the
    // 0x4E set just before, a pair the menu itself does not use.
    select_bar(3, 5);
    EXPECT_EQ(text_at(33, 1, 15), "  " + sections[2].caption + "  ");
    EXPECT_EQ(attr_at(33, 1), 0x4E);
    // No section: nothing drawn, the colours still set.
    for (int selectnum : {0, 7, -1}) {
        SCOPED_TRACE(selectnum);
        const ScreenCells before = fill_pattern();
        select_bar(selectnum, 1);
        EXPECT_EQ(current_attribute(), 0x1F);
        select_bar(selectnum, 0);
        EXPECT_EQ(current_attribute(), 0x70);
        EXPECT_TRUE(screen_cells() == before);
        // The info row is only cleared.
        choice_info(selectnum);
        EXPECT_EQ(text_at(1, 25, 80), std::string(80, ' '));
        for (int col = 1; col <= 80; ++col) EXPECT_EQ(attr_at(col, 25), 0x70);
        EXPECT_EQ(console_view().cursor_col, 80);
        EXPECT_EQ(console_view().cursor_row, 24);
    }
}

// The box of every section as it opens: borders, items, item 1 highlighted,
// and nothing touched around it (section 5 reaches column 80).
TEST_F(MenusTest, SectionBoxesColumnsRowsAndColours) {
    for (int section = 1; section <= 5; ++section) {
        SCOPED_TRACE("section " + std::to_string(section));
        const Box& b = boxes[section - 1];
        // R is inclusive: the box is 38 columns wide, two borders around 36 inner columns.
        const int L = b.left, R = b.left + 37;
        const int count = static_cast<int>(b.items.size());
        const ScreenCells before = fill_pattern();
        script(enter);
        EXPECT_EQ(article_menu(section), 1);
        // Enter is a single byte, so the one recorded wait shows the box just after it opened.
        ASSERT_EQ(front_end_.waits().size(), 1u);
        const ScreenSnapshot& s = front_end_.waits()[0];
        EXPECT_TRUE(snapshot_screen().cells == s.cells);  // Enter leaves it as it was

        EXPECT_EQ(s.text(L, 2, 38), "\xC9" + std::string(36, '\xCD') + "\xBB");
        // The top border is on row 2 and the items start on row 3, so the bottom border lands on
        // count + 3: four items fill rows 3 to 6 and the border is on row 7.
        EXPECT_EQ(s.text(L, count + 3, 38), "\xC8" + std::string(36, '\xCD') + "\xBC");
        for (int col = L; col <= R; ++col) {
            EXPECT_EQ(s.attr(col, 2), 0x7F) << col;
            EXPECT_EQ(s.attr(col, count + 3), 0x7F) << col;
        }
        for (int i = 1; i <= count; ++i) {
            const int row = i + 2;
            EXPECT_EQ(s.ch(L, row), 0xBA);
            EXPECT_EQ(s.ch(R, row), 0xBA);
            EXPECT_EQ(s.attr(L, row), 0x7F);
            EXPECT_EQ(s.attr(R, row), 0x7F);
            const std::string& caption = b.items[i - 1];
            // Both forms are 36 characters: the highlighted one is 1 + 1 + 32 + 1 + 1 with a
            // marker near each end. The caption goes in at index 3, which is screen column L + 4
            // since the text is read from L + 1.
            std::string inside = (i == 1 ? " \xFE" + std::string(32, ' ') + "\xFE " : std::string(36, ' '));
            inside.replace(3, caption.size(), caption);
            EXPECT_EQ(s.text(L + 1, row, 36), inside) << "item " << i;
            for (int col = L + 1; col <= L + 36; ++col) {
                const bool on_caption = col >= L + 4 && col < L + 4 + static_cast<int>(caption.size());
                // The highlight covers the full inner width, blanks and markers included, whereas
                // a normal item has an exact pair only on its caption.
                if (i == 1) {
                    EXPECT_EQ(s.attr(col, row), 0x1F) << col << "," << row;
                } else if (on_caption) {
                    EXPECT_EQ(s.attr(col, row), 0x70) << col << "," << row;
                } else {
                    EXPECT_TRUE(light_grey_background(s.attr(col, row))) << col << "," << row;
                }
            }
        }
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col) {
                if (row >= 2 && row <= count + 3 && col >= L && col <= R) continue;
                // Each cell is two bytes, the character first and its attribute after it.
                const int at = cell_offset(col, row);
                ASSERT_EQ(s.cells[at], before[at]) << col << "," << row;
                ASSERT_EQ(s.cells[at + 1], before[at + 1]) << col << "," << row;
            }
    }
}

TEST_F(MenusTest, SectionMenuKeys) {
    struct Case {
        const char* name;
        int section;
        std::string keys;
        int returns;
        // It differs from the return value after Esc, which returns 0 but leaves the last item
        // highlighted.
        int highlighted;  // when it returns, with the box still drawn
    };
    // The moves are made in the longest section, which has at least two items in a section menu
    // that passes the content checks only if some section has two; the shortest one shows the end
    // stops at both ends.
    const int most = longest_section(), n = items_in(most), fewest = shortest_section();
    // Several cases expect item 2 to exist, so a section with a single item would make them fail
    // for the wrong reason.
    ASSERT_GE(n, 2) << "no section has two items to move between";
    // Unlike the bar, the section menu doesn't wrap, so the results depend on n. Down, Down, Up
    // ends on 2 when n is 3 or more, but on 1 when n is 2, because the second Down has no effect.
    // Likewise PPPH reaches item min(4, n) and goes back one: 3 for n = 5, 2 for n = 3.
    const Case cases[] = {
        {"enter_on_item_1", 1, enter, 1, 1},
        {"down_then_enter", most, down + enter, 2, 2},
        {"down_to_the_last", most, repeat(down, n - 1) + enter, n, n},
        {"down_past_the_last_stays", most, repeat(down, n) + enter, n, n},
        {"up_on_the_first_stays", most, up + enter, 1, 1},
        {"up_after_down", most, repeat(down, 2) + up + enter, 2 - (n == 2), 2 - (n == 2)},
        {"shortest_section_stops_at_both_ends", fewest, up + repeat(down, 11) + enter, items_in(fewest),
         items_in(fewest)},
        {"capital_p_and_h", most, "PPPH" + enter, std::max(1, std::min(4, n) - 1), std::max(1, std::min(4, n) - 1)},
        {"small_p_and_h_do_nothing", most, "pph" + enter, 1, 1},
        {"left_right_space_letters_do_nothing", most, down + left + right + " xMK" + f1 + enter, 2, 2},
        {"esc_returns_0", most, repeat(down, n - 1) + esc, 0, n},
        {"esc_at_once", 1, esc, 0, 1},
        {"section_5_last_item", 5, repeat(down, 9) + enter, items_in(5), items_in(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_console();
        script(c.keys + "left over");
        EXPECT_EQ(article_menu(c.section), c.returns);
        EXPECT_EQ(front_end_.keys_used(), c.keys.size());
        const ScreenSnapshot s = snapshot_screen();
        const Box& b = boxes[c.section - 1];
        EXPECT_EQ(s.ch(b.left, 2), 0xC9);
        // Together with the loop below this shows that each move took the highlight off the item
        // it left.
        EXPECT_EQ(highlighted_item(s, c.section), c.highlighted);
        // Every other item is back to normal: black on light grey inside the box.
        for (int i = 1; i <= static_cast<int>(b.items.size()); ++i) {
            if (i == c.highlighted) continue;
            EXPECT_EQ(s.text(b.left + 4, i + 2, b.items[i - 1].size()), b.items[i - 1]);
            for (int col = b.left + 1; col <= b.left + 36; ++col)
                EXPECT_TRUE(light_grey_background(s.attr(col, i + 2))) << col << "," << i + 2;
        }
        EXPECT_EQ(s.text(b.left + 4, c.highlighted + 2, b.items[c.highlighted - 1].size()), b.items[c.highlighted - 1]);
    }
}

// The pair subhlight leaves, and the values of hlonoff that draw nothing.
TEST_F(MenusTest, SubhlightDrawsWhatItIsAskedFor) {
    const struct {
        int hlonoff;
        bool draws;
        // No attribute is negative, so -1 can't be mistaken for a real pair.
        int attr_after;  // -1: unchanged
    } cases[] = {{1, true, 0x70}, {2, true, 0x1F}, {3, true, 0x70}, {0, false, -1}, {4, false, -1}, {-1, false, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hlonoff);
        const ScreenCells before = fill_pattern();
        // 0x4E is none of the pairs expected from the drawing cases, so a call that sets a colour
        // can be told from one that leaves it alone.
        textattr(0x4E);
        subhlight(4, c.hlonoff, 2, 5);
        EXPECT_EQ(current_attribute(), c.attr_after < 0 ? 0x4E : c.attr_after);
        EXPECT_EQ(screen_cells() != before, c.draws);
    }
    // The side rows are drawn at least once, whatever the count.
    const struct {
        int artnum;
        // The bottom border goes on row artnum + 3. With 0 items that is row 3, where it covers
        // the side row; with -1 it is row 2, where it replaces the top border and leaves the side
        // row on row 3 below it. A covered row is marked 0 and not compared.
        int top_row, side_row, bottom_row;  // 0: none
    } heights[] = {{1, 2, 3, 4}, {0, 2, 0, 3}, {-1, 0, 3, 2}};
    for (const auto& h : heights) {
        SCOPED_TRACE(h.artnum);
        fill_pattern();
        subhlight(2, 3, 1, h.artnum);
        const std::string top = "\xC9" + std::string(36, '\xCD') + "\xBB";
        const std::string side = "\xBA" + std::string(36, ' ') + "\xBA";
        const std::string bottom = "\xC8" + std::string(36, '\xCD') + "\xBC";
        if (h.top_row) {
            EXPECT_EQ(text_at(2, h.top_row, 38), top);
        }
        if (h.side_row) {
            // Only the border and the three blanks after it are compared, because an item's
            // caption begins in the fifth column of the box.
            EXPECT_EQ(text_at(2, h.side_row, 38).substr(0, 4), side.substr(0, 4));
        }
        if (h.bottom_row) {
            EXPECT_EQ(text_at(2, h.bottom_row, 38), bottom);
        }
        EXPECT_EQ(ch_at(2, 5), 0x20 + 2);  // below the box, untouched
    }
}

}  // namespace
