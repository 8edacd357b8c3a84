/*
 * Shows the console on a terminal through curses. The constructor works out a look for each of the
 * 256 attribute bytes and centres the picture; present then redraws the cells that differ from the
 * copy in shown_, or all of them when repaint_ is set. lay_out sets repaint_ and runs after every
 * resize and resume. Suspending and resuming hand the terminal to a child program and take it
 * back, and the emergency module is told each time.
 */
#include "platform/term/curses_screen.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/term/cp437.h"
#include "platform/term/tty_restore.h"

namespace frontend {
namespace {

constexpr int cols = dos::screen_cols;
constexpr int rows = dos::screen_rows;

// Mouse wheel as cursor keys in the alternate screen; no mouse reporting.
constexpr const char* alternate_scroll_on = "\033[?1007h";
constexpr const char* alternate_scroll_off = "\033[?1007l";

// tigetstr returns null for a capability the terminal lacks and -1 cast to a pointer for a name
// that is no string capability.
bool usable(const char* cap) { return cap && cap != reinterpret_cast<const char*>(-1); }

// A terminfo string without its padding ($<5>), for writing out raw.
std::string without_padding(const char* cap) {
    std::string out;
    if (!usable(cap)) return out;
    for (const char* p = cap; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close) {
                // Leaves p on the '>', which the loop's own step then passes: "a$<5>b" gives "ab".
                // A "$<" that is never closed is copied as it stands.
                p = close;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

}  // namespace

CursesScreen::CursesScreen(std::string name, const std::string& terminal, bool utf8)
    : name_(std::move(name)), utf8_(utf8) {
    // newterm reports failure by returning null, where initscr would end the process.
    screen_ = newterm(terminal.c_str(), stdout, stdin);
    if (!screen_) throw TerminalError("cannot use terminal \"" + terminal + "\"");
    set_term(screen_);
    raw();
    noecho();
    nonl();
    typeahead(-1);  // never cut an update short for pending input
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    idlok(stdscr, TRUE);  // scrolled lines go out as a scroll
    idcok(stdscr, TRUE);
    leaveok(stdscr, TRUE);
    set_up_colours();
    // tigetstr needs the terminal that newterm set up, and the sequence is stored before the
    // screen is marked active, so the flag is never set without it.
    emergency::set_reset_sequence(without_padding(tigetstr("sgr0")) + without_padding(tigetstr("cnorm")) +
                                  alternate_scroll_off + without_padding(tigetstr("rmcup")));
    emergency::set_screen_active(true);
    putp(alternate_scroll_on);
    lay_out();
}

CursesScreen::~CursesScreen() {
    putp(alternate_scroll_off);
    endwin();
    emergency::set_screen_active(false);
    // Comes last, because endwin still works on this screen.
    delscreen(screen_);
}

void CursesScreen::set_up_colours() {
    // Stays mono unless start_color succeeds, since COLORS and COLOR_PAIRS are only set by that
    // call.
    mode_ = ColourMode::mono;
    if (has_colors() && start_color() == OK) mode_ = colour_mode_for(true, COLORS);
    // Too few pairs for 16 x 8: eight colours, bright ones bold.
    if (mode_ != ColourMode::mono && mode_ != ColourMode::ansi8 && COLOR_PAIRS <= 128) mode_ = ColourMode::ansi8;
    if (mode_ == ColourMode::ansi8) assume_default_colors(COLOR_WHITE, COLOR_BLACK);  // pair 0

    for (int a = 0; a < 256; ++a) {
        const CellStyle s = style_for(static_cast<std::uint8_t>(a), mode_);
        Look& look = looks_[a];
        look.attributes = (s.bold ? A_BOLD : 0) | (s.blink ? A_BLINK : 0) | (s.reverse ? A_REVERSE : 0);
        look.hidden = s.hidden;
        look.pair = 0;
        if (mode_ == ColourMode::mono) continue;
        // Blink is no part of the pair, so attributes 0x1F and 0x9F share one. With eight colours
        // 0x07 gives 7 ^ 7 = 0, the default pair, which init_extended_pair must not be given.
        // Otherwise 0x1F gives 1 + 16 + 15 = 32, and the highest is 1 + 7 * 16 + 15 = 128, which
        // is why more than 128 pairs are required above.
        const int fg = a & 0x0F, bg = a >> 4 & 0x07;
        if (mode_ == ColourMode::ansi8)
            look.pair = (bg * 8 + (fg & 7)) ^ 7;  // white on black is pair 0
        else
            look.pair = 1 + bg * 16 + fg;
        if (look.pair != 0) init_extended_pair(look.pair, s.fg, s.bg);
    }
    black_pair_ = looks_[0x07].pair;
}

// Centres the picture, so a terminal of 30 rows by 100 columns gets top_ 2 and left_ 10. The
// margins take the background of attribute 0x07. The window is erased here, so shown_ no longer
// matches it and repaint_ must be set.
void CursesScreen::lay_out() {
    getmaxyx(stdscr, rows_, cols_);
    too_small_ = rows_ < rows || cols_ < cols;
    top_ = too_small_ ? 0 : (rows_ - rows) / 2;
    left_ = too_small_ ? 0 : (cols_ - cols) / 2;
    cchar_t blank;
    const wchar_t space[2] = {L' ', 0};
    setcchar(&blank, space, A_NORMAL, static_cast<short>(black_pair_), nullptr);
    wbkgrndset(stdscr, &blank);
    werase(stdscr);
    repaint_ = true;
}

void CursesScreen::draw_cell(int index, unsigned char ch, unsigned char attribute) {
    const Look& look = looks_[attribute];
    char32_t glyph = look.hidden ? U' ' : cp437_glyph(ch);
    // Without UTF-8 only ASCII is sent, and line drawing shows as question marks.
    if (!utf8_ && glyph > 0x7E) glyph = U'?';
    const wchar_t text[2] = {static_cast<wchar_t>(glyph), 0};
    cchar_t cell;
    setcchar(&cell, text, look.attributes, static_cast<short>(look.pair), nullptr);
    // Cell 81 lands on the second row, second column of the picture. This call neither moves the
    // cursor on nor wraps.
    mvwadd_wchnstr(stdscr, top_ + index / cols, left_ + index % cols, &cell, 1);
}

void CursesScreen::draw_message() {
    char size[64];
    std::snprintf(size, sizeof size, "this terminal is %dx%d.", cols_, rows_);
    const std::string lines[] = {name_ + " needs a terminal of 80x25;", size, "Please enlarge it."};
    const int first = rows_ / 2 - 1;
    for (int i = 0; i < 3; ++i) {
        const std::string& line = lines[i];
        // A line wider than the terminal starts at column 0 and is cut at the right edge.
        const int x = static_cast<int>(line.size()) < cols_ ? (cols_ - static_cast<int>(line.size())) / 2 : 0;
        mvwaddnstr(stdscr, first + i, x, line.c_str(), cols_ - x);
    }
}

void CursesScreen::place_cursor(const dos::ConsoleView& view) {
    const int visibility = view.cursor_shape == dos::NOCURSOR ? 0 : view.cursor_shape == dos::SOLIDCURSOR ? 2 : 1;
    if (visibility != cursor_) {
        // Some terminals have no extra-visible cursor; those get the normal one.
        if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
        // Records what was asked for, not what was achieved, so a refusal is not retried at each
        // update.
        cursor_ = visibility;
    }
    leaveok(stdscr, visibility == 0);
    if (visibility == 0) return;
    // The view counts from 1, curses from 0. Clamping keeps a position outside the console within
    // the picture.
    const int col = view.cursor_col < 1 ? 1 : view.cursor_col > cols ? cols : view.cursor_col;
    const int row = view.cursor_row < 1 ? 1 : view.cursor_row > rows ? rows : view.cursor_row;
    wmove(stdscr, top_ + row - 1, left_ + col - 1);
}

void CursesScreen::present(const dos::ConsoleView& view) {
    if (too_small_) {
        // The message is drawn once per layout. shown_ is not updated here, which does no harm
        // because leaving this state goes through lay_out and a full repaint.
        if (repaint_) {
            werase(stdscr);
            draw_message();
            // Makes the next wrefresh clear the terminal and send everything, whatever curses
            // believes is already there.
            clearok(curscr, TRUE);
            repaint_ = false;
            if (cursor_ != 0) curs_set(0);
            cursor_ = 0;
            leaveok(stdscr, TRUE);
            wrefresh(stdscr);
        }
        return;
    }
    for (int i = 0; i < cols * rows; ++i) {
        // Each cell is two bytes, character then attribute, so cell 81 is at 162 and 163.
        const unsigned char ch = view.cells[2 * i], attribute = view.cells[2 * i + 1];
        if (repaint_ || ch != shown_[2 * i] || attribute != shown_[2 * i + 1]) {
            draw_cell(i, ch, attribute);
            shown_[2 * i] = ch;
            shown_[2 * i + 1] = attribute;
        }
    }
    if (repaint_) clearok(curscr, TRUE);
    repaint_ = false;
    place_cursor(view);
    wrefresh(stdscr);
}

void CursesScreen::resized() {
    winsize size{};
    // When the size is unknown or zero, curses keeps the one it has.
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resizeterm(size.ws_row, size.ws_col);
    lay_out();
}

void CursesScreen::suspend() {
    putp(alternate_scroll_off);
    // Saves the curses terminal modes for reset_prog_mode in resume, so it must come before endwin
    // restores the shell's.
    def_prog_mode();
    endwin();
    emergency::set_screen_active(false);
}

void CursesScreen::resume() {
    reset_prog_mode();
    emergency::set_screen_active(true);
    putp(alternate_scroll_on);
    // Matches no visibility, so the next place_cursor sets the cursor again whatever the child
    // left.
    cursor_ = -1;
    resized();  // the size may have changed meanwhile; repaints everything
}

void CursesScreen::beep() { ::beep(); }

}  // namespace frontend
