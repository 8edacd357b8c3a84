/*
 * Writes bytes to the terminal's descriptor through short writes, signals and a full buffer, and
 * remembers a failure until take_lost() collects it. send() keeps on after a signal, while
 * send_frame() gives up after one if the program has been asked to end.
 */
#include "platform/term/terminal_output.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/program.h"

namespace frontend {
namespace {

// How long a terminal that takes no more bytes is waited for.
constexpr int stall_ms = 2000;

bool end_requested() { return dos::termination_signal() != 0; }

}  // namespace

bool write_all(int fd, std::string_view bytes, bool (*give_up)()) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            if (give_up && give_up()) return false;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{fd, POLLOUT, 0};
            // The limit is for each wait, not the whole call: a slow terminal that takes some
            // bytes every second is served to the end, one that takes none for 2000 ms fails.
            const int r = ::poll(&ready, 1, stall_ms);
            if (r > 0 && !(ready.revents & (POLLERR | POLLHUP | POLLNVAL))) continue;
            if (r < 0 && errno == EINTR && !(give_up && give_up())) continue;
        }
        return false;  // the terminal takes no more
    }
    return true;
}

void TerminalOutput::send(std::string_view bytes) {
    if (!write_all(fd_, bytes)) lost_ = true;
}

void TerminalOutput::send_frame(std::string_view bytes) {
    if (!write_all(fd_, bytes, end_requested)) lost_ = true;
}

std::optional<TerminalSize> TerminalOutput::size() const {
    winsize ws{};
    if (::ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return std::nullopt;
    return TerminalSize{ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
}

bool TerminalOutput::take_lost() {
    const bool lost = lost_;
    lost_ = false;
    return lost;
}

}  // namespace frontend
