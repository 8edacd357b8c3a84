/*
 * Collects the terminal's control strings once, at construction, and builds the ones with
 * parameters on request. The fixed strings come either all from terminfo or all from the ANSI set,
 * while the cursor and background sequences fall back one by one when their format comes out
 * empty.
 */
#include "platform/term/screen_sequences.h"

namespace frontend {

ScreenSequences::ScreenSequences(const std::string& terminal) : terminfo_(terminal) {
    const Terminfo& ti = terminfo_;
    if (!ti.ok()) {
        alternate_on = "\033[?1049h", alternate_off = "\033[?1049l";
        cursor_off = "\033[?25l", cursor_on = "\033[?25h";
        wrap_off = "\033[?7l", wrap_on = "\033[?7h";
        plain = "\033[0m", clear = "\033[H\033[2J";
        return;
    }
    // What the entry lacks, the terminal does not have: nothing is sent for it.
    alternate_on = ti.string("smcup"), alternate_off = ti.string("rmcup");
    cursor_off = ti.string("civis"), cursor_on = ti.string("cnorm");
    wrap_off = ti.string("rmam"), wrap_on = ti.string("smam");
    plain = ti.string("sgr0"), clear = ti.string("clear");
}

const ScreenSequences& ScreenSequences::ansi() {
    static const ScreenSequences common("");
    return common;
}

std::string ScreenSequences::cursor_to(int row, int col) const {
    std::string s = terminfo_.format("cup", row, col);
    // ANSI positions count from 1, so row 0, column 0 becomes 1;1.
    if (s.empty()) s = "\033[" + std::to_string(row + 1) + ';' + std::to_string(col + 1) + 'H';
    return s;
}

std::string ScreenSequences::background(int colour) const {
    std::string s = terminfo_.format("setab", colour);
    // Colours 0 to 7 have short codes, 4 giving 44; from 8 on the indexed form is used, 12 giving
    // 48;5;12.
    if (s.empty())
        s = colour < 8 ? "\033[4" + std::to_string(colour) + 'm' : "\033[48;5;" + std::to_string(colour) + 'm';
    return s;
}

}  // namespace frontend
