/*
 * Builds the byte strings that drive the terminal, from its terminfo entry or, without one, from
 * fixed ANSI forms. The constructor fills the public strings once and compares the entry's raw
 * cup, cuf and csr with the ANSI patterns. The flags it sets then decide in each call whether the
 * bytes are put together directly or go through Terminfo::format. Forward moves, scroll regions
 * and line insertion give an empty string where the entry lacks them. The methods only return or
 * append text; sending it is left to the caller.
 */
#include "platform/term/screen_sequences.h"

#include "platform/term/sequence_text.h"

namespace frontend {
namespace {

// Reports of mouse buttons and the wheel (X11 mode, SGR form), where terminfo has no XM.
constexpr const char* mouse_reports_on = "\033[?1000h\033[?1006h";
// Undoes the two modes in the reverse of the order in which they were set.
constexpr const char* mouse_reports_off = "\033[?1006l\033[?1000l";

}  // namespace

ScreenSequences::ScreenSequences(std::shared_ptr<const Terminfo> terminfo) : terminfo_(std::move(terminfo)) {
    // A null pointer is replaced by an object here, so the methods can dereference terminfo_
    // without a check.
    if (!terminfo_) terminfo_ = std::make_shared<const Terminfo>("");
    const Terminfo& ti = *terminfo_;
    // The early return in this branch leaves the ansi_ and has_ flags at their default of true,
    // which is what sends the cursor, forward and region methods down their ANSI branches.
    if (!ti.ok()) {
        alternate_on = "\033[?1049h", alternate_off = "\033[?1049l";
        cursor_off = "\033[?25l", cursor_on = "\033[?25h", cursor_solid = cursor_on;
        wrap_off = "\033[?7l", wrap_on = "\033[?7h";
        plain = "\033[0m", clear = "\033[H\033[2J";
        erase_line = "\033[K", bell = "\a";
        bold = "\033[1m", blink = "\033[5m", reverse = "\033[7m";
        index = "\n", reverse_index = "\033M";
        return;
    }
    // What the entry lacks, the terminal does not have: nothing is sent for it.
    alternate_on = ti.string("smcup"), alternate_off = ti.string("rmcup");
    cursor_off = ti.string("civis"), cursor_on = ti.string("cnorm");
    cursor_solid = ti.string("cvvis");
    if (cursor_solid.empty()) cursor_solid = cursor_on;
    wrap_off = ti.string("rmam"), wrap_on = ti.string("smam");
    plain = ti.string("sgr0"), clear = ti.string("clear");
    erase_line = ti.string("el"), bell = ti.string("bel");
    bold = ti.string("bold"), blink = ti.string("blink"), reverse = ti.string("rev");
    index = ti.string("ind"), reverse_index = ti.string("ri");
    // Only an exact match allows the shortcut; an entry with padding or another order of
    // parameters still goes through format.
    ansi_cup_ = ti.raw("cup") == "\033[%i%p1%d;%p2%dH";
    has_cuf_ = !ti.raw("cuf").empty();
    ansi_cuf_ = ansi_cup_ && ti.raw("cuf") == "\033[%p1%dC";
    has_csr_ = !ti.raw("csr").empty();
    ansi_csr_ = ti.raw("csr") == "\033[%i%p1%d;%p2%dr";
}

// Built on the first call and shared from then on; the null pointer selects the ANSI strings.
const ScreenSequences& ScreenSequences::ansi() {
    static const ScreenSequences common(nullptr);
    return common;
}

void ScreenSequences::append_cursor_to(std::string& out, int row, int col) const {
    if (ansi_cup_ || !terminfo_->ok()) {
        out += "\033[";
        append_number(out, static_cast<unsigned>(row + 1));
        // A missing column parameter means column 1, so column 0 saves bytes: row 4, column 0
        // gives ESC[5H, and row 4, column 9 gives ESC[5;10H.
        if (col > 0) {
            out += ';';
            append_number(out, static_cast<unsigned>(col + 1));
        }
        out += 'H';
        return;
    }
    out += terminfo_->format("cup", row, col);
}

std::string ScreenSequences::cursor_to(int row, int col) const {
    std::string s;
    append_cursor_to(s, row, col);
    return s;
}

// Appends nothing when the terminal has no cuf, so a caller that relies on the move must ask
// can_forward() first.
void ScreenSequences::append_forward(std::string& out, int count) const {
    if (!has_cuf_) return;
    if (ansi_cuf_ || !terminfo_->ok()) {
        out += "\033[";
        append_number(out, static_cast<unsigned>(count));
        out += 'C';
        return;
    }
    out += terminfo_->format("cuf", count);
}

std::string ScreenSequences::forward(int count) const {
    std::string s;
    append_forward(s, count);
    return s;
}

std::string ScreenSequences::region(int top, int bottom) const {
    if (!has_csr_) return {};
    // The entry's own csr gets the 0-based rows; the ANSI form below adds the 1 itself, so rows 0
    // to 24 become ESC[1;25r.
    if (!ansi_csr_ && terminfo_->ok()) return terminfo_->format("csr", top, bottom);
    std::string s = "\033[";
    append_number(s, static_cast<unsigned>(top + 1));
    s += ';';
    append_number(s, static_cast<unsigned>(bottom + 1));
    return s + 'r';
}

// Prefers the one-line string for a count of 1, then the counted form, and last repeats the
// one-line string count times.
std::string ScreenSequences::lines(const char* one, const char* many, int count) const {
    const Terminfo& ti = *terminfo_;
    if (!ti.ok()) {
        std::string s = "\033[";
        append_number(s, static_cast<unsigned>(count));
        // The first letter of the capability name tells the two apart: il inserts with L, dl
        // deletes with M.
        return s + (many[0] == 'i' ? 'L' : 'M');
    }
    const std::string single = ti.string(one);
    if (count == 1 && !single.empty()) return single;
    if (!ti.raw(many).empty()) return ti.format(many, count);
    std::string s;
    if (!single.empty())
        for (int i = 0; i < count; ++i) s += single;
    return s;
}

std::string ScreenSequences::insert_lines(int count) const { return lines("il1", "il", count); }
std::string ScreenSequences::delete_lines(int count) const { return lines("dl1", "dl", count); }

std::string ScreenSequences::foreground(int colour) const {
    std::string s = terminfo_->format("setaf", colour);
    if (s.empty() && !terminfo_->ok()) {
        // Colours 0 to 7 complete the short form with their digit, so 3 gives ESC[33m; higher ones
        // use the indexed form, so 12 gives ESC[38;5;12m.
        s = colour < 8 ? "\033[3" : "\033[38;5;";
        append_number(s, static_cast<unsigned>(colour));
        s += 'm';
    }
    return s;
}

std::string ScreenSequences::background(int colour) const {
    std::string s = terminfo_->format("setab", colour);
    if (s.empty() && !terminfo_->ok()) {
        s = colour < 8 ? "\033[4" : "\033[48;5;";
        append_number(s, static_cast<unsigned>(colour));
        s += 'm';
    }
    return s;
}

// Both colours share one sequence to save bytes. Black is 0 and must be sent, so only negative
// values count as unset: 0xFF8000 with -1 gives ESC[38;2;255;128;0m.
void ScreenSequences::append_direct(std::string& out, long fg, long bg) {
    if (fg < 0 && bg < 0) return;
    out += "\033[";
    if (fg >= 0) {
        out += "38;2;";
        append_rgb(out, static_cast<std::uint32_t>(fg));
    }
    if (bg >= 0) {
        if (fg >= 0) out += ';';
        out += "48;2;";
        append_rgb(out, static_cast<std::uint32_t>(bg));
    }
    out += 'm';
}

std::string ScreenSequences::mouse_on() const {
    if (!terminfo_->raw("XM").empty()) return terminfo_->format("XM", 1);
    if (!terminfo_->raw("kmous").empty()) return mouse_reports_on;
    return {};
}

// Tests the capabilities in the same order as mouse_on, so the reports are switched off in the
// form that switched them on.
std::string ScreenSequences::mouse_off() const {
    if (!terminfo_->raw("XM").empty()) return terminfo_->format("XM", 0);
    if (!terminfo_->raw("kmous").empty()) return mouse_reports_off;
    return {};
}

}  // namespace frontend
