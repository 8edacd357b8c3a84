/*
 * Feeds a program one scripted byte per wait and keeps copies of the console's cells and cursor,
 * so that a test can look at past screens.
 */
#include "platform/scripted/headless.h"

#include <algorithm>

#include "platform/keyboard.h"

namespace dos {

std::string ScreenSnapshot::text(int col, int row, int length) const {
    std::string out;
    for (int i = 0; i < length; ++i) out += static_cast<char>(ch(col + i, row));
    return out;
}

ScreenSnapshot snapshot_screen() {
    const ConsoleView view = console_view();
    ScreenSnapshot snap{};
    std::copy(view.cells, view.cells + screen_bytes, snap.cells.begin());
    snap.cursor_col = view.cursor_col;
    snap.cursor_row = view.cursor_row;
    snap.cursor_shape = view.cursor_shape;
    return snap;
}

HeadlessFrontEnd::HeadlessFrontEnd(std::string script) : script_(std::move(script)) {}

void HeadlessFrontEnd::add_keys(const std::string& bytes) { script_ += bytes; }

void HeadlessFrontEnd::wait_for_keys() {
    // Done before the check for more keys, so the screen at the wait that finds the script empty
    // is kept too.
    if (record_) waits_.push_back(snapshot_screen());
    if (next_ >= script_.size()) throw KeysExhausted{};
    push_key(static_cast<std::uint8_t>(script_[next_++]));
}

}  // namespace dos
