#include "platform/term/picture/picture_front_end.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "platform/program.h"
#include "platform/term/program_end.h"
#include "platform/term/raw_mode.h"
#include "platform/term/signals.h"
#include "platform/term/stderr_capture.h"
#include "platform/term/terminal_query.h"
#include "platform/term/tty_restore.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace frontend {
namespace {

// Ends a string in case a frame was cut short inside an image.
constexpr std::string_view string_terminator = "\033\\";

// A failed key read is treated as the terminal hanging up: exit status 128 + 1 = 129, with the
// signal number beside it.
[[noreturn]] void hang_up() { throw dos::ProgramExit{128 + SIGHUP, SIGHUP}; }

}  // namespace

PictureFrontEnd::PictureFrontEnd(PictureOutput output, const TerminalCapabilities& terminal, RawMode& tty,
                                 const SignalHandlers& signals, int input, int output_fd)
    : output_(output),
      tty_(tty),
      signals_(signals),
      out_(output_fd),
      sequences_(terminal.terminfo),
      reader_(input, signals.wake_fd(), terminal.escape_delay, true),
      cell_width_px_(terminal.cell_width_px),
      cell_height_px_(terminal.cell_height_px),
      clear_takes_background_(terminal.terminfo && terminal.terminfo->flag("bce") && !terminal.gnu_screen) {
    const ScreenSequences& s = sequences_;
    enter_ = s.alternate_on + s.cursor_off + s.wrap_off;
    leave_ = std::string(string_terminator);
    if (output_ == PictureOutput::kitty) leave_ += kitty_remove_all;
    leave_ += s.plain;
    // Where the alternate screen may not be there (GNU screen's altscreen is
    // off by default), the picture is cleared to the default colours at the end.
    if (s.alternate_on.empty() || terminal.gnu_screen) leave_ += s.clear;
    leave_ += end_update;
    leave_ += s.wrap_on + s.cursor_on + s.alternate_off;
    text_mode_ = s.plain + s.clear + s.cursor_on;  // blank, the cursor at the top left
    emergency::set_reset_sequence(out_.fd(), leave_);
    enter_screen();
}

PictureFrontEnd::~PictureFrontEnd() { leave_screen(); }

// The pixels from the pty where it tells them, else from the cells' size the terminal answered.
TerminalSize PictureFrontEnd::terminal_size() const {
    TerminalSize size = out_.size().value_or(TerminalSize{});
    if ((size.width_px == 0 || size.height_px == 0) && cell_width_px_ > 0 && cell_height_px_ > 0) {
        size.width_px = size.cols * cell_width_px_;
        size.height_px = size.rows * cell_height_px_;
    }
    return size;
}

// Also the way back after a stop, when a renderer may still exist: it is rebuilt for the
// terminal's present size and the frame drawn again.
void PictureFrontEnd::enter_screen() {
    tty_.enter();
    // Set before the first byte goes out, and cleared in leave_screen after the last, so the flag
    // covers all the time the screen may be altered.
    emergency::set_screen_active(true);
    out_.send(enter_);
    if (renderer_) {
        start_graphics();
        present();
    }
}

void PictureFrontEnd::leave_screen() {
    out_.send(leave_);
    emergency::set_screen_active(false);
    tty_.leave();
}

// A renderer for the terminal's size now, and the screen cleared to black.
void PictureFrontEnd::start_graphics() {
    renderer_ = std::make_unique<PictureRenderer>(output_, terminal_size(), sequences_, clear_takes_background_);
    shown_.clear();
    write_frame(renderer_->remove_images() + renderer_->clear_to_black());
}

void PictureFrontEnd::mode_set(int mode) {
    if (mode == dos::mode_graphics) {
        start_graphics();
        return;
    }
    // Asked before the reset, since only the renderer knows whether there are images to remove.
    std::string bytes = renderer_ ? renderer_->remove_images() : std::string();
    renderer_.reset();
    shown_.clear();
    bytes += text_mode_;
    out_.send(bytes);
}

namespace {

bool all_zero(const unsigned char* bytes, int count) {
    return std::all_of(bytes, bytes + count, [](unsigned char b) { return b == 0; });
}

}  // namespace

// A load shows at its retrace; one the terminal cannot take in time is
// dropped, but never the black end of a fade. A palette loaded before the
// picture is drawn shows nothing: the picture comes with the next load or key.
void PictureFrontEnd::dac_loaded() {
    take_signals();
    if (!renderer_) return;
    const dos::VgaView view = dos::vga_view();
    if (shown_.empty() && all_zero(view.pixels, dos::vga_bytes)) return;
    const dos::VgaClock::Load load = vga_clock_.load(Clock::now(), all_zero(view.dac, dos::dac_bytes));
    if (load.draw) {
        wait_until(load.show_at);
        present();
    }
    vga_clock_.resumed(Clock::now());
}

// Keys typed meanwhile stay in the terminal: the program is not reading them,
// and whatever runs after it may.
void PictureFrontEnd::wait_until(Clock::time_point when) {
    for (Clock::time_point now = Clock::now(); now < when; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(when - now).count();
        const timespec timeout{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
        pollfd wake{signals_.wake_fd(), POLLIN, 0};
        if (::ppoll(&wake, 1, &timeout, nullptr) > 0) take_signals();
    }
}

void PictureFrontEnd::present() {
    if (!renderer_) return;
    const dos::VgaView view = dos::vga_view();
    shown_.remember(view);
    write_frame(renderer_->frame(view.dac, view.pixels));  // a lost frame forgets what was shown
}

// A frame that did not get through whole leaves the terminal showing
// something unknown: the next frame starts from a cleared screen.
void PictureFrontEnd::write_frame(std::string_view bytes) {
    out_.send_frame(bytes);
    if (out_.take_lost() && renderer_) {
        renderer_ = std::make_unique<PictureRenderer>(output_, terminal_size(), sequences_, clear_takes_background_);
        out_.send_frame(renderer_->remove_images() + renderer_->clear_to_black());
        shown_.clear();
    }
}

void PictureFrontEnd::keyboard_idle(bool animating, bool block) {
    take_signals();
    if (renderer_ && !shown_.is_current(dos::vga_view())) present();
    if (animating && !block) {
        const Clock::time_point now = Clock::now();
        next_frame_ = std::max(next_frame_ + frame_period, now);
        read_keystroke(next_frame_);
    } else {
        read_keystroke(std::nullopt);
    }
}

void PictureFrontEnd::text_written(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        // Carriage return, line feed, backspace and bell act on the terminal; other bytes, 27
        // included, go through the CP437 table.
        if (c == '\r' || c == '\n' || c == '\b' || c == 7)
            out += static_cast<char>(c);
        else
            out += text::utf8_of(text::cp437_glyph(c));
    }
    out_.send(out);
}

void PictureFrontEnd::take_signals() {
    // Drained before the flags are read: a signal that comes in between leaves a new wake, so the
    // next wait returns at once and does not miss it.
    signals_.drain_wake();
    dos::end_if_requested();
    if (SignalHandlers::take_stop()) stop();
    if (SignalHandlers::take_resize() && renderer_) {
        start_graphics();
        present();
    }
}

// The shell gets its terminal back while the program is stopped.
void PictureFrontEnd::stop() {
    leave_screen();
    ::kill(::getpid(), SIGSTOP);
    // SIGSTOP cannot be caught, so the process halts just above and goes on here once continued. A
    // resize noted by then is dropped, as enter_screen measures the terminal anyway.
    SignalHandlers::take_resize();
    enter_screen();
}

void PictureFrontEnd::read_keystroke(std::optional<Clock::time_point> deadline) {
    for (;;) {
        KeyDecoder::Keys keys;
        switch (reader_.wait(keys, deadline)) {
        case KeyReader::Event::keys:
            queue_keys(keys);
            return;
        case KeyReader::Event::deadline:
            return;
        case KeyReader::Event::woken:
            // A signal does not end the wait: reading goes on with the same deadline, so a resize
            // does not lengthen the frame.
            take_signals();
            continue;
        case KeyReader::Event::failed:
            hang_up();
        }
    }
}

void PictureFrontEnd::queue_keys(const KeyDecoder::Keys& keys) { dos::push_key_bytes(keys); }

namespace {

bool same_terminal(int a, int b) {
    struct stat sa {
    }, sb{};
    return ::isatty(a) && ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

// How long a terminal that answers nothing is waited for, once.
constexpr std::chrono::milliseconds answer_wait{100};

// The terminal is asked for sixels and its cell size where the environment
// and the pty do not tell, only when standard input is that terminal and no
// multiplexer sits between (it would answer for itself).
TerminalAnswers ask_where_unknown(TerminalCapabilities& terminal, RawMode& tty, const TerminalStart& start) {
    TerminalAnswers none;
    if (terminal.multiplexer || terminal.console || terminal.colours == ColourMode::mono) return none;
    if (!same_terminal(start.input, start.output)) return none;
    const TerminalSize size = TerminalOutput(start.output).size().value_or(TerminalSize{});
    const bool cell_size = size.width_px == 0 || size.height_px == 0;
    const bool images_known = terminal.images.kitty || terminal.images.iterm2 || terminal.images.sixel;
    if (images_known && !cell_size) return none;
    tty.enter();  // the answers neither echoed nor held for a line
    const TerminalAnswers answers = ask_terminal(start.input, start.output, cell_size, answer_wait);
    add_answers(terminal, answers, size.cols, size.rows);
    return answers;
}

}  // namespace

int run_picture_program(void (*entry)(), const char* program_name, const TerminalStart& start) {
    if (!on_a_terminal(program_name, start.input, start.output)) return 2;
    dos::ProgramExit ended{0};
    std::string problem;
    {
        const StderrCapture capture(start.output);  // no message tears the picture
        const SignalHandlers signals;
        RawMode tty(start.input);
        try {
            TerminalCapabilities terminal = read_capabilities(start.environment, detect_image_protocols);
            const TerminalAnswers answers = ask_where_unknown(terminal, tty, start);
            PictureFrontEnd front_end(choose_picture_output(terminal), terminal, tty, signals, start.input,
                                      start.output);
            front_end.typed_before(answers.typed);
            const dos::VgaFrontEndScope scope(front_end);
            dos::run_program(entry, &ended);
        } catch (const std::exception& e) {
            problem = e.what();
            ended = {1, 0};
        }
    }
    return end_as(program_name, problem, ended);
}

}  // namespace frontend
