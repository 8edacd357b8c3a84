/*
 * Keeps an 80 by 25 text screen as character and attribute bytes in the machine's Console. Text
 * from cprintf goes through console_write to put_byte, which stores a cell, moves the cursor and
 * scrolls the window when the cursor runs off its last line. The cursor is held in screen
 * coordinates, while gotoxy, wherex and wherey count from 1 inside the window. gettext and puttext
 * copy rectangles in screen coordinates and leave cursor and window alone.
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
#include "platform/machine.h"

namespace dos {
namespace {

Console& con() { return machine().console; }

// Both coordinates count from 1 and are not checked here, so callers must keep them on the screen.
// Column 80 of row 25 gives (24 * 80 + 79) * 2 = 3998, the last cell of the 4000 bytes.
unsigned char* cell(Console& c, int col, int row) { return &c.cells[((row - 1) * screen_cols + (col - 1)) * 2]; }

bool on_screen(const ConsoleRect& r) {
    return r.left >= 1 && r.top >= 1 && r.right <= screen_cols && r.bottom <= screen_rows && r.left <= r.right &&
           r.top <= r.bottom;
}

void fill_row(Console& c, int row, int left, int right, unsigned char attribute) {
    for (int col = left; col <= right; ++col) {
        unsigned char* p = cell(c, col, row);
        p[0] = ' ';
        p[1] = attribute;
    }
}

// Moves the window's rows up by one; the new bottom line is blank in the
// attribute of its own first cell.
void scroll_window_up(Console& c) {
    const ConsoleRect& w = c.win;
    const int width_bytes = (w.right - w.left + 1) * 2;
    // Top to bottom, so each row is copied up before the next pass overwrites it. The bottom row
    // is only read, so its old attribute is still there for the fill.
    for (int r = w.top; r < w.bottom; ++r) std::memmove(cell(c, w.left, r), cell(c, w.left, r + 1), width_bytes);
    fill_row(c, w.bottom, w.left, w.right, cell(c, w.left, w.bottom)[1]);
    ++c.scrolls;
}

void line_down(Console& c) {
    if (c.row < c.win.bottom)
        ++c.row;
    else
        scroll_window_up(c);
}

void put_byte(Console& c, unsigned char b) {
    switch (b) {
    case 7:
        if (FrontEnd* fe = front_end()) fe->beep();
        return;
    case 8:
        // Backspace moves the cursor without erasing, and stops at the window's left edge.
        if (c.col > c.win.left) --c.col;
        return;
    case 10:
        line_down(c);
        return;
    case 13:
        c.col = c.win.left;
        return;
    default:
        break;
    }
    unsigned char* p = cell(c, c.col, c.row);
    p[0] = b;
    p[1] = static_cast<unsigned char>(c.attribute);
    if (c.observer) c.observer(c.col, c.row, p[0], p[1]);
    // The wrap comes as soon as the last column is written, not with the next character, so a byte
    // put in the window's bottom right cell scrolls at once.
    if (++c.col > c.win.right) {
        c.col = c.win.left;
        line_down(c);
    }
}

// printf treats a lone '%' at the end of a format as undefined; DOS prints it.
std::string with_trailing_percent_escaped(const char* format) {
    std::string out;
    for (const char* p = format; *p; ++p) {
        out += *p;
        if (*p != '%') continue;
        // A pair is copied whole and stepped over, so its second '%' is not taken for a lone one:
        // "5%%" stays as it is, while "5%" becomes "5%%".
        if (p[1] == '%') {
            out += *++p;
        } else if (p[1] == '\0') {
            out += '%';
        }
    }
    return out;
}

}  // namespace

unsigned char* screen_memory() { return con().cells; }

void window(int left, int top, int right, int bottom) {
    const ConsoleRect r{left, top, right, bottom};
    if (!on_screen(r)) return;
    Console& c = con();
    c.win = r;
    c.col = left;
    c.row = top;
}

void gotoxy(int x, int y) {
    Console& c = con();
    const ConsoleRect& w = c.win;
    // With window(11, 5, 70, 20), x may be 1 to 60 and y 1 to 16; gotoxy(1, 1) then means screen
    // column 11, row 5.
    if (x < 1 || y < 1 || x > w.right - w.left + 1 || y > w.bottom - w.top + 1) return;
    c.col = w.left + x - 1;
    c.row = w.top + y - 1;
}

int wherex() { return con().col - con().win.left + 1; }
int wherey() { return con().row - con().win.top + 1; }

void clrscr() {
    Console& c = con();
    for (int r = c.win.top; r <= c.win.bottom; ++r)
        fill_row(c, r, c.win.left, c.win.right, static_cast<unsigned char>(c.attribute));
    c.col = c.win.left;
    c.row = c.win.top;
}

// The background in bits 4 to 6 stays; bit 7 comes from c along with the colour. On 0x1F,
// textcolor(14) gives 0x10 | 0x0E = 0x1E.
void textcolor(int c) { con().attribute = (con().attribute & 0x70) | (c & 0x8F); }
void textbackground(int c) { con().attribute = (con().attribute & 0x8F) | ((c & 7) << 4); }
void textattr(int attribute) { con().attribute = attribute & 0xFF; }
int current_attribute() { return con().attribute; }
void set_cell_write_observer(CellWriteObserver observer) { con().observer = observer; }

void console_write(const char* bytes, int length) {
    Console& c = con();
    for (int i = 0; i < length; ++i) put_byte(c, static_cast<unsigned char>(bytes[i]));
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
    // The measuring call uses up args, so the second pass needs its own copy, taken before it.
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(nullptr, 0, fmt.c_str(), args);
    va_end(args);
    if (needed < 0) {
        va_end(again);
        return needed;
    }
    // One byte more for the terminator that vsnprintf writes; it is not sent to the console.
    std::vector<char> text(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(text.data(), text.size(), fmt.c_str(), again);
    va_end(again);
    console_write(text.data(), needed);
    return needed;
}

int gettext(int left, int top, int right, int bottom, void* destination) {
    if (!on_screen({left, top, right, bottom})) return 0;
    auto* out = static_cast<unsigned char*>(destination);
    const int width_bytes = (right - left + 1) * 2;
    for (int r = top; r <= bottom; ++r, out += width_bytes) std::memcpy(out, cell(con(), left, r), width_bytes);
    return 1;
}

int puttext(int left, int top, int right, int bottom, const void* source) {
    if (!on_screen({left, top, right, bottom})) return 0;
    const auto* in = static_cast<const unsigned char*>(source);
    const int width_bytes = (right - left + 1) * 2;
    for (int r = top; r <= bottom; ++r, in += width_bytes) std::memcpy(cell(con(), left, r), in, width_bytes);
    return 1;
}

void _setcursortype(int shape) {
    if (shape >= NOCURSOR && shape <= NORMALCURSOR) con().cursor_shape = shape;
}

void nosound() {}

ConsoleView console_view() {
    const Console& c = con();
    // The cell pointer is live and shows later writes; the other values are copies of this moment.
    return {c.cells, c.col, c.row, c.cursor_shape, c.scrolls};
}

void reset_console() {
    Console& c = con();
    // Assigning a fresh Console would drop the observer, so it is carried over the reset.
    const CellWriteObserver observer = c.observer;
    c = Console{};
    c.observer = observer;
}

}  // namespace dos
