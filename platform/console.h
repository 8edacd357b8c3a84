// The PC's 80x25 colour text console: cell memory, active window, cursor,
// current attribute and cursor shape, with the conio-style operations.
#pragma once

#include <cstdint>

namespace dos {

constexpr int screen_cols = 80;
constexpr int screen_rows = 25;
constexpr int screen_bytes = screen_cols * screen_rows * 2;

// Cursor shapes for _setcursortype.
constexpr int NOCURSOR = 0;
constexpr int SOLIDCURSOR = 1;
constexpr int NORMALCURSOR = 2;

// The cell memory (segment 0xB800): 2000 cells, character then attribute.
unsigned char* screen_memory();

void window(int left, int top, int right, int bottom);
void gotoxy(int x, int y);
int wherex();  // cursor column inside the active window
int wherey();  // cursor row inside the active window
void clrscr();
void textcolor(int c);
void textbackground(int c);
void textattr(int attribute);
int cprintf(const char* format, ...);
int gettext(int left, int top, int right, int bottom, void* destination);
int puttext(int left, int top, int right, int bottom, const void* source);
void _setcursortype(int shape);
void nosound();

// Writes raw bytes at the cursor with the rules of cprintf (wrap, scroll, 7, 8, 10, 13).
void console_write(const char* bytes, int length);

// What a front end needs to present the console.
struct ConsoleView {
    const unsigned char* cells;  // screen_bytes bytes
    int cursor_col;              // 1-based screen column
    int cursor_row;              // 1-based screen row
    int cursor_shape;            // NOCURSOR, SOLIDCURSOR or NORMALCURSOR
    std::uint64_t scrolls;       // count of window scrolls so far
};
ConsoleView console_view();

}  // namespace dos
