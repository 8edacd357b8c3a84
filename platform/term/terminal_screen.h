// The 80x25 console on the user's terminal: full-screen mode on and off, the
// cursor, the message of a terminal too small, and each presentation in one
// write to the output it is given. What a frame sends is the frame diff's;
// where the console lies, the layout's; every sequence, the writer's.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/console.h"
#include "platform/term/frame_diff.h"
#include "platform/term/screen_layout.h"
#include "platform/term/screen_sequences.h"
#include "platform/term/terminal_capabilities.h"
#include "platform/term/terminal_output.h"
#include "platform/term/text_pen.h"

namespace frontend {

class RawMode;

// The terminal cannot be driven; the program says so and ends with status 2.
struct TerminalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TerminalScreen {
public:
    // `name` is the program's name for the too-small message, `terminal`
    // what the terminal can do, `tty` its modes, `output` where the bytes go.
    // Takes the terminal into full-screen mode.
    TerminalScreen(std::string name, const TerminalCapabilities& terminal, bool utf8, RawMode& tty,
                   ScreenOutput& output);
    ~TerminalScreen();  // leaves full-screen mode
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // Sends what changed since the last presentation, in one write.
    void present(const dos::ConsoleView& view);

    // Takes the terminal's new size; the next present() repaints everything.
    void resized();

    // Around a child program that owns the terminal.
    void suspend();
    void resume();

    void beep();

    bool too_small() const { return layout_.too_small; }
    bool repaint_pending() const { return repaint_; }
    ColourMode colour_mode() const { return pen_.mode(); }

private:
    void enter();          // full-screen mode: raw tty, alternate screen
    void leave(bool end);  // `end`: the program's, not a pause
    void draw_message();
    void show_cursor(const dos::ConsoleView& view);
    void flush(bool frame = true);

    std::string name_;
    std::shared_ptr<const Terminfo> terminfo_;
    ScreenSequences sequences_;
    TextPen pen_;
    FrameDiff diff_;
    RawMode& tty_;
    ScreenOutput& output_;

    std::string enter_, leave_;  // full-screen mode on and off
    std::string clear_at_end_;   // where the alternate screen may not be there
    bool last_cell_scrolls_ = false;
    ScreenLayout layout_;
    bool repaint_ = true;
    int cursor_ = -1;  // cursor shape last set, -1 unknown
    std::string out_;
};

}  // namespace frontend
