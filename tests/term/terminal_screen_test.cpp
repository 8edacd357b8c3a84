#include "platform/term/terminal_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/term/raw_mode.h"

namespace {

// The terminal as a buffer: what the screen sent, of a size the test sets;
// a write can be made to fail.
class BufferOutput : public frontend::ScreenOutput {
public:
    void send(std::string_view bytes) override {
        if (refuse) {
            lost_ = true;
            return;
        }
        sent.append(bytes);
    }
    bool take_lost() override {
        const bool lost = lost_;
        lost_ = false;
        return lost;
    }
    std::optional<frontend::TerminalSize> size() const override { return terminal_size; }
    std::string take() { return std::exchange(sent, {}); }

    std::string sent;
    bool refuse = false;
    std::optional<frontend::TerminalSize> terminal_size = frontend::TerminalSize{80, 25, 0, 0};

private:
    bool lost_ = false;
};

frontend::TerminalCapabilities capabilities(const char* entry, frontend::ColourMode colours) {
    frontend::TerminalCapabilities c;
    c.entry = entry;
    c.terminfo = std::make_shared<const frontend::Terminfo>(entry);
    c.colours = colours;
    return c;
}

// `bytes` without their CSI sequences: the text a terminal shows of them.
std::string visible(const std::string& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\033') {
            text += bytes[i];
            continue;
        }
        i += 2;
        while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
    }
    return text;
}

struct Screen {
    std::array<unsigned char, dos::screen_bytes> cells{};
    dos::ConsoleView view{cells.data(), 1, 1, dos::NOCURSOR, 0};
    Screen() {
        for (std::size_t i = 0; i < cells.size(); i += 2) cells[i] = 'a', cells[i + 1] = 0x07;
    }
};

// A frame that does not get through leaves the terminal showing something
// unknown: the next presentation repaints the whole screen, not only the
// cells changed since.
TEST(TerminalScreen, AFailedWriteRepaintsEverythingNextTime) {
    Screen s;
    frontend::RawMode tty(-1);  // no terminal: the modes are left alone
    BufferOutput out;
    frontend::TerminalScreen screen("TEST", capabilities("xterm-256color", frontend::ColourMode::indexed256), true, tty,
                                    out);
    screen.present(s.view);
    EXPECT_GT(out.take().size(), 2000u);
    s.cells[0] = 'b';
    screen.present(s.view);
    EXPECT_LT(out.take().size(), 40u);  // only what changed
    EXPECT_FALSE(screen.repaint_pending());

    out.refuse = true;  // the terminal takes no more
    s.cells[2] = 'c';
    screen.present(s.view);
    EXPECT_TRUE(screen.repaint_pending());

    out.refuse = false;
    s.cells[4] = 'd';
    screen.present(s.view);
    const std::string repaint = out.take();
    EXPECT_GT(repaint.size(), 2000u);
    EXPECT_NE(repaint.find("bcd"), std::string::npos);
    EXPECT_FALSE(screen.repaint_pending());
}

// The console centred on black in a larger terminal; a smaller one gets the
// message, with the size the output tells; with no size, the entry's.
TEST(TerminalScreen, TheConsoleCentredOrTheMessageForTheSizeTheOutputTells) {
    const struct {
        std::optional<frontend::TerminalSize> size;
        bool too_small;
        std::string first_row_at;  // the row where the console's first row is
        int left = 0;              // black cells left of it
    } cases[] = {
        {frontend::TerminalSize{80, 25, 0, 0}, false, "\033[1H", 0},
        {frontend::TerminalSize{100, 31, 0, 0}, false, "\033[4H", 10},
        {frontend::TerminalSize{79, 25, 0, 0}, true, ""},
        {std::nullopt, true, ""},  // xterm's entry: 80x24
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size ? std::to_string(c.size->cols) + "x" + std::to_string(c.size->rows) : "no size");
        Screen s;
        s.cells[0] = 'Q';
        frontend::RawMode tty(-1);
        BufferOutput out;
        out.terminal_size = c.size;
        frontend::TerminalScreen screen("TEST", capabilities("xterm", frontend::ColourMode::ansi8), true, tty, out);
        screen.present(s.view);
        const std::string sent = out.take();
        EXPECT_EQ(screen.too_small(), c.too_small);
        if (c.too_small) {
            EXPECT_NE(sent.find("TEST needs a terminal of 80x25"), std::string::npos);
            EXPECT_EQ(sent.find('Q'), std::string::npos);
        } else {
            const std::size_t at = sent.find(c.first_row_at);
            ASSERT_NE(at, std::string::npos);
            ASSERT_LT(at, sent.find('Q'));
            EXPECT_EQ(visible(sent.substr(at, sent.find('Q') - at)), std::string(c.left, ' '));
        }
    }
}

// GNU screen's bce entries claim bce though screen's defbce is off: there black
// is drawn as black, never left to an erase; and as its alternate screen is
// off by default, the end clears the screen to the default colours.
TEST(TerminalScreen, InsideGnuScreenBlackIsDrawnAndTheEndClears) {
    for (const bool in_screen : {false, true}) {
        SCOPED_TRACE(in_screen ? "inside screen" : "screen's entry alone");
        Screen s;
        frontend::RawMode tty(-1);
        BufferOutput out;
        auto terminal = capabilities("screen-256color-bce", frontend::ColourMode::indexed256);
        terminal.gnu_screen = in_screen;
        const std::string clear = terminal.terminfo->string("clear");
        {
            frontend::TerminalScreen screen("TEST", terminal, true, tty, out);
            screen.present(s.view);
            out.take();
            for (int c = 10; c < 80; ++c) s.cells[2 * c] = ' ';  // row 1 ends in black blanks
            screen.present(s.view);
            const std::string sent = out.take();
            EXPECT_EQ(sent.find(terminal.terminfo->string("el")) != std::string::npos, !in_screen);
            EXPECT_EQ(sent.find(' ') != std::string::npos, in_screen);
        }
        EXPECT_EQ(out.take().find(clear) != std::string::npos, in_screen);
    }
}

// A band of rows 6-24 moved up a line goes out as a deleted line; a line is
// inserted under it only where row 25 is not blank black, as the row that
// the deletion brings in would otherwise show.
TEST(TerminalScreen, AScrollOverABlankLastRowInsertsNoLine) {
    const struct {
        const char* name;
        unsigned char last_row_attribute;
        char last_row_text;
        bool insert;
    } cases[] = {
        {"row 25 blank black", 0x07, ' ', false},
        {"row 25 text", 0x07, 'z', true},
        {"row 25 blank on blue", 0x17, ' ', true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        for (int r = 0; r < dos::screen_rows; ++r)
            for (int col = 0; col < dos::screen_cols; ++col) {
                unsigned char* cell = s.cells.data() + 2 * (r * dos::screen_cols + col);
                cell[0] = r == 24 ? c.last_row_text : static_cast<unsigned char>('A' + r);
                cell[1] = r == 24 ? c.last_row_attribute : 0x07;
            }
        frontend::RawMode tty(-1);
        BufferOutput out;
        frontend::TerminalScreen screen("TEST", capabilities("xterm-256color", frontend::ColourMode::indexed256), true,
                                        tty, out);
        screen.present(s.view);
        out.take();
        std::memmove(s.cells.data() + 2 * 5 * dos::screen_cols, s.cells.data() + 2 * 6 * dos::screen_cols,
                     2 * 18 * dos::screen_cols);  // rows 7-24 up to 6-23
        for (int col = 0; col < dos::screen_cols; ++col) s.cells[2 * (23 * dos::screen_cols + col)] = 'n';
        screen.present(s.view);
        const std::string sent = out.take();
        EXPECT_NE(sent.find("\033[6H\033[M"), std::string::npos) << testing::PrintToString(sent);
        EXPECT_EQ(sent.find("\033[L") != std::string::npos, c.insert) << testing::PrintToString(sent);
        EXPECT_NE(sent.find(std::string(80, 'n')), std::string::npos);
    }
}

}  // namespace
