// The exit confirmation box, as the user sees it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/MISC1.h"
#include "screen_pattern.h"
#include "shell/VESK1.h"
#include "support/pc_fixture.h"

using namespace dos;
using namespace vesk;

namespace {

// A cell written by console output, with the number of key waits before it
// and whether the box stood on the screen at that moment.
struct Write {
    int col, row;
    unsigned char ch, attr;
    // Zero means the cell was written before the box first waited for a key; a higher count marks
    // output that came after.
    std::size_t waits;
    bool box_shown;
};

// The observer is a plain function with no object of its own, so it reaches the running test
// through these two pointers, which the fixture's constructor sets.
std::vector<Write>* writes = nullptr;
const HeadlessFrontEnd* observed = nullptr;

// Two opposite corners stand for the whole box: the top left at 27,10 and the bottom right at
// 51,14.
bool box_on_screen_cells() {
    const unsigned char* s = screen_memory();
    return s[cell_offset(27, 10)] == 0xDA && s[cell_offset(51, 14)] == 0xD9;
}

void record(int col, int row, unsigned char ch, unsigned char attr) {
    writes->push_back({col, row, ch, attr, observed->waits().size(), box_on_screen_cells()});
}

class ExitBoxTest : public PcTest {
protected:
    ExitBoxTest() {
        writes = &writes_;
        observed = &front_end_;
        // Comes after both pointers are set, because record follows them on the first cell
        // written.
        set_cell_write_observer(record);
    }
    ~ExitBoxTest() override {
        // The observer goes first, since writes_ is destroyed once this body ends and a later cell
        // write would reach a dead vector.
        set_cell_write_observer(nullptr);
        farfree(buffer);  // a script that ran out while the box was open
        buffer = nullptr;
    }

    // Answers the box with one key byte; the exit status, or -1 when it returned.
    int answer(char key) {
        // Building the string from a count and a character lets a zero byte through as a key.
        front_end_.add_keys(std::string(1, key));
        try {
            exit2dos();
        } catch (const ProgramExit& e) {
            // Leaving the program shows up here as an exception that carries the status, so the
            // test process lives on and can look at the screen.
            return e.status;
        }
        return -1;
    }

    // Cells written after the key was read.
    std::vector<Write> writes_after_key() const {
        std::vector<Write> out;
        for (const Write& w : writes_)
            if (w.waits > 0) out.push_back(w);
        return out;
    }

    std::vector<Write> writes_;
};

TEST_F(ExitBoxTest, BoxCellsAndColours) {
    const ScreenCells before = fill_pattern();
    _setcursortype(NOCURSOR);
    EXPECT_EQ(answer('x'), -1);
    ASSERT_EQ(front_end_.waits().size(), 1u);
    const ScreenSnapshot& s = front_end_.waits()[0];

    // The box is 25 columns wide, 27 to 51: 23 cells between two border cells.
    const std::string line(23, '\xC4'), blank(23, ' ');
    struct Part {
        int col, row;
        std::string text;
        unsigned char attr;
    };
    // Row 12 is split because only the question is in 0x1E. Its 18 characters cover columns 30 to
    // 47, then one blank, so the cursor waits at column 49.
    const Part parts[] = {
        {27, 10, "\xDA" + line + "\xBF", 0x1F},
        {27, 11, "\xB3" + blank + "\xB3", 0x1F},
        {27, 12, "\xB3  ", 0x1F},
        {30, 12, "Exit to DOS (y/N)?", 0x1E},
        {48, 12, "   \xB3", 0x1F},
        {27, 13, "\xB3" + blank + "\xB3", 0x1F},
        {27, 14, "\xC0" + line + "\xD9", 0x1F},
    };
    // Laying the box over the pattern and comparing all the cells also proves that nothing outside
    // the box changed. The comparison uses the snapshot from the key wait, as the box is gone once
    // exit2dos returns.
    ScreenCells want = before;
    for (const Part& p : parts)
        for (std::size_t i = 0; i < p.text.size(); ++i) {
            const int at = cell_offset(p.col + static_cast<int>(i), p.row);
            want[at] = static_cast<unsigned char>(p.text[i]);
            want[at + 1] = p.attr;
        }
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            const int at = cell_offset(col, row);
            ASSERT_EQ(s.cells[at], want[at]) << col << "," << row;
            ASSERT_EQ(s.cells[at + 1], want[at + 1]) << col << "," << row;
        }
    EXPECT_EQ(s.cursor_col, 49);
    EXPECT_EQ(s.cursor_row, 12);
    EXPECT_EQ(s.cursor_shape, NOCURSOR);
}

TEST_F(ExitBoxTest, EveryAnswerClosesTheBoxAndPutsBackWhatWasUnderIt) {
    struct Case {
        char key;
        bool echoed;
        bool yes;
    };
    const Case cases[] = {
        {'N', true, false},   {'n', true, false},     {'Y', true, true},   {'y', true, true},
        {'\r', false, false}, {'\x1b', false, false}, {' ', false, false}, {'q', false, false},
        {'M', false, false},  {'Z', false, false},    {'0', false, false}, {'\0', false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("key ") + std::to_string(static_cast<unsigned char>(c.key)));
        reset_console();
        // Drops the waits of the previous round; otherwise writes made while drawing the box would
        // count as coming after a key. The object keeps its address, so observed stays valid.
        front_end_ = HeadlessFrontEnd{};
        writes_.clear();
        const ScreenCells before = fill_pattern();
        _setcursortype(NOCURSOR);
        const std::size_t in_use = heap_bytes_in_use();

        const int status = answer(c.key);

        const std::vector<Write> echo = writes_after_key();
        if (c.echoed) {
            ASSERT_EQ(echo.size(), 1u);
            EXPECT_EQ(echo[0].col, 49);
            EXPECT_EQ(echo[0].row, 12);
            EXPECT_EQ(echo[0].ch, static_cast<unsigned char>(c.key));
            EXPECT_EQ(echo[0].attr, 0x1B);  // light cyan on blue
            // The echo must appear while the box still stands, before the saved area is put back.
            EXPECT_TRUE(echo[0].box_shown);
        } else {
            EXPECT_TRUE(echo.empty());
        }
        EXPECT_EQ(heap_bytes_in_use(), in_use);
        EXPECT_EQ(bufsize, 558);
        const ConsoleView v = console_view();
        // Y clears the screen, homes the cursor, makes it visible again and ends with status 0.
        // Any other key returns with the pattern and the hidden cursor as they were.
        if (c.yes) {
            EXPECT_EQ(status, 0);
            for (int i = 0; i < screen_bytes; i += 2) {
                ASSERT_EQ(v.cells[i], ' ') << i / 2;
                ASSERT_EQ(v.cells[i + 1], 0x0F) << i / 2;
            }
            EXPECT_EQ(v.cursor_shape, NORMALCURSOR);
            EXPECT_EQ(v.cursor_col, 1);
            EXPECT_EQ(v.cursor_row, 1);
        } else {
            EXPECT_EQ(status, -1);
            EXPECT_TRUE(screen_cells() == before);
            EXPECT_EQ(v.cursor_shape, NOCURSOR);
        }
    }
}

TEST_F(ExitBoxTest, AnArrowKeyDeclinesAndLeavesItsSecondByteToTheMainMenu) {
    // An arrow key arrives as two bytes, a zero and then a code. The last entry spells out the
    // left arrow, with a length because the literal would otherwise end at its zero.
    const struct {
        std::string key;
        int lands_on;
    } cases[] = {{keys::right, 1}, {keys::left, 5}, {std::string("\0\x4b", 2), 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lands_on);
        front_end_ = HeadlessFrontEnd{c.key + keys::enter};
        exit2dos();
        // The box takes only the zero, as a refusal. mainmenu then reads the leftover code and
        // Enter, which makes three bytes in all, and the code alone must not move the choice as an
        // arrow would unless mainmenu is told of the zero by its own arguments.
        EXPECT_EQ(front_end_.keys_used(), 1u);
        EXPECT_EQ(mainmenu(6, 0), c.lands_on);
        EXPECT_EQ(front_end_.keys_used(), 3u);
    }
}

TEST_F(ExitBoxTest, NoMemoryForTheSavedAreaEndsWithStatus1BeforeTheBoxIsDrawn) {
    const ScreenCells before = fill_pattern();
    // One byte short of the 558 that bufsize holds in the test above, so the allocation just
    // fails.
    set_heap_budget(heap_bytes_in_use() + 557);
    EXPECT_EQ(answer('n'), 1);
    EXPECT_TRUE(front_end_.waits().empty());
    EXPECT_TRUE(screen_cells() == before);
}

TEST_F(ExitBoxTest, OpeningAndClosingManyThousandsOfTimesLeavesTheHeapAsItWas) {
    // Without this every cell drawn in 20000 rounds would be added to writes_.
    set_cell_write_observer(nullptr);
    const ScreenCells before = fill_pattern();
    const std::size_t in_use = heap_bytes_in_use();
    // The length keeps the zero byte in the middle. Y is left out because it would end the loop
    // with ProgramExit.
    const std::string answers("nNx\r\x1b \0q", 8);
    constexpr int rounds = 20000;
    std::string script;
    for (int i = 0; i < rounds; ++i) script += answers[i % answers.size()];
    // Stops the front end from keeping a screen snapshot for each of the 20000 waits.
    front_end_.record_waits(false);
    front_end_.add_keys(script);
    for (int i = 0; i < rounds; ++i) exit2dos();
    // One byte a round: a box that read more or fewer would put the answers out of step.
    EXPECT_EQ(front_end_.keys_used(), script.size());
    EXPECT_EQ(heap_bytes_in_use(), in_use);
    EXPECT_TRUE(screen_cells() == before);
}

}  // namespace
