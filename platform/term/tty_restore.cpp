/*
 * Holds in one static record what is needed to give the terminal back, and undoes it in
 * restore_now(). The setters fill the record during normal running; the restore reads only that
 * record and makes plain system calls on its descriptors.
 */
#include "platform/term/tty_restore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "platform/term/terminal_output.h"

namespace frontend::emergency {
namespace {

struct Saved {
    volatile std::sig_atomic_t have_modes = 0;
    volatile std::sig_atomic_t tty_fd = -1;
    termios modes{};
    volatile std::sig_atomic_t screen_fd = -1;
    char reset[256] = {};
    volatile std::sig_atomic_t reset_length = 0;
    volatile std::sig_atomic_t screen_active = 0;
    volatile std::sig_atomic_t real_stderr = -1;
    volatile std::sig_atomic_t capture = -1;
};

Saved saved;

}  // namespace

void set_tty_modes(int fd, const termios& modes) {
    saved.have_modes = 0;
    saved.tty_fd = fd;
    saved.modes = modes;
    saved.have_modes = 1;
}

void forget_tty_modes() { saved.have_modes = 0; }

void set_reset_sequence(int fd, std::string_view bytes) {
    saved.reset_length = 0;
    saved.screen_fd = fd;
    // At most 256 bytes are kept, copied here so that the restore does not depend on the caller's
    // buffer.
    const std::size_t n = bytes.size() < sizeof saved.reset ? bytes.size() : sizeof saved.reset;
    std::memcpy(saved.reset, bytes.data(), n);
    saved.reset_length = static_cast<std::sig_atomic_t>(n);
}

void set_screen_active(bool active) { saved.screen_active = active ? 1 : 0; }

void set_stderr(int real_fd, int capture_fd) {
    // While this is -1 restore_now() skips the capture, so a signal between these stores cannot
    // pair the new real_fd with the old capture.
    saved.capture = -1;
    saved.real_stderr = real_fd;
    saved.capture = capture_fd;
}

void write_out_capture(int capture_fd, int real_fd) {
    // Standard error shares the capture's file offset: it tells how much was written.
    const off_t written = ::lseek(capture_fd, 0, SEEK_CUR);
    char buffer[4096];
    for (off_t at = 0; at < written;) {
        const std::size_t want =
            written - at < off_t{sizeof buffer} ? static_cast<std::size_t>(written - at) : sizeof buffer;
        // pread leaves the shared offset alone. With 10000 bytes written the reads are 4096, 4096
        // and 1808.
        const ssize_t n = ::pread(capture_fd, buffer, want, at);
        if (n <= 0) break;
        write_all(real_fd, {buffer, static_cast<std::size_t>(n)});
        at += n;
    }
}

bool same_file(int a, int b) {
    struct stat sa {
    }, sb{};
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void restore_now() {
    if (saved.screen_active && saved.tty_fd >= 0 && saved.screen_fd >= 0)
        write_all(saved.screen_fd, {saved.reset, static_cast<std::size_t>(saved.reset_length)});
    // Cleared, like the capture below, so that a second call does not send the same bytes again.
    saved.screen_active = 0;
    if (saved.have_modes) ::tcsetattr(saved.tty_fd, TCSANOW, &saved.modes);
    const int capture = saved.capture;
    const int real = saved.real_stderr;
    saved.capture = -1;
    if (capture >= 0 && real >= 0) {
        // Standard error is switched back only if it still is the capture; one redirected
        // elsewhere stays.
        if (same_file(STDERR_FILENO, capture)) ::dup2(real, STDERR_FILENO);
        write_out_capture(capture, real);
    }
}

}  // namespace frontend::emergency
