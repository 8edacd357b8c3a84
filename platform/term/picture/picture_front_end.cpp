#include "platform/term/picture/picture_front_end.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/program.h"
#include "platform/text/cp437.h"
#include "platform/term/program_end.h"
#include "platform/term/signals.h"
#include "platform/term/stderr_capture.h"
#include "platform/term/tty_restore.h"
#include "platform/text/utf8.h"

extern char** environ;

namespace frontend {
namespace {

constexpr int tty_in = STDIN_FILENO, tty_out = STDOUT_FILENO;

// The alternate screen, no cursor, no autowrap.
constexpr std::string_view enter_sequence = "\033[?1049h\033[?25l\033[?7l";
// A string terminator first, in case a frame was cut short inside an image.
constexpr std::string_view leave_sequence = "\033\\\033[0m\033[?2026l\033[?7h\033[?25h\033[?1049l";
constexpr std::string_view kitty_remove_all = "\033_Ga=d,d=A,q=2\033\\";

[[noreturn]] void hang_up() { throw dos::ProgramExit{128 + SIGHUP, SIGHUP}; }

TerminalSize terminal_size() {
    winsize ws{};
    if (::ioctl(tty_out, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return {};
    return {ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
}

void write_quietly(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(tty_out, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

struct PictureFrontEnd::Modes {
    termios shell{};
    termios raw{};
};

PictureFrontEnd::PictureFrontEnd(PictureOutput output, const SignalHandlers& signals)
    : output_(output), signals_(signals), modes_(std::make_unique<Modes>()) {
    if (::tcgetattr(tty_in, &modes_->shell) == 0) {
        have_modes_ = true;
        termios& raw = modes_->raw;
        raw = modes_->shell;
        raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
        raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        raw.c_cflag |= CS8;
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
    }
    std::string reset(leave_sequence);
    if (output_ == PictureOutput::kitty) reset.insert(2, kitty_remove_all);
    emergency::set_reset_sequence(reset);
    enter_screen();
}

PictureFrontEnd::~PictureFrontEnd() { leave_screen(); }

void PictureFrontEnd::enter_screen() {
    if (have_modes_) ::tcsetattr(tty_in, TCSADRAIN, &modes_->raw);
    emergency::set_screen_active(true);
    write_quietly(enter_sequence);
    if (renderer_) {
        start_graphics();
        present();
    }
}

void PictureFrontEnd::leave_screen() {
    std::string bytes(leave_sequence);
    if (output_ == PictureOutput::kitty) bytes.insert(2, kitty_remove_all);
    write_quietly(bytes);
    emergency::set_screen_active(false);
    if (have_modes_) ::tcsetattr(tty_in, TCSADRAIN, &modes_->shell);
}

// A renderer for the terminal's size now, and the screen cleared to black.
void PictureFrontEnd::start_graphics() {
    renderer_ = std::make_unique<PictureRenderer>(output_, terminal_size());
    shown_.clear();
    write_all(renderer_->remove_images() + renderer_->clear_to_black());
}

void PictureFrontEnd::mode_set(int mode) {
    if (mode == dos::mode_graphics) {
        start_graphics();
        return;
    }
    std::string bytes = renderer_ ? renderer_->remove_images() : std::string();
    renderer_.reset();
    shown_.clear();
    bytes += "\033[0m\033[2J\033[H\033[?25h";  // text mode: blank, cursor top left
    write_all(bytes);
}

void PictureFrontEnd::dac_loaded() {
    take_signals();
    present();
}

void PictureFrontEnd::present() {
    if (!renderer_) return;
    const dos::VgaView view = dos::vga_view();
    write_all(renderer_->frame(view.dac, view.pixels));
    shown_.assign(view.dac, view.dac + dos::dac_bytes);
    shown_.insert(shown_.end(), view.pixels, view.pixels + dos::vga_bytes);
}

bool PictureFrontEnd::shown_is_current() const {
    if (shown_.empty()) return false;
    const dos::VgaView view = dos::vga_view();
    return std::memcmp(shown_.data(), view.dac, dos::dac_bytes) == 0 &&
           std::memcmp(shown_.data() + dos::dac_bytes, view.pixels, dos::vga_bytes) == 0;
}

void PictureFrontEnd::keyboard_idle(bool animating, bool block) {
    take_signals();
    if (renderer_ && !shown_is_current()) present();
    if (animating && !block) {
        const Clock::time_point now = Clock::now();
        next_frame_ = std::max(next_frame_ + frame_period, now);
        read_keystroke(&next_frame_);
    } else {
        read_keystroke(nullptr);
    }
}

void PictureFrontEnd::text_written(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\r' || c == '\n' || c == '\b' || c == 7)
            out += static_cast<char>(c);
        else
            out += text::utf8_of(text::cp437_glyph(c));
    }
    write_all(out);
}

void PictureFrontEnd::take_signals() {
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
    SignalHandlers::take_resize();
    enter_screen();
}

bool PictureFrontEnd::read_keystroke(const Clock::time_point* deadline) {
    for (;;) {
        int timeout = -1;
        if (decoder_.pending()) {
            timeout = escape_delay_ms;
        } else if (deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
            timeout = static_cast<int>(std::max<long long>(0, left));
        }
        pollfd fds[2] = {{tty_in, POLLIN, 0}, {signals_.wake_fd(), POLLIN, 0}};
        const nfds_t count = signals_.wake_fd() >= 0 ? 2 : 1;
        const int ready = ::poll(fds, count, timeout);
        if (ready < 0) {
            if (errno != EINTR) hang_up();
            take_signals();
            continue;
        }
        if (ready == 0) {
            if (decoder_.pending()) {
                KeyDecoder::Keys keys;
                decoder_.expire(keys);
                if (!keys.empty()) {
                    queue_keys(keys);
                    return true;
                }
                continue;
            }
            return false;  // the deadline
        }
        if (count == 2 && (fds[1].revents & POLLIN)) {
            take_signals();
            continue;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            // One byte at a time: what follows the key stays for the next program.
            unsigned char byte;
            const ssize_t n = ::read(tty_in, &byte, 1);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) hang_up();
            KeyDecoder::Keys keys;
            decoder_.feed(byte, keys);
            if (!keys.empty()) {
                queue_keys(keys);
                return true;
            }
        }
    }
}

void PictureFrontEnd::queue_keys(const KeyDecoder::Keys& keys) { dos::push_key_bytes(keys); }

void PictureFrontEnd::write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(tty_out, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            dos::end_if_requested();
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            pollfd fd{tty_out, POLLOUT, 0};
            ::poll(&fd, 1, -1);
            continue;
        }
        hang_up();
    }
}

int run_picture_program(void (*entry)(), const char* program_name) {
    if (!on_a_terminal(program_name)) return 2;
    dos::ProgramExit ended{0};
    std::string problem;
    {
        const StderrCapture capture;  // no message tears the picture
        const SignalHandlers signals;
        const TtyModes modes(tty_in);
        try {
            PictureFrontEnd front_end(choose_picture_output(environ), signals);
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
