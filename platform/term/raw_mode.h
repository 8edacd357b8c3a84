// The terminal's tty modes: the shell's, remembered at the start and put back
// on every end (also by the crash path), and the raw modes the screen is
// driven in.
#pragma once

#include <termios.h>

#include <string>

namespace frontend {

class RawMode {
public:
    explicit RawMode(int fd);  // remembers the shell's modes of `fd`
    ~RawMode();                // the shell's modes again
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;

    // Keys as typed: no echo, no line editing, no translation of bytes. The
    // terminal's own Ctrl-C, Ctrl-Z and Ctrl-\ stay its signals.
    void enter();
    // The shell's modes, e.g. for a child program or a stop.
    void leave();

    // The key that interrupts, as "Ctrl-C"; empty when the terminal has none.
    std::string interrupt_key() const;

private:
    int fd_;
    bool saved_ = false;
    termios shell_{};
    termios raw_{};
};

}  // namespace frontend
