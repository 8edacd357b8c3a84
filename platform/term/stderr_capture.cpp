#include "platform/term/stderr_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/term/tty_restore.h"

namespace frontend {
namespace {

int open_temporary() {
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/vesk-stderr-XXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(path.c_str());
    return fd;
}

}  // namespace

StderrCapture::StderrCapture() {
    capture_ = open_temporary();
    if (capture_ < 0) return;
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
    ::dup2(real_, STDERR_FILENO);
}

void StderrCapture::resume() {
    if (capture_ < 0) return;
    std::fflush(stderr);
    ::dup2(capture_, STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
    if (capture_ < 0) return;
    std::fflush(stderr);
    emergency::set_stderr(-1, -1);
    ::dup2(real_, STDERR_FILENO);
    emergency::write_out_capture(capture_, STDERR_FILENO);
    ::close(capture_);
    ::close(real_);
}

}  // namespace frontend
