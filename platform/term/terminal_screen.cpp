/*
 * Draws the console centred in the terminal and sends as few bytes as it can. All output gathers
 * in out_ and leaves in flush(). shown_ holds the cells the terminal is believed to show,
 * attribute_ and cursor_ its state, with -1 for unknown; each method that sends something must
 * keep them true. A presentation either repaints everything or scrolls moved rows, sends the
 * changed cells and places the cursor. A new size, a return to the screen or lost output asks for
 * the full repaint.
 */
#include "platform/term/terminal_screen.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/term/raw_mode.h"
#include "platform/term/row_shift.h"
#include "platform/term/sequence_text.h"
#include "platform/term/tty_restore.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace frontend {
namespace {

constexpr int cols = dos::screen_cols;
constexpr int rows = dos::screen_rows;
constexpr int row_bytes = cols * 2;
constexpr std::uint8_t bold_bit = 1, blink_bit = 2, reverse_bit = 4, hidden_bit = 8;

// The wheel as cursor keys in the alternate screen, for terminals that report no mouse.
constexpr const char* alternate_scroll_on = "\033[?1007h";
constexpr const char* alternate_scroll_off = "\033[?1007l";
// Reports of mouse buttons and the wheel (X11 mode, SGR form), where terminfo has no XM.
constexpr const char* mouse_reports_on = "\033[?1000h\033[?1006h";
constexpr const char* mouse_reports_off = "\033[?1006l\033[?1000l";

// Direct colour in the form every terminal that has it reads (terminfo's
// direct entries use the colon form, which many do not).
std::string direct_colours(int fg, int bg) {
    // Both colours share one sequence: the second introducer starts with ';' and the 'm' comes
    // once, at the end.
    std::string out;
    for (const auto& [introducer, rgb] : {std::pair{"\033[38;2;", fg}, std::pair{";48;2;", bg}}) {
        out += introducer;
        append_rgb(out, static_cast<std::uint32_t>(rgb));
    }
    return out + 'm';
}

}  // namespace

TerminalScreen::TerminalScreen(std::string name, const std::string& terminal, ColourMode colours, bool utf8,
                               RawMode& tty)
    : name_(std::move(name)), utf8_(utf8), terminfo_(terminal), mode_(colours), tty_(tty), output_(STDOUT_FILENO) {
    if (!terminfo_.ok()) throw TerminalError("cannot use terminal \"" + terminal + "\"");
    const Terminfo& ti = terminfo_;

    const std::string cup = ti.raw("cup");
    if (cup.empty()) throw TerminalError("terminal \"" + terminal + "\" cannot place the cursor");
    // Where the entry uses the plain ANSI form, cursor_to() and move_in_row() build the sequence
    // themselves and need not run terminfo's format for each move.
    ansi_cup_ = cup == "\033[%i%p1%d;%p2%dH";
    ansi_cuf_ = ansi_cup_ && ti.raw("cuf") == "\033[%p1%dC";
    has_cuf_ = !ti.raw("cuf").empty();
    el_ = ti.string("el");
    // With automatic margins and no xenl, a character in the last cell of the last row would
    // scroll the screen, so that cell is never written.
    last_cell_scrolls_ = ti.flag("am") && !ti.flag("xenl");
    clear_ = ti.string("clear");
    sgr0_ = ti.string("sgr0");
    bel_ = ti.string("bel");
    hide_ = ti.string("civis");
    show_ = ti.string("cnorm");
    solid_ = ti.string("cvvis");
    if (solid_.empty()) solid_ = show_;
    bold_ = ti.string("bold");
    blink_ = ti.string("blink");
    reverse_ = ti.string("rev");
    // The wheel: reported where terminfo says the terminal reports the mouse.
    std::string mouse_on, mouse_off;
    // XM takes 1 to switch the reports on and 0 to switch them off. Without it, a kmous entry is
    // the sign that the terminal knows the mouse.
    if (!ti.raw("XM").empty()) {
        mouse_on = ti.format("XM", 1);
        mouse_off = ti.format("XM", 0);
    } else if (!ti.raw("kmous").empty()) {
        mouse_on = mouse_reports_on;
        mouse_off = mouse_reports_off;
    }
    enter_ = ti.string("smcup") + alternate_scroll_on + mouse_on;
    // Undoes enter_ in reverse; attributes and cursor are reset as well, because this string also
    // serves as the emergency reset sequence.
    leave_ = sgr0_ + show_ + mouse_off + alternate_scroll_off + ti.string("rmcup");

    // Everything an attribute byte needs is worked out once for all 256 values, so that drawing a
    // cell is a table lookup.
    for (int a = 0; a < 256; ++a) {
        const CellStyle s = style_for(static_cast<std::uint8_t>(a), mode_);
        bits_[a] = static_cast<std::uint8_t>((s.bold ? bold_bit : 0) | (s.blink ? blink_bit : 0) |
                                             (s.reverse ? reverse_bit : 0) | (s.hidden ? hidden_bit : 0));
        if (mode_ == ColourMode::direct)
            colours_[a] = direct_colours(s.fg, s.bg);
        else if (mode_ != ColourMode::mono)
            colours_[a] = ti.format("setaf", s.fg) + ti.format("setab", s.bg);
    }
    for (int b = 0; b < 256; ++b) {
        const char32_t g = text::cp437_glyph(static_cast<std::uint8_t>(b));
        // Without UTF-8 only glyphs below 0x7F are sent as they are; the others become '?', which
        // keeps each cell one column wide.
        glyphs_[b] = utf8_ || g < 0x7F ? text::utf8_of(g) : std::string("?");
    }
    prepare_diff();

    // Handed over before enter(), so that a crash from then on finds the sequence ready.
    emergency::set_reset_sequence(leave_);
    enter();
}

TerminalScreen::~TerminalScreen() { leave(); }

// Only queues the bytes: they go out with the next flush. The screen is marked active before that,
// so a crash in between still resets the terminal. resized() reads the size and asks for a full
// repaint.
void TerminalScreen::enter() {
    tty_.enter();
    out_ += enter_;
    emergency::set_screen_active(true);
    attribute_ = -1;
    cursor_ = -1;
    resized();
}

void TerminalScreen::leave() {
    out_ += sgr0_;
    // On a terminal without an alternate screen, the shell goes on from the bottom row and not in
    // the middle of the picture.
    if (rows_ > 0) move_to(rows_ - 1, 0);
    out_ += leave_;
    // Not sent as a frame, so a requested end cannot cut the reset short. Only after it is the
    // screen marked inactive and the terminal mode put back.
    flush(false);
    emergency::set_screen_active(false);
    tty_.leave();
}

void TerminalScreen::suspend() { leave(); }
void TerminalScreen::resume() { enter(); }

// Sets the geometry that all drawing uses. For an 80x25 console in a terminal of 100 columns and
// 30 rows, left_ is 10 and top_ is 2; the odd row is left over below.
void TerminalScreen::resized() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows_ = size.ws_row;
        cols_ = size.ws_col;
    } else {
        rows_ = terminfo_.number("lines") > 0 ? terminfo_.number("lines") : 24;
        cols_ = terminfo_.number("cols") > 0 ? terminfo_.number("cols") : 80;
    }
    too_small_ = rows_ < rows || cols_ < cols;
    top_ = too_small_ ? 0 : (rows_ - rows) / 2;
    left_ = too_small_ ? 0 : (cols_ - cols) / 2;
    repaint_ = true;
}

void TerminalScreen::move_to(int row, int col) { out_ += cursor_to(row, col); }

std::string TerminalScreen::cursor_to(int row, int col) const {
    // Rows and columns count from 0 here and from 1 in ANSI: row 4, column 0 gives ESC[5H, and
    // column 9 gives ESC[5;10H.
    if (!ansi_cup_) return terminfo_.format("cup", row, col);
    std::string s = "\033[";
    append_number(s, row + 1);
    if (col > 0) {
        s += ';';
        append_number(s, col + 1);
    }
    return s + 'H';
}

// To console column `col` of terminal row `row`, the cursor standing at
// console column `at` of it (-1 when unknown): forward where that is shorter.
void TerminalScreen::move_in_row(int row, int& at, int col) {
    if (at == col) return;
    // A forward move needs a known position and a target to the right of it; anything else is an
    // absolute move.
    if (at >= 0 && col > at && has_cuf_) {
        if (ansi_cuf_) {
            out_ += "\033[";
            append_number(out_, col - at);
            out_ += 'C';
        } else {
            const std::string forward = terminfo_.format("cuf", col - at);
            // terminfo's own form may be long, so beyond 8 bytes the absolute move is taken.
            out_ += forward.size() <= 8 ? forward : cursor_to(row, left_ + col);
        }
    } else {
        move_to(row, left_ + col);
    }
    at = col;
}

// Sends only the difference from the attribute in force. With bold on and bold plus blink wanted,
// just blink is added; with bold on and only blink wanted, bold has to go, which takes a full
// reset.
void TerminalScreen::set_attribute(int attribute) {
    if (attribute == attribute_) return;
    const std::uint8_t want = bits_[attribute] & (bold_bit | blink_bit | reverse_bit);
    // An unknown state counts as having every bit, more than can be wanted, so it always leads to
    // a reset.
    const std::uint8_t have = attribute_ < 0 ? 0xFF : bits_[attribute_] & (bold_bit | blink_bit | reverse_bit);
    std::uint8_t add = want;
    if (have & ~want) {
        out_ += sgr0_;  // a video attribute goes: start afresh
    } else {
        add = want & ~have;
    }
    if (add & bold_bit) out_ += bold_;
    if (add & blink_bit) out_ += blink_;
    if (add & reverse_bit) out_ += reverse_;
    // A reset also drops the colours, so they are sent again even when they are equal.
    if (attribute_ < 0 || colours_[attribute] != colours_[attribute_] || (have & ~want)) out_ += colours_[attribute];
    attribute_ = attribute;
}

void TerminalScreen::put_cell(unsigned char ch, unsigned char attribute) {
    set_attribute(attribute);
    // A hidden character goes out as a space, so the background still shows and the cursor
    // advances as for any other cell.
    if (bits_[attribute] & hidden_bit)
        out_ += ' ';
    else
        out_ += glyphs_[ch];
}

void TerminalScreen::blank(int count) {
    set_attribute(0x07);  // light grey on black: spaces show black
    out_.append(static_cast<std::size_t>(count), ' ');
}

// Writes every cell of the terminal, margins included, and relies on nothing shown before.
// Afterwards shown_ matches the view, which is the base for the next differences.
void TerminalScreen::repaint(const dos::ConsoleView& view) {
    attribute_ = -1;
    for (int r = 0; r < rows_; ++r) {
        move_to(r, 0);
        const bool inside = r >= top_ && r < top_ + rows;
        int width = cols_;
        // One column less on the last row where its final cell would scroll the screen.
        if (r == rows_ - 1 && last_cell_scrolls_) --width;
        if (!inside) {
            blank(width);
            continue;
        }
        blank(left_);
        const unsigned char* row = view.cells + (r - top_) * row_bytes;
        for (int c = 0; c < cols && left_ + c < width; ++c) put_cell(row[2 * c], row[2 * c + 1]);
        if (width > left_ + cols) blank(width - left_ - cols);
    }
    std::memcpy(shown_.data(), view.cells, shown_.size());
    row_unknown_.fill(false);
}

// What the diff needs to know of the terminal, and its means to scroll.
void TerminalScreen::prepare_diff() {
    const Terminfo& ti = terminfo_;
    for (int b = 0; b < 256; ++b) {
        looks_.glyph_bytes[b] = static_cast<std::uint8_t>(glyphs_[b].size());
        looks_.blank_glyph[b] = glyphs_[b] == " ";
        const CellStyle s = style_for(static_cast<std::uint8_t>(b), mode_);
        looks_.hidden[b] = s.hidden;
        // A space shows its background, or in reverse video its foreground.
        looks_.blank_look[b] = s.reverse ? -3 - s.fg : s.bg;
    }
    // Erasing and scrolling fill with the colours in force only with bce;
    // without colours they fill as a blank in normal video does.
    const bool fills_with_colours = mode_ == ColourMode::mono || ti.flag("bce");
    looks_.can_erase = fills_with_colours && !el_.empty();
    looks_.erase_look = looks_.blank_look[0x07];
    looks_.erase_bytes = static_cast<int>(el_.size());
    // Costs are estimates for the row planner: a move by or to 10 stands for the typical one.
    looks_.jump_bytes = static_cast<int>(has_cuf_ ? terminfo_.format("cuf", 10).size() : cursor_to(10, 10).size());
    std::size_t colour_bytes = 0;
    for (const std::string& c : colours_) colour_bytes += c.size();
    // The average length of the colour strings, but at least 4; in mono these strings are empty,
    // so it is 4.
    looks_.attribute_bytes = std::max(4, static_cast<int>(colour_bytes / colours_.size()));
    scroll_fill_known_ = fills_with_colours;

    ScrollMeans& m = scroll_means_;
    if (!ti.raw("csr").empty()) {
        const bool ansi = ti.raw("csr") == "\033[%i%p1%d;%p2%dr";
        // The function keeps `this`, so the screen object must stay in place while scroll_means_
        // is used. Rows are counted from 0: rows 2 to 26 give ESC[3;27r in the ANSI form.
        m.region = [this, ansi](int top, int bottom) {
            if (!ansi) return terminfo_.format("csr", top, bottom);
            std::string s = "\033[";
            append_number(s, top + 1);
            s += ';';
            append_number(s, bottom + 1);
            return s + 'r';
        };
    }
    m.index = ti.string("ind");
    m.reverse_index = ti.string("ri");
    // Yields an empty function if the terminal has neither capability. Otherwise a single line
    // uses the short form where there is one, and several lines use the counted form or repeat the
    // short one: three lines then send it three times.
    const auto lines = [this](const char* one, const char* many) -> std::function<std::string(int)> {
        const std::string single = terminfo_.string(one);
        const bool has_many = !terminfo_.raw(many).empty();
        if (single.empty() && !has_many) return {};
        return [this, single, many, has_many](int count) {
            if (count == 1 && !single.empty()) return single;
            if (has_many) return terminfo_.format(many, count);
            std::string s;
            for (int i = 0; i < count; ++i) s += single;
            return s;
        };
    };
    m.insert_lines = lines("il1", "il");
    m.delete_lines = lines("dl1", "dl");
    m.move_to_row = [this](int row) { return cursor_to(row, 0); };
}

// Bands of rows that moved since the last presentation go out as the
// terminal's scroll, so that they are not sent again.
void TerminalScreen::shift_moved_rows(const dos::ConsoleView& view) {
    scroll_means_.screen_rows = rows_;
    // At most three bands are moved per frame; what still differs after that is sent as cells.
    for (int pass = 0; pass < 3; ++pass) {
        const std::optional<RowShift> shift = find_row_shift(shown_.data(), view.cells, rows, row_bytes);
        if (!shift) return;
        const RowShift on_terminal{top_ + shift->top, top_ + shift->bottom, shift->amount};
        // The same scroll tends to repeat, as in a list that moves line by line, so its sequence
        // is kept until the band, the amount or the terminal height changes.
        if (on_terminal.top != last_scroll_.top || on_terminal.bottom != last_scroll_.bottom ||
            on_terminal.amount != last_scroll_.amount || rows_ != last_scroll_rows_) {
            last_scroll_ = on_terminal;
            last_scroll_rows_ = rows_;
            last_moves_ = scroll_sequence(scroll_means_, on_terminal);
        }
        const std::string& moves = last_moves_;
        // Without a way to scroll this band shown_ stays untouched, and the rows are sent as
        // ordinary changes.
        if (moves.empty()) return;
        // The rows that come in take the colours in force: black where known.
        if (attribute_ < 0 || looks_.blank_look[attribute_] != looks_.blank_look[0x07]) set_attribute(0x07);
        out_ += moves;
        // shown_ makes the same move as the terminal; otherwise send_changed_cells() would compare
        // with the wrong rows.
        apply_row_shift(shown_.data(), row_bytes, *shift);
        for (int r = first_row_in(*shift); r <= last_row_in(*shift); ++r) {
            unsigned char* row = shown_.data() + r * row_bytes;
            if (scroll_fill_known_) {
                for (int c = 0; c < cols; ++c) row[2 * c] = ' ', row[2 * c + 1] = 0x07;
            } else {
                // What the terminal filled in is not known, so the row is marked to be sent whole
                // and its margins are drawn again, since the cell comparison covers only the
                // console's own columns.
                row_unknown_[r] = true;
                draw_surround(top_ + r);
            }
        }
    }
}

// The black cells left and right of the console in terminal row `row`.
void TerminalScreen::draw_surround(int row) {
    if (left_ > 0) {
        move_to(row, 0);
        blank(left_);
    }
    // May be one wider than the left margin: 101 columns around an 80-column console leave 10 on
    // the left and 11 on the right.
    int right = cols_ - left_ - cols;
    if (row == rows_ - 1 && last_cell_scrolls_) --right;
    if (right > 0) {
        move_to(row, left_ + cols);
        blank(right);
    }
}

// Brings each differing row up to date. plan_row() chooses the spans to write and whether the rest
// is erased; this method carries the plan out and then records the row as shown.
void TerminalScreen::send_changed_cells(const dos::ConsoleView& view) {
    for (int r = 0; r < rows; ++r) {
        const unsigned char* now = view.cells + r * row_bytes;
        unsigned char* was = shown_.data() + r * row_bytes;
        if (!row_unknown_[r] && std::memcmp(now, was, row_bytes) == 0) continue;
        const int row = top_ + r;
        // Only the last terminal row is affected, and only if the console reaches its right edge:
        // of 80 columns 79 are then written.
        const int writable = row == rows_ - 1 && left_ + cols == cols_ && last_cell_scrolls_ ? cols - 1 : cols;
        // A null old row tells the planner that nothing on the terminal can be relied on.
        plan_row(looks_, now, row_unknown_[r] ? nullptr : was, cols, writable, plan_);
        // The cursor may stand in another row, so the first move in each row is absolute.
        int at = -1;
        for (const RowPlan::Span& span : plan_.spans) {
            move_in_row(row, at, span.start);
            for (int c = span.start; c < span.end; ++c) put_cell(now[2 * c], now[2 * c + 1]);
            at = span.end;
        }
        if (plan_.erase_from >= 0) {
            move_in_row(row, at, plan_.erase_from);
            // The erase fills to the end of the line, beyond the console, so the background in
            // force must be the black that the plan assumed.
            if (attribute_ < 0 || looks_.blank_look[attribute_] != looks_.erase_look) set_attribute(0x07);
            out_ += el_;
        }
        std::memcpy(was, now, row_bytes);
        row_unknown_[r] = false;
    }
}

void TerminalScreen::draw_message() {
    out_ += sgr0_;
    attribute_ = -1;
    out_ += clear_;
    char size[64];
    std::snprintf(size, sizeof size, "this terminal is %dx%d.", cols_, rows_);
    const std::string key = tty_.interrupt_key();
    const std::string lines_of_text[] = {
        name_ + " needs a terminal of 80x25;", size,
        key.empty() ? "Please enlarge it." : "Please enlarge it, or press " + key + " to leave."};
    // Three lines around the middle: a terminal of 20 rows starts at row 9, and a very low one at
    // row 0, where the loop drops the lines that do not fit.
    const int first = rows_ / 2 - 1 < 0 ? 0 : rows_ / 2 - 1;
    for (int i = 0; i < 3 && first + i < rows_; ++i) {
        std::string line = lines_of_text[i];
        // Cut to one less than the width, so that a line never reaches the last column and wraps:
        // 40 columns keep 39 characters.
        if (static_cast<int>(line.size()) >= cols_) line.resize(cols_ > 1 ? cols_ - 1 : 0);
        move_to(first + i, (cols_ - static_cast<int>(line.size())) / 2);
        out_ += line;
    }
    if (cursor_ != dos::NOCURSOR) out_ += hide_;
    cursor_ = dos::NOCURSOR;
}

// The position comes last in a frame, since drawing has moved the cursor. The console counts from
// 1 and is held within its bounds, so column 0 is treated as 1; a hidden cursor is not moved.
void TerminalScreen::show_cursor(const dos::ConsoleView& view) {
    if (view.cursor_shape != cursor_) {
        out_ += view.cursor_shape == dos::NOCURSOR ? hide_ : view.cursor_shape == dos::SOLIDCURSOR ? solid_ : show_;
        cursor_ = view.cursor_shape;
    }
    if (cursor_ == dos::NOCURSOR) return;
    const int col = view.cursor_col < 1 ? 1 : view.cursor_col > cols ? cols : view.cursor_col;
    const int row = view.cursor_row < 1 ? 1 : view.cursor_row > rows ? rows : view.cursor_row;
    move_to(top_ + row - 1, left_ + col - 1);
}

void TerminalScreen::present(const dos::ConsoleView& view) {
    if (too_small_) {
        if (repaint_) draw_message();
        // Cleared before flush() here and below, because flush() sets it again when the output is
        // lost.
        repaint_ = false;
        flush();
        return;
    }
    if (repaint_) {
        repaint(view);
        repaint_ = false;
    } else {
        shift_moved_rows(view);
        send_changed_cells(view);
    }
    show_cursor(view);
    flush();
}

void TerminalScreen::beep() {
    out_ += bel_;
    flush();
}

// A frame that did not get through whole leaves the terminal showing
// something unknown: the next presentation repaints everything.
void TerminalScreen::flush(bool frame) {
    if (frame)
        output_.send_frame(out_);
    else
        output_.send(out_);
    // Bytes that did not get out are dropped, not kept: the full repaint replaces them.
    out_.clear();
    if (output_.take_lost()) repaint_ = true;
}

}  // namespace frontend
