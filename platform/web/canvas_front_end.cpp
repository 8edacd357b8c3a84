/*
 * Shows the text console on a web page and feeds it the page's keys. present() takes one console
 * view and derives the frames, the cursor and the plain text from it, so that they agree.
 * wait_for_keys() presents first, so the screen is current while the program waits, then passes on
 * everything typed in one go.
 */
#include "platform/web/canvas_front_end.h"

#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/web/page_calls.h"
#include "platform/web/screen_text.h"

namespace web {
namespace {

// The VGA's cursor in a 16-line cell: the underline on lines 13 and 14, or the whole cell.
page::Cursor cursor_of(const dos::ConsoleView& view) {
    page::Cursor cursor;
    cursor.col = view.cursor_col;
    cursor.row = view.cursor_row;
    if (view.cursor_shape == dos::NORMALCURSOR) cursor.first_line = 13, cursor.last_line = 14;
    if (view.cursor_shape == dos::SOLIDCURSOR) cursor.first_line = 0, cursor.last_line = 15;
    // Cursor positions count from 1 and a cell is two bytes, attribute second: row 2, column 3
    // gives (80 + 2) * 2 + 1 = 165.
    const unsigned char attr = view.cells[((view.cursor_row - 1) * dos::screen_cols + view.cursor_col - 1) * 2 + 1];
    const text::Rgb c = text::cga_palette[attr & 0x0F];
    cursor.rgb = static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
    return cursor;
}

}  // namespace

void CanvasFrontEnd::present() {
    const dos::ConsoleView view = dos::console_view();
    frames_.render(view.cells);
    const std::string text = screen_text(view.cells);
    page::show_text(frames_.glyphs_on(), frames_.glyphs_off(), frames_.blinking(), cursor_of(view), text.c_str(),
                    view.cells);
}

void CanvasFrontEnd::wait_for_keys() {
    present();
    page::set_waiting(true);
    while (keys_.empty()) page::wait_for_input();
    page::set_waiting(false);
    dos::push_keys(keys_.take_all());
}

void CanvasFrontEnd::beep() { page::beep(); }

}  // namespace web
