// Bytes to the terminal, and the one policy for a write that fails: the
// screen no longer knows what the terminal shows, so it is repainted in full
// the next time, as less does.
#pragma once

#include <string_view>

namespace frontend {

// Writes all of `bytes` to `fd`: again after a signal (unless `give_up` then
// says to stop), and after waiting a while for a full non-blocking terminal.
// False when not all could be written. Async-signal-safe.
bool write_all(int fd, std::string_view bytes, bool (*give_up)() = nullptr);

class TerminalOutput {
public:
    explicit TerminalOutput(int fd) : fd_(fd) {}

    // Sends `bytes`; a short or failed write is remembered. A frame is given
    // up when an end of the program has been asked for meanwhile.
    void send(std::string_view bytes);
    void send_frame(std::string_view bytes);

    // True once after a short or failed write: the terminal shows something
    // unknown and needs a full repaint.
    bool take_lost();

private:
    int fd_;
    bool lost_ = false;
};

}  // namespace frontend
