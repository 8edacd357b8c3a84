// The article viewer on the headless PC, with data files made by the tests.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "reader/READER.h"
#include "screen/MISC1.h"
#include "shell/VOIDS.h"
#include "support/data_file.h"
#include "support/pc_fixture.h"
#include "tools/datafile/data_file_check.h"

using namespace dos;
using namespace vesk;
namespace df = test_data;

namespace {

// Both markers are negative so that they cannot be mistaken for record numbers, which start at 0
// in these tests.
constexpr int blank = -1, other = -2;

// A count of zero or less gives an empty string. Key scripts are plain byte strings, so repeating
// a key is repeating its bytes.
std::string times(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// What each of rows 6 to 25 shows: a record number, blank, or anything else.
std::vector<int> rows_of(const ScreenSnapshot& s) {
    // Twenty entries come back, index 0 standing for row 6 and index 19 for row 25, the same
    // layout that view() builds, so the two can be compared directly.
    std::vector<int> out;
    for (int row = 6; row <= 25; ++row) {
        const std::string t = s.text(1, row, 80);
        // A label is 11 characters, "Record " and four more for the number, so the other 69
        // columns must be blank. Leftovers of a longer line behind a label therefore count as
        // `other` and fail the comparison.
        if (t == std::string(80, ' '))
            out.push_back(blank);
        else if (t.rfind("Record ", 0) == 0 && t.substr(11) == std::string(69, ' '))
            out.push_back(std::stoi(t.substr(7, 4)));
        else
            out.push_back(other);
    }
    return out;
}

// Records `from` to `to` from row `first_row` on, every other row blank.
std::vector<int> view(int from, int to, int first_row = 6) {
    // Record k goes to index first_row - 6 + k - from. view(1, 18, 7) puts record 1 at index 1
    // (row 7) and record 18 at index 18 (row 24). An empty range such as view(0, -1) leaves all
    // rows blank. Nothing checks the bounds, so the range must fit into the 20 rows.
    std::vector<int> out(20, blank);
    for (int k = from; k <= to; ++k) out[first_row - 6 + k - from] = k;
    return out;
}
// The view after going down one line and up again: row 6 stays empty and records 1 to 18 stand in
// rows 7 to 24. The viewer reports `begin` here although record 0 is not on the screen.
const std::vector<int> top_blank = view(1, 18, 7);
// One line below the last full page: for 49 records this is 31 to 48 in rows 6 to 23, with row 24
// blank. It needs at least 18 records, or the first number would be negative.
std::vector<int> end_state(int records) { return view(records - 18, records - 1); }

// Turns the rows into one line of text, so that a failed comparison prints both views readably,
// with _ for a blank row and ? for an unexpected one.
std::string show(const std::vector<int>& rows) {
    std::string out;
    for (int r : rows) out += (r == blank ? std::string("_") : r == other ? std::string("?") : std::to_string(r)) + " ";
    return out;
}

// Every screen cell, for comparing whole screens.
std::string screen_bytes_now() {
    // The length is passed explicitly because the cells may hold zero bytes, which would otherwise
    // end the string. The result is a copy and does not follow later drawing.
    const unsigned char* cells = screen_memory();
    return std::string(reinterpret_cast<const char*>(cells), screen_bytes);
}

// Gives the bytes a picture leaves on the screen by really drawing it, then puts the former cells
// back, so a test can call this in the middle of its checks. Cells the picture does not touch
// would come from the screen as it was.
std::string drawn(const crunched_screen& picture) {
    const std::string saved = screen_bytes_now();
    show_ans(picture);
    const std::string out = screen_bytes_now();
    std::copy(saved.begin(), saved.end(), screen_memory());
    return out;
}

// The viewer keeps its state in globals such as magdata, top, curpos, begin, end, updown, percent
// and txtcolor. The tests run it on a key script and then read those globals, or set them and call
// one of its functions directly.
class ReaderTest : public PcTest {
protected:
    // A failed ASSERT leaves a test at once, possibly with an observer still set whose lambda
    // refers to locals that are gone, so it is removed here. This body runs before dir_ is
    // destroyed, so the data file is closed by then.
    ~ReaderTest() override {
        set_read_observer(nullptr);
        stop();
    }

    // A data file of one article with `records` labelled records.
    static df::Layout make(int records) {
        // The layout is returned for its offsets. With one article the index is 20 bytes, the
        // header fills the next 80, and the text starts at start[0] + 80.
        df::Layout l = df::build({{"A title", "An author", "06/18/94", df::labelled(records)}});
        df::write(l.bytes);
        return l;
    }

    // Runs the viewer until it returns on Esc (true) or waits after the script (false).
    bool run(int article, const std::string& script, int section = 4) {
        // When the script runs out, KeysExhausted unwinds through reader(). The data file then
        // stays open and the globals keep their values, which lets a test inspect the viewer in
        // mid-article. A test that expects Esc to work must put it into the script.
        front_end_.add_keys(script);
        try {
            reader(article, section);
            return true;
        } catch (const KeysExhausted&) {
            return false;
        }
    }
    // Closes the data file of a viewer left waiting.
    static void stop() {
        // After a return on Esc no handle is open and magdata is stale, so the count is checked
        // first to avoid closing it again.
        if (open_handles() > 0) dos::close(magdata);
    }
    // Prepares another run within one test. The open file is closed first, and the new front end
    // drops the recorded waits and the key count. The data file on disk and txtcolor are left
    // alone, and some tests rely on both carrying over.
    void fresh() {
        stop();
        reset_console();
        clear_keys();
        front_end_ = HeadlessFrontEnd{};
    }
    // The screen as it stood at the latest wait for a key. At least one wait must have been
    // recorded, and the reference must not be kept across fresh(), which replaces the front end
    // that owns it.
    const ScreenSnapshot& last() const { return front_end_.waits().back(); }
    // The file position in records from the text start.
    static long position() { return (tell(magdata) - top) / 80; }

    ScratchDir dir_;
};

// Each case opens the article anew, plays its script and compares the view, the flags, curpos and
// the file position. The last two are checked separately because neither follows from the view
// alone.
TEST_F(ReaderTest, MovementKeysAndTheirViews) {
    using keys::down;
    using keys::pgdn;
    using keys::pgup;
    using keys::up;
    struct Case {
        const char* name;
        int records;
        std::string script;
        std::vector<int> rows;  // rows 6 to 25
        // This drifts from the view. Opening gives 19, a line down 20, the step up into the blank
        // top row leaves 20, and the next down gives 21 on the very view that had 20 before. At
        // the other end each up and down pair lowers it by one, from 49 to 46 after three.
        int curpos;
        // Both are set when the article has fewer than 19 records, as with 0, 1 or 9. With exactly
        // 19 only `begin` is set, because a line down into the end state is still possible.
        bool begin, end;
        // It stands just behind the record read last. After a move up that is the top record:
        // down, down, up shows 1 to 19 and leaves 2.
        long position;  // file position, in records from the text start
    };
    // Enough for 49 records: the first page down shows 19 to 37, and the second is pulled back to
    // 30 to 48 so that the page stays full.
    const std::string last_page = pgdn + pgdn;
    // A page is 19 records in rows 6 to 24, and row 25 stays blank. Page down continues behind the
    // last record shown, so from 1 to 19 it goes to 20 to 38, unless the end of the article pulls
    // it back.
    const Case cases[] = {
        {"open", 49, "", view(0, 18), 19, true, false, 19},
        {"page_down", 49, pgdn, view(19, 37), 38, false, false, 38},
        {"page_down_to_the_last_page", 49, last_page, view(30, 48), 49, false, false, 49},
        {"page_down_on_the_last_page", 49, last_page + pgdn, view(30, 48), 49, false, false, 49},
        {"down_into_the_end_state", 49, last_page + down, end_state(49), 49, false, true, 49},
        {"up_out_of_the_end_state", 49, last_page + down + up, view(30, 48), 48, false, false, 31},
        {"end_state_again", 49, last_page + down + up + down, end_state(49), 48, false, true, 49},
        {"up_down_pairs_lower_curpos", 49, last_page + down + times(3, up + down), end_state(49), 46, false, true, 49},
        {"page_up_from_the_end_state", 49, last_page + down + pgup, view(29, 47), 30, false, false, 48},
        {"down", 49, down, view(1, 19), 20, false, false, 20},
        {"down_down_up", 49, down + down + up, view(1, 19), 20, false, false, 2},
        {"page_up_to_the_start", 49, times(10, down) + pgup, view(0, 18), 10, true, false, 19},
        {"page_up_by_a_page", 49, times(25, down) + pgup, view(6, 24), 25, false, false, 25},
        {"down_up_top_blank", 49, down + up, top_blank, 20, true, false, 1},
        {"top_blank_then_down", 49, down + up + down, view(1, 19), 21, false, false, 20},
        {"top_blank_pairs_raise_curpos", 49, down + up + down + up + down, view(1, 19), 22, false, false, 20},
        {"page_down_from_top_blank", 49, down + up + pgdn, view(19, 37), 39, false, false, 38},
        {"page_down_after_up_skips_nothing", 49, down + down + up + pgdn, view(20, 38), 39, false, false, 39},
        {"capital_P_is_down", 49, "P", view(1, 19), 20, false, false, 20},
        {"capital_Q_is_page_down", 49, "Q", view(19, 37), 38, false, false, 38},
        {"capital_H_is_up", 49, "PH", top_blank, 20, true, false, 1},
        {"capital_I_is_page_up", 49, "QI", view(0, 18), 19, true, false, 19},
        {"small_letters_do_nothing", 49, "phqi", view(0, 18), 19, true, false, 19},
        {"a_lone_zero_does_nothing", 49, std::string(1, '\0'), view(0, 18), 19, true, false, 19},
        {"no_records", 0, "", view(0, -1), 0, true, true, 0},
        {"one_record", 1, "", view(0, 0), 1, true, true, 1},
        {"nine_records", 9, "", view(0, 8), 9, true, true, 9},
        {"nineteen_records", 19, "", view(0, 18), 19, true, false, 19},
        {"nineteen_page_down_same_page", 19, pgdn, view(0, 18), 19, true, false, 19},
        {"nineteen_down_end_state", 19, down, end_state(19), 19, false, true, 19},
        {"nineteen_end_state_up_top_blank", 19, down + up, top_blank, 19, true, false, 1},
        {"twenty_page_down_last_page", 20, pgdn, view(1, 19), 20, false, false, 20},
        {"twenty_end_state_page_up", 20, down + down + pgup, view(0, 18), 1, true, false, 19},
        {"forty_records_row_25_empty", 40, "", view(0, 18), 19, true, false, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const df::Layout l = make(c.records);
        // No read outside the index entry, the header and the text records.
        std::vector<std::string> stray;
        // The observer sees the offset and length of each read. Offenders are collected rather
        // than failed on the spot, so that the check below can name the first one.
        set_read_observer([&](int, long at, unsigned length, int) {
            const bool entry = at >= 0 && at + length <= 20;
            // The last 80 bytes below the end offset are outside the allowed range. For 49 records
            // the article runs from 20 to 4100, and reads must stop at 4020.
            const bool article = at >= l.start[0] && at + length <= l.end[0] - 80;
            if (!entry && !article) stray.push_back(std::to_string(at) + "+" + std::to_string(length));
        });
        // Taken after fresh() so that only the viewer's own scrolling counts. Text that fills
        // column 80 of a window's last row can make the console scroll, and the viewer must draw
        // its views without that.
        const std::uint64_t scrolls = console_view().scrolls;
        ASSERT_FALSE(run(1, c.script));
        // The lambda refers to `stray` and `l`, which end with this pass of the loop, so it must
        // not outlive them.
        set_read_observer(nullptr);
        EXPECT_EQ(show(rows_of(last())), show(c.rows));
        EXPECT_EQ(curpos, c.curpos);
        EXPECT_EQ(begin != 0, c.begin);
        EXPECT_EQ(end != 0, c.end);
        EXPECT_EQ(position(), c.position);
        EXPECT_EQ(console_view().scrolls, scrolls);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(stray.empty()) << stray.front();
        // The gauge measures against the records plus one, so 49 records give 50.
        EXPECT_EQ(percent, c.records + 1);
    }
}

// Two runs are compared: one with the keys that lead to a state, one with the refused keys added.
// Both must end with the same screen, globals and file position, which shows that a refused key
// neither draws nor reads ahead.
TEST_F(ReaderTest, RefusedKeysChangeNothing) {
    using keys::down;
    using keys::pgdn;
    using keys::pgup;
    using keys::up;
    struct Case {
        const char* name;
        int records;
        std::string before, refused;
    };
    const Case cases[] = {
        {"up_at_the_opening", 49, "", up},
        {"page_up_at_the_opening", 49, "", pgup},
        {"down_in_the_end_state", 49, pgdn + pgdn + down, down},
        {"page_down_in_the_end_state", 49, pgdn + pgdn + down, pgdn},
        {"up_in_top_blank", 49, down + up, up},
        {"page_up_in_top_blank", 49, down + up, pgup},
        {"up_after_page_up_to_the_start", 49, pgdn + pgup, up},
        {"all_four_on_a_short_article", 9, "", up + down + pgup + pgdn},
        {"all_four_on_an_empty_article", 0, "", up + down + pgup + pgdn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        make(c.records);
        ASSERT_FALSE(run(1, c.before));
        const std::string screen = screen_bytes_now();
        // The flags are reduced to 0 or 1, so any nonzero value counts as set. updown is included
        // because a key that moves nothing must not change the direction either.
        const int state[] = {curpos, begin != 0, end != 0, updown};
        const long pos = tell(magdata);

        // Closes the first run's file but leaves it on disk, so the second run opens the same
        // article without another make().
        fresh();
        ASSERT_FALSE(run(1, c.before + c.refused));
        EXPECT_EQ(screen_bytes_now(), screen);
        const int now[] = {curpos, begin != 0, end != 0, updown};
        EXPECT_TRUE(std::equal(std::begin(state), std::end(state), std::begin(now)));
        EXPECT_EQ(tell(magdata), pos);
    }
}

TEST_F(ReaderTest, TheOpeningScreen) {
    make(49);
    ASSERT_FALSE(run(1, ""));
    EXPECT_EQ(current_attribute(), 0x0E);
    const ScreenSnapshot& s = last();
    // The frame with title, author and date in white on light grey at column 11.
    const std::string frame = drawn(VIEWER);
    for (int row = 1; row <= 5; ++row)
        for (int col = 1; col <= 80; ++col) {
            // The fields are 40, 30 and 10 columns wide from column 11, hence the last columns 50,
            // 40 and 20. For rows 1 and 5 the limit is 0, so their cells are all compared.
            if (col >= 11 && col <= (row == 2 ? 50 : row == 3 ? 40 : row == 4 ? 20 : 0)) continue;  // the fields
            if (row == 2 && col >= 51) continue;                                                    // the gauge
            // A cell is two bytes, the character and then its attribute. Column 11 of row 2 is ((2
            // - 1) * 80 + 11 - 1) * 2 = 180.
            const int at = ((row - 1) * 80 + col - 1) * 2;
            ASSERT_EQ(s.ch(col, row), static_cast<unsigned char>(frame[at])) << col << "," << row;
            ASSERT_EQ(s.attr(col, row), static_cast<unsigned char>(frame[at + 1])) << col << "," << row;
        }
    EXPECT_EQ(s.text(11, 2, 10), "A title   ");
    EXPECT_EQ(s.text(11, 3, 10), "An author ");
    EXPECT_EQ(s.text(11, 4, 10), "06/18/94  ");
    for (int col = 11; col <= 50; ++col) EXPECT_EQ(s.attr(col, 2), 0x7F) << col;  // blanks of the field too
    for (int col = 11; col <= 20; ++col) EXPECT_EQ(s.attr(col, 4), 0x7F) << col;
    // The text in yellow on black; the gauge with 8 cells and "0%" in light red.
    for (int row = 6; row <= 24; ++row) EXPECT_EQ(s.attr(1, row), 0x0E) << row;
    EXPECT_EQ(s.attr(51, 2), 0x7C);
    EXPECT_EQ(s.attr(75, 2), 0x70);
    // The gauge is 20 cells wide. At the opening curpos is 19 of 50, which is 7.6 cells and shows
    // as 8, columns 54 to 61.
    for (int col = 54; col <= 73; ++col) EXPECT_EQ(s.attr(col, 2), col <= 61 ? 0x3B : 0x33) << col;
    // The keys are read in the text window's top-left cell.
    EXPECT_EQ(s.cursor_col, 1);
    EXPECT_EQ(s.cursor_row, 6);
}

TEST_F(ReaderTest, IndexNumberFields) {
    // The two numbers of an index entry are text, and each case writes the same offsets
    // differently. If either were misread, the title or the three records would not appear.
    struct Case {
        const char* name;
        std::string start, end;  // ten bytes each
    };
    // One article at offset 20 of 3 records: its end offset is 20 + 80 + 240 + 80 = 420.
    const Case cases[] = {
        {"left_aligned", "20        ", "420       "},
        {"right_aligned", "        20", "       420"},
        {"zero_byte_then_anything", std::string("20\0x9y8z7w", 10),
         std::string("420\0"
                     "123456",
                     10)},
        {"ten_digits", "0000000020", "0000000420"},
        {"white_space_and_sign", " \t\n\v\f\r+20", "+420 junk!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        df::Layout l = df::build({{"Found", "", "", df::labelled(3)}});
        // The cases spell out 20 and 420, so the test stops here if the builder ever lays the file
        // out differently.
        ASSERT_EQ(l.start[0], 20);
        ASSERT_EQ(l.end[0], 420);
        // Overwrites the entry at the start of the file and leaves the article itself as built.
        df::put(l.bytes, 0, c.start + c.end);
        df::write(l.bytes);
        ASSERT_FALSE(run(1, ""));
        EXPECT_EQ(last().text(11, 2, 5), "Found");
        EXPECT_EQ(show(rows_of(last())), show(view(0, 2)));
    }
}

// The articles differ in length as well as title, so a wrong end offset shows in the number of
// rows even when the start is right.
TEST_F(ReaderTest, ArticlesAreFoundByTheirIndexEntry) {
    df::Layout l = df::build(
        {{"First", "", "", df::labelled(2)}, {"Second", "", "", df::labelled(5)}, {"Third", "", "", df::labelled(1)}});
    df::write(l.bytes);
    const char* titles[] = {"First", "Second", "Third"};
    const int records[] = {2, 5, 1};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        fresh();
        ASSERT_FALSE(run(n, ""));
        EXPECT_EQ(last().text(11, 2, 7), df::padded(titles[n - 1], 7));
        EXPECT_EQ(show(rows_of(last())), show(view(0, records[n - 1] - 1)));
    }
}

// A field that fills its whole width has no zero byte behind it, so the viewer must stop at the
// width. Running on would show the author behind the title.
TEST_F(ReaderTest, HeaderFields) {
    struct Case {
        const char* name;
        std::string title, author, date;  // stored bytes, 40, 30 and 10
        std::string shown_title, shown_author, shown_date;
    };
    const std::string forty = "A title of forty characters, no zero 40!";
    const std::string thirty = "An author of thirty characters";
    // Lengths are given for the texts with a zero byte inside, or std::string would stop there.
    // The date is split into two literals because \0 followed directly by 1234 would be read as
    // the octal escape \012.
    const Case cases[] = {
        {"full_width", forty, thirty, "1994-06-18", forty, thirty, "1994-06-18"},
        {"zero_ends_the_text", std::string("Twelve chars\0rest", 17), std::string("Nine char\0more", 14),
         std::string("06/94\0"
                     "1234",
                     10),
         "Twelve chars", "Nine char", "06/94"},
        {"blank_filled", "Short", "Me", "Today", "Short", "Me", "Today"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        df::write(df::build({{c.title, c.author, c.date, df::labelled(1)}}).bytes);
        ASSERT_FALSE(run(1, ""));
        const ScreenSnapshot& s = last();
        EXPECT_EQ(s.text(11, 2, 40), df::padded(c.shown_title, 40));
        EXPECT_EQ(s.text(11, 3, 30), df::padded(c.shown_author, 30));
        EXPECT_EQ(s.text(11, 4, 10), df::padded(c.shown_date, 10));
        // A title of 40 characters ends just left of the gauge's label.
        EXPECT_EQ(s.text(51, 2, 2), "0%");
        for (int col = 11; col < 11 + static_cast<int>(c.shown_title.size()); ++col) EXPECT_EQ(s.attr(col, 2), 0x7F);
    }
}

// Calls pointer() directly with chosen globals, so combinations can be tried that are awkward to
// reach by keys, such as a negative curpos or a length of zero.
TEST_F(ReaderTest, TheGauge) {
    struct Case {
        int curpos;
        double percent;
        bool begin, end;
        // At least 1 and at most 20 cells are lit, even for -7 of 50 or 1000 of 20. A part of a
        // cell counts as a whole one: 29 of 50 is 11.6 and lights 12. On paper 11 of 20 is exactly
        // 11, but 12 is expected, so rearranging the arithmetic can break that case.
        int filled;
    };
    const Case cases[] = {
        {19, 50, true, false, 8},   {49, 50, false, false, 20}, {49, 50, false, true, 20},
        {30, 50, false, false, 12}, {29, 50, false, false, 12}, {10, 50, false, false, 4},
        {11, 20, false, false, 12}, {10, 20, false, false, 10}, {0, 50, false, false, 1},
        {-7, 50, false, false, 1},  {9, 10, true, true, 18},    {0, 1, true, true, 1},
        {1, 50, false, false, 1},   {21, 20, false, false, 20}, {1000, 20, false, false, 20},
        {5, 0, false, false, 1},  // an article of no length: no division by zero
    };
    show_ans(VIEWER);
    const std::string frame = screen_bytes_now();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.curpos) + " of " + std::to_string(c.percent));
        // Each case starts from the bare frame, so cells lit by the case before cannot hide a
        // gauge that fails to draw.
        std::copy(frame.begin(), frame.end(), screen_memory());
        const std::uint64_t scrolls = console_view().scrolls;
        curpos = c.curpos;
        percent = c.percent;
        begin = c.begin;
        end = c.end;
        // Differs from the 14 used elsewhere, so the 0x0C expected below shows that pointer() goes
        // back to the current text colour after drawing in its own.
        txtcolor = 12;
        pointer();
        const unsigned char* cells = screen_memory();
        for (int col = 54; col <= 73; ++col) {
            // Row 2 starts 80 cells into the memory, so column 54 is at (80 + 53) * 2 = 266. Lit
            // and unlit cells hold the same full block and differ only in the foreground colour.
            EXPECT_EQ(cells[(80 + col - 1) * 2], 0xDB);
            EXPECT_EQ(cells[(80 + col - 1) * 2 + 1], col < 54 + c.filled ? 0x3B : 0x33) << col;
        }
        // Four bytes for "0%" in columns 51 and 52, then eight for "100%" in columns 75 to 78,
        // characters and attributes alternating.
        const std::string labels = std::string(reinterpret_cast<const char*>(cells) + (80 + 50) * 2, 4) +
                                   std::string(reinterpret_cast<const char*>(cells) + (80 + 74) * 2, 8);
        // Only one label is lit at a time and the start wins: with both flags set, as for 9 of 10,
        // "0%" is lit and "100%" is not.
        const char low = c.begin ? '\x7C' : '\x70', high = !c.begin && c.end ? '\x7C' : '\x70';
        EXPECT_EQ(labels, (std::string{'0', low, '%', low, '1', high, '0', high, '0', high, '%', high}));
        // Nothing else changes and nothing scrolls.
        for (int i = 0; i < screen_bytes; ++i) {
            const int col = (i / 2) % 80 + 1, row = i / 160 + 1;
            if (row == 2 && col >= 51 && col <= 78) continue;
            ASSERT_EQ(cells[i], static_cast<unsigned char>(frame[i])) << col << "," << row;
        }
        EXPECT_EQ(console_view().scrolls, scrolls);
        EXPECT_EQ(pn, 0);
        EXPECT_EQ(pn2, 0);
        EXPECT_EQ(current_attribute(), 0x0C);
        EXPECT_EQ(console_view().cursor_col, 1);
        EXPECT_EQ(console_view().cursor_row, 6);
    }
}

// The colours run from 1 to 15 in a ring. 0 is left out, which on the black background would make
// the text invisible. Three steps down from 2 go over 1 and 15 to 14.
TEST_F(ReaderTest, ColourKeysWrapAround) {
    struct Case {
        int from;
        std::string keys;
        int to;
    };
    const Case cases[] = {{15, "+", 1}, {1, "-", 15}, {14, "+", 15}, {14, "-", 13}, {14, "++", 1}, {2, "---", 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + c.keys);
        fresh();
        make(30);
        // Set before the run because the viewer starts with whatever colour it finds in the
        // global.
        txtcolor = c.from;
        ASSERT_FALSE(run(1, c.keys));
        EXPECT_EQ(txtcolor, c.to);
        EXPECT_EQ(show(rows_of(last())), show(view(0, 18)));
    }
}

TEST_F(ReaderTest, ANewColourShowsOnlyInWhatIsPrintedAfterIt) {
    struct Case {
        const char* name;
        std::string keys;
        std::vector<int> rows_in_new_colour;
    };
    // Page down prints all 19 rows again, so each takes the new colour. A line down prints only
    // row 24, and the rows moved up keep the attributes they had.
    const Case cases[] = {
        {"plus_alone", "+", {}},
        {"then_page_down", "+" + keys::pgdn, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
        {"then_down", "+" + keys::down, {24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        make(49);
        txtcolor = 14;
        ASSERT_FALSE(run(1, c.keys));
        for (int row = 6; row <= 24; ++row) {
            const bool now =
                std::find(c.rows_in_new_colour.begin(), c.rows_in_new_colour.end(), row) != c.rows_in_new_colour.end();
            EXPECT_EQ(last().attr(1, row), now ? 0x0F : 0x0E) << row;
        }
    }
}

// Two steps up from 14 pass 15 and wrap to 1. fresh() does not reset the colour, so the second run
// must start in it.
TEST_F(ReaderTest, AColourStaysForTheNextArticle) {
    make(5);
    txtcolor = 14;
    ASSERT_TRUE(run(1, "++" + keys::esc));
    fresh();
    ASSERT_FALSE(run(1, ""));
    EXPECT_EQ(txtcolor, 1);
    EXPECT_EQ(last().attr(1, 6), 0x01);
}

TEST_F(ReaderTest, EscLeavesFromEveryState) {
    using keys::down;
    using keys::pgdn;
    using keys::up;
    // Covers the opening, a refused key, a middle page, the end state, the blank top row, colour
    // changes and a mix, since the cleanup on Esc must not depend on how the viewer got there.
    const std::string scripts[] = {"", up, pgdn, pgdn + pgdn + down, down + up, "+-+", up + up + pgdn + keys::pgup};
    const std::string background = drawn(BACKGROUND);
    for (const std::string& script : scripts) {
        SCOPED_TRACE(testing::PrintToString(script));
        fresh();
        make(49);
        ASSERT_TRUE(run(1, script + keys::esc));
        EXPECT_EQ(screen_bytes_now(), background);
        EXPECT_EQ(open_handles(), 0);
        // Counted in bytes: an arrow or page key is two, Esc is one. A larger or smaller number
        // would mean keys taken from or left to the menu.
        EXPECT_EQ(front_end_.keys_used(), script.size() + 1);
        EXPECT_EQ(heap_bytes_in_use(), 0u);
        // The whole screen is the window again.
        gotoxy(80, 25);
        // gotoxy() counts from the current window's corner, so the cursor can reach row 25 only if
        // the window no longer starts at row 6.
        EXPECT_EQ(console_view().cursor_col, 80);
        EXPECT_EQ(console_view().cursor_row, 25);
    }
}

TEST_F(ReaderTest, RecordsEndedByLineFeeds) {
    // Records 20 to 25 end their lines in the ways the format allows.
    std::vector<std::string> records = df::labelled(40);
    // The bytes behind the zero must not show up. The explicit length keeps them in the record,
    // since the literal alone would end at the zero.
    records[20] = std::string("abc\r\n\0JUNK", 10);
    records[21] = std::string("\n\0JUNK", 6);
    // This record and the next two fill all 80 bytes and leave no room for a zero byte, so the
    // viewer must end the line by the record's length.
    records[22] = std::string(78, 'x') + "\r\n";
    records[23] = std::string(79, 'y') + "\n";
    records[24] = std::string(80, 'z');
    records[25] = "after";
    df::write(df::build({{"T", "A", "D", records}}).bytes);
    // Line ends show as blanks and no line takes a second row, so each record still has exactly
    // one row.
    const std::string shown[] = {df::padded("abc", 80),
                                 std::string(80, ' '),
                                 df::padded(std::string(78, 'x'), 80),
                                 df::padded(std::string(79, 'y'), 80),
                                 std::string(80, 'z'),
                                 df::padded("after", 80)};
    struct Case {
        const char* name;
        std::string script;
        int row_of_record_20;
        int first, count;  // which of the six to check
    };
    // The row of record 20 is 6 + 20 - first record shown. Four lines down show 4 to 22, so it
    // stands in row 22, and only records 20 to 22 are in view to check.
    const Case cases[] = {
        // A page: the view 19 to 37.
        {"page", keys::pgdn, 7, 0, 6},
        // Lines down: each new record in row 24, the ones before it moved up.
        {"line_down_1", times(2, keys::down), 24, 0, 1},
        {"line_down_3", times(4, keys::down), 22, 0, 3},
        {"line_down_6", times(7, keys::down), 19, 0, 6},
        // Lines up from the last page (21 to 39): record 20 comes in at row 6.
        {"line_up", keys::pgdn + keys::pgdn + keys::up, 6, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const std::uint64_t scrolls = console_view().scrolls;
        ASSERT_FALSE(run(1, c.script));
        for (int k = c.first; k < c.first + c.count; ++k)
            EXPECT_EQ(last().text(1, c.row_of_record_20 + k, 80), shown[k]) << "record " << 20 + k;
        EXPECT_EQ(console_view().scrolls, scrolls);
    }
}

// After the run the file is still open, so the two line functions can be called by themselves and
// their reads counted.
TEST_F(ReaderTest, ALineMoveReadsOneRecord) {
    make(100);
    ASSERT_FALSE(run(1, times(5, keys::down) + keys::up));
    int reads = 0;
    unsigned bytes = 0;
    // Set only now, so the reads of the opening page and of the script are not counted.
    set_read_observer([&](int, long, unsigned length, int) { ++reads, bytes += length; });
    // The view 4 to 22 after a move up; one line down, then one line up.
    window(1, 1, 80, 25);
    gotoxy(1, 24);
    scroll_down();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(bytes, 80u);
    // The move before this one went up and read record 4 last, yet the line down must fetch 23,
    // the one below the view. Turning round therefore needs a new file position, and the same
    // holds for the line up that follows.
    EXPECT_EQ(std::string(line, 11), df::label(23));
    reads = 0, bytes = 0;
    window(1, 6, 80, 25);
    scroll_up();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(bytes, 80u);
    EXPECT_EQ(std::string(line, 11), df::label(4));
}

// The file is opened and the globals are set by hand because reader() would answer an article
// whose records run past the end of the file with the damage box.
TEST_F(ReaderTest, AShortReadLeavesTheRestOfTheLineBlank) {
    // The header says 3 records, but the file ends 30 bytes into record 2.
    df::Layout l = df::build({{"T", "A", "D", {"zero", "one", "TWO TWO TWO"}}});
    // Header, records 0 and 1 and 30 bytes more, which leaves 290 bytes. The text of record 2 is
    // shorter than 30, so all its letters are still there and only filler is missing.
    l.bytes.resize(l.start[0] + 80 + 160 + 30);
    df::write(l.bytes);
    magdata = open("VESK1.DAT");
    ASSERT_NE(magdata, -1);
    top = l.start[0] + 80;
    bottom = l.end[0];
    // Without blanking, the 50 bytes the read does not deliver would show as S. The last element
    // is left as it is.
    std::fill(std::begin(line), std::end(line) - 1, 'S');  // an earlier record
    dos::lseek(magdata, top + 160, 0);
    updown = 1;
    begin = end = 0;
    curpos = 2;
    window(1, 6, 80, 25);
    scroll_down();
    EXPECT_EQ(std::string(line, 80), df::padded("TWO TWO TWO", 80));
    EXPECT_EQ(line[80], 0);
    EXPECT_EQ(text_at(1, 6, 80), df::padded("TWO TWO TWO", 80));
}

// Each case first shows a good article and then damages the file, so that buffers still holding
// the earlier title or records would be noticed in the box.
TEST_F(ReaderTest, ADamagedDataFileShowsWhatIsWrong) {
    struct Case {
        const char* name;
        int article;
        std::string message;
        // Changes the layout's bytes before they are written. Leaving them empty means that no
        // file is written, which the cases without a regular file use.
        std::function<void(df::Layout&)> damage;
    };
    const std::string damaged = "Article 2 is damaged in VESK1.DAT";
    // Replaces entry n of the index, 20 bytes at (n - 1) * 20. For article 2 that is bytes 20 to
    // 39.
    auto entry = [](df::Layout& l, int n, const std::string& start, const std::string& end) {
        df::put(l.bytes, (n - 1) * 20, df::padded(start, 10) + df::padded(end, 10));
    };
    // The smallest article takes 160 bytes, the header and the 80 below the end, so an end at
    // start + 80 is refused. Cutting at end - 81 loses one byte of the last record, while a cut at
    // end - 80 is accepted in a later test.
    const Case cases[] = {
        {"no_data_file", 2, "VESK1.DAT is missing or cannot be read", [](df::Layout& l) { l.bytes.clear(); }},
        {"entry_beyond_the_end", 5, "Article 5 is not in VESK1.DAT", [](df::Layout& l) { l.bytes.resize(60); }},
        {"entry_cut_short", 2, "Article 2 is not in VESK1.DAT", [](df::Layout& l) { l.bytes.resize(35); }},
        {"header_beyond_the_end", 2, damaged, [&](df::Layout& l) { entry(l, 2, "100000", "100400"); }},
        {"header_cut_short", 2, damaged, [](df::Layout& l) { l.bytes.resize(l.start[1] + 60); }},
        {"end_below_start_plus_160", 2, damaged,
         [&](df::Layout& l) { entry(l, 2, std::to_string(l.start[1]), std::to_string(l.start[1] + 80)); }},
        {"end_below_start", 2, damaged,
         [&](df::Layout& l) { entry(l, 2, std::to_string(l.start[1]), std::to_string(l.start[1] - 800)); }},
        {"length_not_whole_records", 2, damaged,
         [&](df::Layout& l) { entry(l, 2, std::to_string(l.start[1]), std::to_string(l.end[1] - 40)); }},
        {"negative_start", 2, damaged, [&](df::Layout& l) { entry(l, 2, "-80", "400"); }},
        {"fields_without_digits", 2, damaged, [&](df::Layout& l) { entry(l, 2, "none", "none"); }},
        {"records_past_the_end", 2, damaged, [](df::Layout& l) { l.bytes.resize(l.end[1] - 80 - 1); }},
        // A header inside the index would show the index's digits.
        {"start_at_the_index", 2, damaged, [&](df::Layout& l) { entry(l, 2, "0", "800"); }},
        {"start_at_its_own_entry", 2, damaged, [&](df::Layout& l) { entry(l, 2, "20", "500"); }},
        {"start_inside_its_own_entry", 2, damaged, [&](df::Layout& l) { entry(l, 2, "30", "510"); }},
        // Offsets of 2^32 and more would wrap round to the article's true ones.
        {"offsets_2_to_the_32_beyond", 2, damaged,
         [&](df::Layout& l) {
             // In 32 bits, start + 4294967296 equals start, so a viewer that narrows the number
             // before checking it would show the article as if nothing were wrong.
             entry(l, 2, std::to_string(l.start[1] + (1LL << 32)), std::to_string(l.end[1] + (1LL << 32)));
         }},
        {"start_2_to_the_32_beyond", 2, damaged,
         [&](df::Layout& l) { entry(l, 2, std::to_string(l.start[1] + (1LL << 32)), std::to_string(l.end[1])); }},
        {"end_2_to_the_32_beyond", 2, damaged,
         [&](df::Layout& l) { entry(l, 2, std::to_string(l.start[1]), std::to_string(l.end[1] + (1LL << 32))); }},
        {"offsets_between_2_to_the_31_and_32", 2, damaged,
         [&](df::Layout& l) {
             entry(l, 2, std::to_string(l.start[1] + (1LL << 31)), std::to_string(l.end[1] + (1LL << 31)));
         }},
        {"ten_nines", 2, damaged, [&](df::Layout& l) { entry(l, 2, "9999999999", "9999999999"); }},
        // Only a regular file is a data file.
        {"a_directory", 2, "VESK1.DAT is missing or cannot be read",
         [](df::Layout& l) {
             l.bytes.clear();
             std::filesystem::create_directory("VESK1.DAT");
         }},
        {"a_fifo", 2, "VESK1.DAT is missing or cannot be read",
         [](df::Layout& l) {
             l.bytes.clear();
             // Opening a FIFO for reading normally blocks until something writes to it, so the
             // viewer has to recognise it without waiting. A failed ASSERT here leaves only this
             // lambda, not the test.
             ASSERT_EQ(::mkfifo("VESK1.DAT", 0644), 0);
         }},
        {"a_device", 2, "VESK1.DAT is missing or cannot be read",
         [](df::Layout& l) {
             l.bytes.clear();
             // A device that supplies zero bytes without end, so reading alone would not fail. The
             // link must be followed to see what kind of file it is.
             std::filesystem::create_symlink("/dev/zero", "VESK1.DAT");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        std::filesystem::remove("VESK1.DAT");  // a directory or FIFO of the case before
        df::Layout l = df::build({{"Stale Title", "Stale Author", "Stale", df::labelled(30)},
                                  {"Second", "", "", df::labelled(30)},
                                  {"Third", "", "", df::labelled(3)}});
        df::write(l.bytes);
        // An article read before must leave nothing behind.
        ASSERT_TRUE(run(1, keys::pgdn + keys::esc));
        fresh();
        std::filesystem::remove("VESK1.DAT");
        c.damage(l);
        // Writing an empty file here would turn a missing file into an empty one, and would meet
        // the directory, FIFO or link just created.
        if (!l.bytes.empty()) df::write(l.bytes);
        // Any key, an extended one too, returns to the menu bar.
        ASSERT_TRUE(run(c.article, keys::down));
        ASSERT_EQ(front_end_.waits().size(), 2u);  // a wait for each byte of the key
        const ScreenSnapshot& box = front_end_.waits()[0];
        std::string screen;
        for (int row = 1; row <= 25; ++row) screen += box.text(1, row, 80) + "\n";
        EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
        EXPECT_NE(screen.find("Press any key"), std::string::npos);
        EXPECT_EQ(screen.find("Stale"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("Record"), std::string::npos) << screen;
        // find() counts from 0 and columns from 1, hence the + 1. The message is expected in row
        // 12, black on light grey.
        EXPECT_EQ(box.attr(box.text(1, 12, 80).find(c.message) + 1, 12), 0x70);
        EXPECT_EQ(screen_bytes_now(), drawn(BACKGROUND));
        EXPECT_EQ(open_handles(), 0);
        EXPECT_EQ(front_end_.keys_used(), 2u);
    }
}

// A data file cut short while an article is open: the next page shows the damage box, not blank
// rows; one removed is still read through the open handle, as DOS and Linux both keep it.
TEST_F(ReaderTest, ADataFileChangedUnderTheViewerShowsTheDamageBox) {
    const struct {
        const char* name;
        long keep;  // the bytes left once the first page is read, from the text's start; -1 removes the file
        std::string key;
        bool damaged;
    } cases[] = {
        {"cut_after_the_first_page", 20 * 80, keys::pgdn, true},
        {"cut_inside_a_record", 19 * 80 + 30, keys::down, true},
        {"emptied", 0, keys::pgdn, true},
        {"removed", -1, keys::pgdn, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const df::Layout l = make(60);
        const long text = l.start[0] + 80;
        bool done = false;
        // The opening page reads records 0 to 18, so the first read at record 19 or beyond is one
        // the key asked for. `done` makes the change happen once only, as later reads pass the
        // same test.
        set_read_observer([&](int, long position, unsigned, int) {
            if (done || position < text + 19 * 80) return;  // until the first page is read
            done = true;
            if (c.keep < 0)
                std::filesystem::remove("VESK1.DAT");
            else
                std::filesystem::resize_file("VESK1.DAT", static_cast<std::uintmax_t>(text + c.keep));
        });
        // The x closes the damage box if there is one and does nothing in the viewer, where Esc
        // then leaves. The same script therefore returns in both outcomes.
        const bool returned = run(1, c.key + "x" + keys::esc);
        set_read_observer(nullptr);
        ASSERT_TRUE(done);
        ASSERT_TRUE(returned);
        std::string screens;
        // All waits are searched, because the page or box of interest is not the screen left at
        // the end.
        for (const ScreenSnapshot& s : front_end_.waits())
            for (int row = 1; row <= 25; ++row) screens += s.text(1, row, 80) + "\n";
        EXPECT_EQ(screens.find("Article 1 is damaged in VESK1.DAT") != std::string::npos, c.damaged) << screens;
        if (!c.damaged) {
            EXPECT_NE(screens.find(df::label(20)), std::string::npos) << "the next page shows";
        }
        EXPECT_EQ(open_handles(), 0);
        EXPECT_EQ(screen_bytes_now(), drawn(BACKGROUND));
    }
}

// All 25 records are in the file and only the 80 bytes after them are missing. Paging to the end
// and one line further must work without touching them.
TEST_F(ReaderTest, TheEightyBytesBelowTheEndMayLieBeyondTheFile) {
    df::Layout l = df::build({{"Last", "", "", df::labelled(25)}});
    l.bytes.resize(l.end[0] - 80);
    df::write(l.bytes);
    ASSERT_FALSE(run(1, keys::pgdn + keys::down));
    EXPECT_EQ(last().text(11, 2, 4), "Last");
    EXPECT_EQ(show(rows_of(last())), show(end_state(25)));
}

// On any offsets in an index entry, the viewer shows the article where the
// data-file checker finds it well formed, and the damage box where not.
TEST_F(ReaderTest, TheViewerAgreesWithTheCheckerOnTheOffsets) {
    const df::Layout good = df::build({{"First", "", "", df::labelled(30)},
                                       {"Second", "", "", df::labelled(30)},
                                       {"Third", "", "", df::labelled(3)}});
    // The second article is the one varied, so that there are intact articles before and after it
    // for wrong offsets to run into.
    const long long s = good.start[1], e = good.end[1];
    const long long two_31 = 1LL << 31, two_32 = 1LL << 32;
    // Besides plain errors, the pairs lie around the limits of 32-bit numbers, signed and
    // unsigned, where a narrower type in either program would make the two disagree.
    const std::pair<long long, long long> entries[] = {
        {s, e},
        {0, 800},  // inside the index
        {20, 500},
        {30, 510},
        {39, 519},
        {40, 520},  // where the checker finds the index ends: shown, whatever it shows
        {s + two_32, e + two_32},
        {s, e + two_32},
        {s + two_32, e},
        {s + two_31, e + two_31},
        {s, e + two_31},
        {9999999999, 9999999999},
        {2147483647, 2147483647},
        {-80, 400},
        {s, s + 80},
        {s, s + 160},
        {s, e - 40},
        {s, e + 800},
        {100000, 100400},
    };
    for (const auto& [start, end] : entries) {
        SCOPED_TRACE(std::to_string(start) + " " + std::to_string(end));
        fresh();
        // A new copy each time, so one pair of offsets does not carry over to the next.
        df::Layout l = good;
        df::put(l.bytes, 20, df::padded(std::to_string(start), 10) + df::padded(std::to_string(end), 10));
        df::write(l.bytes);
        // The checker gets the same bytes that were just written for the viewer, and its verdict
        // on article 2 decides what the screen must show.
        const datafile::DataFileReport report = datafile::check_data_file(l.bytes);
        ASSERT_GE(report.articles.size(), 2u);
        const bool well_formed = report.articles[1].well_formed;
        // Esc leaves the viewer and also closes the box, so the run returns either way and only
        // the first screen tells which it was.
        ASSERT_TRUE(run(2, keys::esc));
        ASSERT_FALSE(front_end_.waits().empty());
        const bool box = front_end_.waits()[0].text(1, 14, 80).find("Press any key") != std::string::npos;
        EXPECT_EQ(box, !well_formed);
        EXPECT_EQ(open_handles(), 0);
    }
}

}  // namespace
