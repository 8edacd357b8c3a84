// The last-resort restore of the user's terminal, which a crash signal
// handler may run: what it needs is registered here as the program goes.
// Everything here is async-signal-safe.
#pragma once

#include <termios.h>

#include <string_view>

namespace frontend::emergency {

// The shell's tty modes of `fd`, put back by restore_now().
void set_tty_modes(int fd, const termios& modes);
void forget_tty_modes();

// Bytes that take the terminal on `fd` out of full-screen mode (sent only while the screen is ours).
void set_reset_sequence(int fd, std::string_view bytes);
void set_screen_active(bool active);

// Standard error while it is captured: where it really goes, and the capture.
void set_stderr(int real_fd, int capture_fd);

// Copies what was written into the capture to `real_fd`.
void write_out_capture(int capture_fd, int real_fd);

// Both descriptors are open on the same file.
bool same_file(int a, int b);

// Puts the tty modes back, leaves full-screen mode and writes out captured
// standard error.
void restore_now();

}  // namespace frontend::emergency
