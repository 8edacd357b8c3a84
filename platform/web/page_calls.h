// What the program asks of the page it runs in (page.js). Only
// page_calls.cpp knows how the calls reach the browser.
#pragma once

#include <cstdint>

namespace web::page {

// The text cursor: cell column and row (1-based), its scan lines within the
// 16 of a cell, and its colour (0xRRGGBB). Hidden when `first_line` is -1.
struct Cursor {
    int col = 1, row = 1;
    int first_line = -1, last_line = -1;
    std::uint32_t rgb = 0;
};

// 720x400 RGBA images of the text screen: blinking cells with their glyph on,
// and off; `blinking` is false when no cell blinks (the two are the same).
// `text`: the screen as text (screen_text), `cells` its cell memory (4000 bytes:
// character, attribute), for the page's copy of the text.
void show_text(const std::uint8_t* glyphs_on, const std::uint8_t* glyphs_off, bool blinking, const Cursor& cursor,
               const char* text, const unsigned char* cells);
// A 320x200 RGBA image of the graphics screen; `drawn`: the frame buffer
// holds a picture (not only the colour of register 0).
void show_picture(const std::uint8_t* rgba, bool drawn);
// The text mode has been set: a black screen.
void show_blank_text();

// Yields to the browser until a key has been typed.
void wait_for_input();
// Yields to the browser until the VGA's next vertical retrace (70 a second).
void wait_for_frame();
// The reader asked for reduced motion: no moving colours, no fades.
bool reduced_motion();
// The program waits for a key (true) or runs (false).
void set_waiting(bool waiting);

void beep();
// The program has ended; `problem` is empty unless it ended by a fault.
void ended(int status, const char* problem);

}  // namespace web::page
