#include "platform/term/terminal_screen.h"

#include <cstdio>
#include <utility>

#include "platform/term/fitted_lines.h"
#include "platform/term/raw_mode.h"
#include "platform/term/tty_restore.h"

namespace frontend {
namespace {

// The wheel as cursor keys in the alternate screen, for terminals that report no mouse.
constexpr const char* alternate_scroll_on = "\033[?1007h";
constexpr const char* alternate_scroll_off = "\033[?1007l";

const Terminfo& usable(const TerminalCapabilities& terminal) {
    if (!terminal.terminfo || !terminal.terminfo->ok())
        throw TerminalError("cannot use terminal \"" + terminal.entry + "\"");
    if (terminal.terminfo->raw("cup").empty())
        throw TerminalError("terminal \"" + terminal.entry + "\" cannot place the cursor");
    return *terminal.terminfo;
}

}  // namespace

TerminalScreen::TerminalScreen(std::string name, const TerminalCapabilities& terminal, bool utf8, RawMode& tty,
                               ScreenOutput& output)
    : name_(std::move(name)),
      terminfo_((usable(terminal), terminal.terminfo)),
      sequences_(terminfo_),
      pen_(sequences_, terminal.colours, utf8),
      // Erasing and scrolling fill with the colours in force only with bce
      // (which GNU screen's entry claims though screen's defbce is off);
      // without colours they fill as a blank in normal video does.
      diff_(sequences_, pen_, terminal.colours == ColourMode::mono || (terminfo_->flag("bce") && !terminal.gnu_screen)),
      tty_(tty),
      output_(output) {
    const ScreenSequences& s = sequences_;
    last_cell_scrolls_ = terminfo_->flag("am") && !terminfo_->flag("xenl");
    // No mouse reports inside GNU screen: once they are on, screen holds a
    // lone Esc back until the next key, and Esc is the magazine's way out.
    const std::string mouse_on = terminal.gnu_screen ? std::string() : s.mouse_on();
    const std::string mouse_off = terminal.gnu_screen ? std::string() : s.mouse_off();
    // Where the alternate screen may not be there (GNU screen's altscreen is
    // off by default), the screen is cleared to the default colours at the end.
    if (s.alternate_on.empty() || terminal.gnu_screen) clear_at_end_ = s.clear;
    enter_ = s.alternate_on + alternate_scroll_on + mouse_on;
    leave_ = s.plain + s.cursor_on + mouse_off + alternate_scroll_off + s.alternate_off;
    emergency::set_reset_sequence(output_.fd(), leave_);
    enter();
}

TerminalScreen::~TerminalScreen() { leave(true); }

void TerminalScreen::enter() {
    tty_.enter();
    out_ += enter_;
    emergency::set_screen_active(true);
    pen_.forget();
    cursor_ = -1;
    resized();
}

void TerminalScreen::leave(bool end) {
    out_ += sequences_.plain;
    if (end) out_ += clear_at_end_;
    if (layout_.rows > 0 && !(end && !clear_at_end_.empty())) sequences_.append_cursor_to(out_, layout_.rows - 1, 0);
    out_ += leave_;
    flush(false);
    emergency::set_screen_active(false);
    tty_.leave();
}

void TerminalScreen::suspend() { leave(false); }
void TerminalScreen::resume() { enter(); }

void TerminalScreen::resized() {
    int rows = 0, cols = 0;
    if (const std::optional<TerminalSize> size = output_.size()) {
        rows = size->rows;
        cols = size->cols;
    } else {
        rows = terminfo_->number("lines") > 0 ? terminfo_->number("lines") : 24;
        cols = terminfo_->number("cols") > 0 ? terminfo_->number("cols") : 80;
    }
    layout_ = lay_out(rows, cols, last_cell_scrolls_);
    repaint_ = true;
}

void TerminalScreen::draw_message() {
    out_ += sequences_.plain;
    pen_.forget();
    out_ += sequences_.clear;
    char size[64];
    std::snprintf(size, sizeof size, "this terminal is %dx%d.", layout_.cols, layout_.rows);
    const std::string key = tty_.interrupt_key();
    // Broken to the terminal's width (short of the last column, where a terminal may wrap).
    const std::vector<std::string> lines =
        fitted_lines({name_ + " needs a terminal of 80x25;", size,
                      key.empty() ? "Please enlarge it." : "Please enlarge it, or press " + key + " to leave."},
                     layout_.cols > 1 ? layout_.cols - 1 : 1, layout_.rows);
    const int first = (layout_.rows - static_cast<int>(lines.size())) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        sequences_.append_cursor_to(out_, first + static_cast<int>(i),
                                    (layout_.cols - static_cast<int>(lines[i].size())) / 2);
        out_ += lines[i];
    }
    if (cursor_ != dos::NOCURSOR) out_ += sequences_.cursor_off;
    cursor_ = dos::NOCURSOR;
}

void TerminalScreen::show_cursor(const dos::ConsoleView& view) {
    if (view.cursor_shape != cursor_) {
        out_ += view.cursor_shape == dos::NOCURSOR      ? sequences_.cursor_off
                : view.cursor_shape == dos::SOLIDCURSOR ? sequences_.cursor_solid
                                                        : sequences_.cursor_on;
        cursor_ = view.cursor_shape;
    }
    if (cursor_ == dos::NOCURSOR) return;
    const int col = view.cursor_col < 1 ? 1 : view.cursor_col > dos::screen_cols ? dos::screen_cols : view.cursor_col;
    const int row = view.cursor_row < 1 ? 1 : view.cursor_row > dos::screen_rows ? dos::screen_rows : view.cursor_row;
    sequences_.append_cursor_to(out_, layout_.top + row - 1, layout_.left + col - 1);
}

void TerminalScreen::present(const dos::ConsoleView& view) {
    if (layout_.too_small) {
        if (repaint_) draw_message();
        repaint_ = false;
        flush();
        return;
    }
    // A cursor that goes is hidden first, so that it is never seen crossing the frame.
    if (view.cursor_shape == dos::NOCURSOR && cursor_ != dos::NOCURSOR) {
        out_ += sequences_.cursor_off;
        cursor_ = dos::NOCURSOR;
    }
    if (repaint_) {
        diff_.repaint(out_, view.cells, layout_);
        repaint_ = false;
    } else {
        diff_.update(out_, view.cells, layout_);
    }
    show_cursor(view);
    flush();
}

void TerminalScreen::beep() {
    out_ += sequences_.bell;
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
