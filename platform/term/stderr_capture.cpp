/*
 * Swaps descriptor 2 for a sealed in-memory file while the screen is in use, and copies the text
 * to the real standard error on destruction. capture_ below 0 means that nothing was redirected,
 * and each method then returns at once. The emergency functions are given both descriptors, so
 * they must be told before these are closed.
 */
#include "platform/term/stderr_capture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/term/tty_restore.h"

namespace frontend {
namespace {

// Standard error is the terminal that the screen draws on.
bool stderr_is_the_screen(int screen_fd) {
    struct stat err {
    }, out{};
    // Comparing device numbers recognises the same terminal even when it was opened separately.
    return ::isatty(STDERR_FILENO) && ::fstat(STDERR_FILENO, &err) == 0 && ::fstat(screen_fd, &out) == 0 &&
           err.st_rdev == out.st_rdev;
}

// An in-memory file of `limit` bytes that cannot grow: writes past its end fail.
int open_capture() {
    const int fd = ::memfd_create("stderr", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return -1;
    // The size has to be set before the seals, which forbid any later change of it.
    if (::ftruncate(fd, static_cast<off_t>(StderrCapture::limit)) != 0 ||
        ::fcntl(fd, F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

StderrCapture::StderrCapture(int screen_fd) {
    if (!stderr_is_the_screen(screen_fd)) return;
    capture_ = open_capture();
    if (capture_ < 0) return;
    // The copy gets a number of 3 or more, clear of the standard streams, and is closed on exec.
    real_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (real_ < 0) {
        ::close(capture_);
        capture_ = -1;
        return;
    }
    std::fflush(stderr);
    ::dup2(capture_, STDERR_FILENO);
    emergency::set_stderr(real_, capture_);
}

void StderrCapture::pause() {
    if (capture_ < 0) return;
    std::fflush(stderr);
    // Switches only if standard error is still the capture, so a redirection made elsewhere in
    // between is kept.
    if (emergency::same_file(STDERR_FILENO, capture_)) ::dup2(real_, STDERR_FILENO);
}

void StderrCapture::resume() {
    if (capture_ < 0) return;
    std::fflush(stderr);
    if (emergency::same_file(STDERR_FILENO, real_)) ::dup2(capture_, STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
    if (capture_ < 0) return;
    std::fflush(stderr);
    emergency::set_stderr(-1, -1);
    if (emergency::same_file(STDERR_FILENO, capture_)) ::dup2(real_, STDERR_FILENO);
    emergency::write_out_capture(capture_, real_);
    ::close(capture_);
    ::close(real_);
}

}  // namespace frontend
