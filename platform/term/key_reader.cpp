/*
 * Waits on the terminal and the wake descriptor together and feeds what arrives to one KeyDecoder,
 * whose state outlives each call. Bytes given back go through the decoder before the first poll,
 * so typing order holds. While the decoder holds a partial key, the poll timeout is the escape
 * delay; otherwise it comes from the caller's deadline, if there is one.
 */
#include "platform/term/key_reader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace frontend {

std::chrono::milliseconds escape_delay(const char* escdelay) {
    if (!escdelay || !*escdelay) return default_escape_delay;
    char* end = nullptr;
    const long ms = std::strtol(escdelay, &end, 10);
    // Trailing text, as in "50ms", rejects the whole value, so the default applies.
    if (*end != '\0' || ms < 0) return default_escape_delay;
    return std::chrono::milliseconds(std::min(ms, 10'000L));
}

KeyReader::KeyReader(int tty, int wake, std::chrono::milliseconds escape_delay, bool one_key)
    : tty_(tty), wake_(wake), escape_delay_ms_(static_cast<int>(escape_delay.count())), one_key_(one_key) {}

KeyReader::Event KeyReader::wait(KeyDecoder::Keys& out, std::optional<Clock::time_point> deadline) {
    while (!early_.empty()) {
        // With one_key_ the bytes after the first whole key stay in early_ for the next call.
        const std::size_t take = one_key_ ? 1 : early_.size();
        for (std::size_t i = 0; i < take; ++i) decoder_.feed(static_cast<unsigned char>(early_[i]), out);
        early_.erase(0, take);
        if (!out.empty()) return Event::keys;
    }
    for (;;) {
        int timeout = -1;
        if (decoder_.pending()) {
            timeout = escape_delay_ms_;
        } else if (deadline) {
            // Rounded up: with 0.4 ms left, a timeout of 0 would make the loop spin until the
            // deadline.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
            timeout = static_cast<int>(std::clamp<long long>(left, 0, 60'000));
        }
        pollfd fds[2] = {{tty_, POLLIN, 0}, {wake_, POLLIN, 0}};
        const nfds_t count = wake_ >= 0 ? 2 : 1;
        const int ready = ::poll(fds, count, timeout);
        if (ready < 0) {
            if (errno == EINTR) return Event::woken;
            return Event::failed;
        }
        if (ready == 0) {
            if (!decoder_.pending()) {
                if (deadline && Clock::now() >= *deadline) return Event::deadline;
                // A deadline more than 60 seconds away is waited for in slices.
                continue;
            }
            decoder_.expire(out);
            if (!out.empty()) return Event::keys;
            continue;
        }
        // Comes before the terminal, whose bytes stay unread for the next call.
        if (count == 2 && (fds[1].revents & POLLIN)) return Event::woken;
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            unsigned char buffer[256];
            const ssize_t n = ::read(tty_, buffer, one_key_ ? 1 : sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) return Event::failed;
            for (ssize_t i = 0; i < n; ++i) decoder_.feed(buffer[i], out);
            if (!out.empty()) return Event::keys;
        }
    }
}

}  // namespace frontend
