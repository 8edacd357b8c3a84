#include "platform/term/terminal_screen.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/term/raw_mode.h"

namespace {

// Standard output into a pipe for the life of the object.
class StdoutOnPipe {
public:
    StdoutOnPipe() {
        EXPECT_EQ(::pipe2(fds_, O_CLOEXEC), 0);
        ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
        saved_ = ::dup(STDOUT_FILENO);
        ::dup2(fds_[1], STDOUT_FILENO);
    }
    ~StdoutOnPipe() {
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
        close_reader();
        ::close(fds_[1]);
    }
    std::string take() {
        std::string got;
        char buffer[65536];
        for (ssize_t n; fds_[0] >= 0 && (n = ::read(fds_[0], buffer, sizeof buffer)) > 0;)
            got.append(buffer, static_cast<std::size_t>(n));
        return got;
    }
    void close_reader() {
        if (fds_[0] >= 0) ::close(fds_[0]);
        fds_[0] = -1;
    }

private:
    int fds_[2] = {-1, -1};
    int saved_ = -1;
};

// A frame that does not get through leaves the terminal showing something
// unknown: the next presentation repaints the whole screen, not only the
// cells changed since.
TEST(TerminalScreen, AFailedWriteRepaintsEverythingNextTime) {
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    ::setenv("LINES", "25", 1);  // a pipe has no size: terminfo's, from the environment
    ::setenv("COLUMNS", "80", 1);
    std::array<unsigned char, dos::screen_bytes> cells{};
    for (std::size_t i = 0; i < cells.size(); i += 2) cells[i] = 'a', cells[i + 1] = 0x07;
    const dos::ConsoleView view{cells.data(), 1, 1, dos::NOCURSOR, 0};
    {
        frontend::RawMode tty(-1);  // no terminal: the modes are left alone
        StdoutOnPipe outer;         // takes what the screen sends at its end
        auto first = std::make_unique<StdoutOnPipe>();
        frontend::TerminalScreen screen("TEST", "xterm-256color", frontend::ColourMode::indexed256, true, tty);
        screen.present(view);
        EXPECT_GT(first->take().size(), 2000u);
        cells[0] = 'b';
        screen.present(view);
        EXPECT_LT(first->take().size(), 40u);  // only what changed
        EXPECT_FALSE(screen.repaint_pending());

        first->close_reader();  // the terminal takes no more
        cells[2] = 'c';
        screen.present(view);
        EXPECT_TRUE(screen.repaint_pending());
        first.reset();

        StdoutOnPipe second;
        cells[4] = 'd';
        screen.present(view);
        const std::string repaint = second.take();
        EXPECT_GT(repaint.size(), 2000u);
        EXPECT_NE(repaint.find("bcd"), std::string::npos);
        EXPECT_FALSE(screen.repaint_pending());
    }
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    std::signal(SIGPIPE, previous);
}

}  // namespace
