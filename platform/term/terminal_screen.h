// The 80x25 console on the user's terminal. The terminal is driven through
// its terminfo description; each presentation sends, in one write, bands of
// moved rows as the terminal's own scroll and then only the cells that still
// differ. Centred on black in a larger terminal; a smaller one shows what
// size is needed.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/console.h"
#include "platform/term/colours.h"
#include "platform/term/row_diff.h"
#include "platform/term/scroll_sequence.h"
#include "platform/term/terminal_output.h"
#include "platform/term/terminfo.h"

namespace frontend {

class RawMode;

// The terminal cannot be driven; the program says so and ends with status 2.
struct TerminalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TerminalScreen {
public:
    // `name` is the program's name for the too-small message, `terminal`
    // the terminfo entry to use, `colours` what it shows, `tty` the
    // terminal's modes. Takes the terminal into full-screen mode.
    TerminalScreen(std::string name, const std::string& terminal, ColourMode colours, bool utf8, RawMode& tty);
    ~TerminalScreen();  // leaves full-screen mode
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // Sends what changed since the last presentation, in one write.
    void present(const dos::ConsoleView& view);

    // Takes the terminal's new size; the next present() repaints everything.
    void resized();

    // Around a child program that owns the terminal.
    void suspend();
    void resume();

    void beep();

    bool too_small() const { return too_small_; }
    bool repaint_pending() const { return repaint_; }
    ColourMode colour_mode() const { return mode_; }

private:
    void enter();  // full-screen mode: raw tty, alternate screen
    void leave();
    void move_to(int row, int col);  // 0-based terminal position
    std::string cursor_to(int row, int col) const;
    void move_in_row(int row, int& at, int col);  // from column `at` of the console (-1: unknown)
    void set_attribute(int attribute);
    void put_cell(unsigned char ch, unsigned char attribute);
    void blank(int count);  // spaces in black, in the current position
    void repaint(const dos::ConsoleView& view);
    void prepare_diff();
    void shift_moved_rows(const dos::ConsoleView& view);
    void send_changed_cells(const dos::ConsoleView& view);
    void draw_surround(int row);
    void draw_message();
    void show_cursor(const dos::ConsoleView& view);
    void flush(bool frame = true);

    std::string name_;
    bool utf8_;
    Terminfo terminfo_;
    ColourMode mode_;
    RawMode& tty_;
    TerminalOutput output_;

    // Strings prepared at the start.
    std::string enter_, leave_;  // full-screen mode on and off
    std::string clear_, sgr0_, bel_;
    std::string hide_, show_, solid_;  // cursor
    std::string cup_;                  // terminfo cursor_address, unless plain ANSI
    bool ansi_cup_ = false;
    bool ansi_cuf_ = false;
    bool has_cuf_ = false;
    std::string el_;                        // erase to end of line
    bool last_cell_scrolls_ = false;        // writing the bottom-right cell scrolls the screen
    std::array<std::string, 256> colours_;  // colour part of each attribute's SGR
    std::array<std::uint8_t, 256> bits_{};  // bold 1, blink 2, reverse 4, hidden 8
    std::string bold_, blink_, reverse_;
    std::array<std::string, 256> glyphs_;  // each byte as the terminal's characters

    int rows_ = 0, cols_ = 0;  // terminal size
    int top_ = 0, left_ = 0;   // terminal position of the console's top-left cell
    bool too_small_ = false;
    bool repaint_ = true;
    int attribute_ = -1;  // attribute in force on the terminal, -1 unknown
    int cursor_ = -1;     // cursor shape last set, -1 unknown
    std::array<unsigned char, dos::screen_bytes> shown_{};
    std::array<bool, dos::screen_rows> row_unknown_{};  // what the terminal shows in the row is not known
    CellLooks looks_;
    ScrollMeans scroll_means_;
    bool scroll_fill_known_ = false;  // rows that scroll in show blanks in the colours in force
    RowPlan plan_;
    RowShift last_scroll_;  // the last band moved on the terminal, and how
    int last_scroll_rows_ = 0;
    std::string last_moves_;
    std::string out_;
};

}  // namespace frontend
