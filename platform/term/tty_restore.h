// Putting the user's terminal back: the tty modes saved at the start, and a
// last-resort restore that a crash signal handler may run.
#pragma once

#include <termios.h>

#include <string_view>

namespace frontend {

// Saves the tty modes of `fd` now and puts them back on destruction.
class TtyModes {
public:
    explicit TtyModes(int fd);
    ~TtyModes();
    TtyModes(const TtyModes&) = delete;
    TtyModes& operator=(const TtyModes&) = delete;

private:
    int fd_;
    bool saved_ = false;
    termios modes_{};
};

// State for the crash path. Everything here is async-signal-safe.
namespace emergency {

// Bytes that take the terminal out of full-screen mode (sent only while the screen is ours).
void set_reset_sequence(std::string_view bytes);
void set_screen_active(bool active);

// Standard error while it is captured: where it really goes, and the capture file.
void set_stderr(int real_fd, int capture_fd);

// Copies everything in the capture file to `real_fd`.
void write_out_capture(int capture_fd, int real_fd);

// Puts the tty modes back, leaves full-screen mode and writes out captured
// standard error. Safe inside a signal handler.
void restore_now();

}  // namespace emergency
}  // namespace frontend
