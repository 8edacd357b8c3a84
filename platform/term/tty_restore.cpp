#include "platform/term/tty_restore.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace frontend {
namespace {

struct Saved {
    volatile std::sig_atomic_t have_modes = 0;
    int tty_fd = -1;
    termios modes{};
    char reset[256] = {};
    volatile std::sig_atomic_t reset_length = 0;
    volatile std::sig_atomic_t screen_active = 0;
    volatile std::sig_atomic_t real_stderr = -1;
    volatile std::sig_atomic_t capture = -1;
};

Saved saved;

void write_all(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

}  // namespace

TtyModes::TtyModes(int fd) : fd_(fd) {
    if (::tcgetattr(fd, &modes_) == 0) {
        saved_ = true;
        saved.tty_fd = fd;
        saved.modes = modes_;
        saved.have_modes = 1;
    }
}

TtyModes::~TtyModes() {
    if (!saved_) return;
    saved.have_modes = 0;
    ::tcsetattr(fd_, TCSADRAIN, &modes_);
}

namespace emergency {

void set_reset_sequence(std::string_view bytes) {
    saved.reset_length = 0;
    const std::size_t n = bytes.size() < sizeof saved.reset ? bytes.size() : sizeof saved.reset;
    std::memcpy(saved.reset, bytes.data(), n);
    saved.reset_length = static_cast<std::sig_atomic_t>(n);
}

void set_screen_active(bool active) { saved.screen_active = active ? 1 : 0; }

void set_stderr(int real_fd, int capture_fd) {
    saved.capture = -1;
    saved.real_stderr = real_fd;
    saved.capture = capture_fd;
}

void write_out_capture(int capture_fd, int real_fd) {
    char buffer[4096];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(capture_fd, buffer, sizeof buffer, at);
        if (n <= 0) break;
        write_all(real_fd, buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

void restore_now() {
    if (saved.screen_active && saved.tty_fd >= 0)
        write_all(STDOUT_FILENO, saved.reset, static_cast<std::size_t>(saved.reset_length));
    saved.screen_active = 0;
    if (saved.have_modes) ::tcsetattr(saved.tty_fd, TCSANOW, &saved.modes);
    const int capture = saved.capture;
    const int real = saved.real_stderr;
    saved.capture = -1;
    if (capture >= 0 && real >= 0) {
        ::dup2(real, STDERR_FILENO);
        write_out_capture(capture, real);
    }
}

}  // namespace emergency
}  // namespace frontend
