/*
 * Keeps an 80x25 text screen in memory and carries out the console operations on it. Text from
 * cprintf and console_write goes through put_byte one byte at a time, which stores a cell, moves
 * the cursor and wraps or scrolls inside the active window. gettext and puttext copy blocks of
 * cells directly and leave the cursor alone. Callers give cursor positions relative to the window,
 * while the shared console object holds them as screen coordinates. A front end reads the result
 * through console_view.
 */
#include "platform/console.h"
#include "platform/test_hooks.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/front_end.h"

namespace dos {
namespace {

struct Rect {
    int left, top, right, bottom;  // 1-based screen coordinates, inclusive
};

constexpr Rect whole_screen{1, 1, screen_cols, screen_rows};
constexpr unsigned char power_on_attribute = 0x07;

// The cursor stays inside win: window() homes it, gotoxy() refuses positions outside, and
// put_byte() wraps or scrolls before it could leave.
struct Console {
    unsigned char cells[screen_bytes];
    Rect win = whole_screen;
    int col = 1;  // cursor, screen coordinates
    int row = 1;
    int attribute = power_on_attribute;
    int cursor_shape = NORMALCURSOR;
    std::uint64_t scrolls = 0;

    Console() { clear(); }

    void clear() {
        for (int i = 0; i < screen_bytes; i += 2) {
            cells[i] = ' ';
            cells[i + 1] = power_on_attribute;
        }
    }
};

Console console;
CellWriteObserver cell_write_observer = nullptr;

// Does no range check, so callers must pass 1-based screen positions. Column 3, row 2 gives (1 *
// 80 + 2) * 2 = byte 164.
unsigned char* cell(int col, int row) { return &console.cells[((row - 1) * screen_cols + (col - 1)) * 2]; }

bool on_screen(const Rect& r) {
    return r.left >= 1 && r.top >= 1 && r.right <= screen_cols && r.bottom <= screen_rows && r.left <= r.right &&
           r.top <= r.bottom;
}

void fill_row(int row, int left, int right, unsigned char attribute) {
    for (int c = left; c <= right; ++c) {
        unsigned char* p = cell(c, row);
        p[0] = ' ';
        p[1] = attribute;
    }
}

// Moves the window's rows up by one; the new bottom line is blank in the
// attribute of its own first cell.
void scroll_window_up() {
    const Rect& w = console.win;
    const int width_bytes = (w.right - w.left + 1) * 2;
    for (int r = w.top; r < w.bottom; ++r) std::memmove(cell(w.left, r), cell(w.left, r + 1), width_bytes);
    // After the loop the bottom row still holds its old cells, so its first attribute can be read
    // here before the blanks overwrite it. In a one-row window the loop does nothing and the row
    // is just blanked.
    fill_row(w.bottom, w.left, w.right, cell(w.left, w.bottom)[1]);
    ++console.scrolls;
}

void line_down() {
    if (console.row < console.win.bottom)
        ++console.row;
    else
        scroll_window_up();
}

void put_byte(unsigned char b) {
    switch (b) {
    case 7:
        if (FrontEnd* fe = front_end()) fe->beep();
        return;
    case 8:
        // Backspace only moves the cursor: the cell keeps its character, and the left edge of the
        // window stops it.
        if (console.col > console.win.left) --console.col;
        return;
    case 10:
        // The column is kept, so text needs a 13 as well to start at the left edge.
        line_down();
        return;
    case 13:
        console.col = console.win.left;
        return;
    default:
        break;
    }
    unsigned char* p = cell(console.col, console.row);
    p[0] = b;
    p[1] = static_cast<unsigned char>(console.attribute);
    // Called before the cursor moves or the window scrolls, so the position is that of the cell
    // just stored. Scrolling, clrscr and puttext do not report here.
    if (cell_write_observer) cell_write_observer(console.col, console.row, p[0], p[1]);
    // Wrapping is immediate: a character put in the window's bottom right cell scrolls the window
    // at once.
    if (++console.col > console.win.right) {
        console.col = console.win.left;
        line_down();
    }
}

// printf treats a lone '%' at the end of a format as undefined; DOS prints it.
std::string with_trailing_percent_escaped(const char* format) {
    std::string out;
    for (const char* p = format; *p; ++p) {
        out += *p;
        if (*p != '%') continue;
        // Pairs are consumed together, so "50%%" stays as it is while "50%" becomes "50%%".
        if (p[1] == '%') {
            out += *++p;
        } else if (p[1] == '\0') {
            out += '%';
        }
    }
    return out;
}

}  // namespace

unsigned char* screen_memory() { return console.cells; }

void window(int left, int top, int right, int bottom) {
    const Rect r{left, top, right, bottom};
    if (!on_screen(r)) return;
    console.win = r;
    console.col = left;
    console.row = top;
}

void gotoxy(int x, int y) {
    const Rect& w = console.win;
    // With a window from column 10 to 20, x may be 1 to 11, and x = 3 gives screen column 12.
    // Anything outside leaves the cursor where it was.
    if (x < 1 || y < 1 || x > w.right - w.left + 1 || y > w.bottom - w.top + 1) return;
    console.col = w.left + x - 1;
    console.row = w.top + y - 1;
}

int wherex() { return console.col - console.win.left + 1; }
int wherey() { return console.row - console.win.top + 1; }

void clrscr() {
    for (int r = console.win.top; r <= console.win.bottom; ++r)
        fill_row(r, console.win.left, console.win.right, static_cast<unsigned char>(console.attribute));
    console.col = console.win.left;
    console.row = console.win.top;
}

// The colour owns bits 0-3 and 7, the background bits 4-6. From 0x07, textcolor(0x8E) gives 0x8E,
// and textbackground(1) then gives 0x9E.
void textcolor(int c) { console.attribute = (console.attribute & 0x70) | (c & 0x8F); }
void textbackground(int c) { console.attribute = (console.attribute & 0x8F) | ((c & 7) << 4); }
void textattr(int attribute) { console.attribute = attribute & 0xFF; }
int current_attribute() { return console.attribute; }
void set_cell_write_observer(CellWriteObserver observer) { cell_write_observer = observer; }

void console_write(const char* bytes, int length) {
    for (int i = 0; i < length; ++i) put_byte(static_cast<unsigned char>(bytes[i]));
}

int cprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The two formats the magazine prints with most, without formatting.
    if (format[0] == '%' && (format[1] == 's' || format[1] == 'c') && format[2] == '\0') {
        int written = 1;
        if (format[1] == 's') {
            const char* text = va_arg(args, const char*);
            if (!text) text = "(null)";
            written = static_cast<int>(std::strlen(text));
            console_write(text, written);
        } else {
            const char c = static_cast<char>(va_arg(args, int));
            console_write(&c, 1);
        }
        va_end(args);
        return written;
    }
    const std::string fmt = with_trailing_percent_escaped(format);
    // The measuring pass uses up args, so the pass that writes the text needs its own copy.
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(nullptr, 0, fmt.c_str(), args);
    va_end(args);
    if (needed < 0) {
        va_end(again);
        return needed;
    }
    std::vector<char> text(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(text.data(), text.size(), fmt.c_str(), again);
    va_end(again);
    console_write(text.data(), needed);
    return needed;
}

int gettext(int left, int top, int right, int bottom, void* destination) {
    // These are screen coordinates, whatever the window. The destination must hold two bytes per
    // cell, so 10 columns by 3 rows take 60 bytes; on a bad rectangle it is left untouched.
    if (!on_screen({left, top, right, bottom})) return 0;
    auto* out = static_cast<unsigned char*>(destination);
    const int width_bytes = (right - left + 1) * 2;
    for (int r = top; r <= bottom; ++r, out += width_bytes) std::memcpy(out, cell(left, r), width_bytes);
    return 1;
}

int puttext(int left, int top, int right, int bottom, const void* source) {
    if (!on_screen({left, top, right, bottom})) return 0;
    const auto* in = static_cast<const unsigned char*>(source);
    const int width_bytes = (right - left + 1) * 2;
    // Bytes are stored as they come, so codes such as 10 or 13 become characters in cells and
    // nothing scrolls.
    for (int r = top; r <= bottom; ++r, in += width_bytes) std::memcpy(cell(left, r), in, width_bytes);
    return 1;
}

void _setcursortype(int shape) {
    if (shape >= NOCURSOR && shape <= NORMALCURSOR) console.cursor_shape = shape;
}

void nosound() {}

// The cells pointer shows later changes, but the cursor and scroll count are copies from the
// moment of the call.
ConsoleView console_view() { return {console.cells, console.col, console.row, console.cursor_shape, console.scrolls}; }

// Assigns in place, so pointers from screen_memory() stay valid. The scroll count returns to 0;
// the cell write observer is kept.
void reset_console() { console = Console{}; }

}  // namespace dos
