#include "platform/term/stderr_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A standard error that is no terminal (a pipe, a log file) is not captured:
// each line is there at once.
TEST(StderrCapture, LeavesAStandardErrorThatIsNoTerminalAlone) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    std::string got;
    {
        const frontend::StderrCapture capture(STDOUT_FILENO);
        EXPECT_FALSE(capture.active());
        std::fputs("a line\n", stderr);
        std::fflush(stderr);
        char buffer[64];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) got.assign(buffer, static_cast<std::size_t>(n));
    }
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(got, "a line\n");
}

}  // namespace
