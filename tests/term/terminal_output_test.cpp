#include "platform/term/terminal_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>

#include "support/pipe.h"

namespace {

using support::Pipe;

// A write that fails is reported once, so that the screen repaints in full.
TEST(TerminalOutput, AFailedWriteAsksOnceForARepaint) {
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    Pipe p;
    frontend::TerminalOutput out(p.fds[1]);
    out.send("frame");
    EXPECT_FALSE(out.take_lost());
    ::close(p.fds[0]);
    p.fds[0] = -1;
    out.send_frame("next frame");  // nobody reads: the write fails
    EXPECT_TRUE(out.take_lost());
    EXPECT_FALSE(out.take_lost());
    std::signal(SIGPIPE, previous);
}

// A terminal that is full for a moment (non-blocking, as another program may
// have left it) gets all the bytes once it takes them again.
TEST(TerminalOutput, AFullNonBlockingTerminalIsWaitedFor) {
    Pipe p;
    ASSERT_EQ(::fcntl(p.fds[1], F_SETFL, O_NONBLOCK), 0);
    const std::string bytes(1 << 20, 'x');  // far more than a pipe holds
    std::string got;
    std::thread reader([&] {
        ::usleep(100 * 1000);
        ASSERT_EQ(::fcntl(p.fds[0], F_SETFL, 0), 0);
        char buffer[65536];
        while (got.size() < bytes.size()) {
            const ssize_t n = ::read(p.fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
    });
    EXPECT_TRUE(frontend::write_all(p.fds[1], bytes));
    reader.join();
    EXPECT_EQ(got.size(), bytes.size());
}

}  // namespace
