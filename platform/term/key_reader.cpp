#include "platform/term/key_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace frontend {

KeyReader::KeyReader(int tty, int wake, int escape_delay_ms)
    : tty_(tty), wake_(wake), escape_delay_ms_(escape_delay_ms) {}

KeyReader::Event KeyReader::wait(KeyDecoder::Keys& out) {
    for (;;) {
        pollfd fds[2] = {{tty_, POLLIN, 0}, {wake_, POLLIN, 0}};
        const nfds_t count = wake_ >= 0 ? 2 : 1;
        const int timeout = decoder_.pending() ? escape_delay_ms_ : -1;
        const int ready = ::poll(fds, count, timeout);
        if (ready < 0) {
            if (errno == EINTR) return Event::woken;
            return Event::failed;
        }
        if (ready == 0) {
            decoder_.expire(out);
            if (!out.empty()) return Event::keys;
            continue;
        }
        if (count == 2 && (fds[1].revents & POLLIN)) return Event::woken;
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            unsigned char buffer[256];
            const ssize_t n = ::read(tty_, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) return Event::failed;
            for (ssize_t i = 0; i < n; ++i) decoder_.feed(buffer[i], out);
            if (!out.empty()) return Event::keys;
        }
    }
}

}  // namespace frontend
