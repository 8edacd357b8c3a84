/*
 * Switches a terminal between the modes found at construction and raw ones derived from them, and
 * hands the found modes to the emergency code for as long as the object lives.
 */
#include "platform/term/raw_mode.h"

#include <unistd.h>

#include "platform/term/tty_restore.h"

namespace frontend {

RawMode::RawMode(int fd) : fd_(fd) {
    // On failure saved_ stays false, which turns enter, leave and the destructor into no-ops.
    if (::tcgetattr(fd_, &shell_) != 0) return;
    saved_ = true;
    emergency::set_tty_modes(fd_, shell_);
    raw_ = shell_;
    raw_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw_.c_cflag |= CS8;
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;
}

RawMode::~RawMode() {
    if (!saved_) return;
    emergency::forget_tty_modes();
    ::tcsetattr(fd_, TCSADRAIN, &shell_);
}

void RawMode::enter() {
    if (saved_) ::tcsetattr(fd_, TCSADRAIN, &raw_);
}

std::string RawMode::interrupt_key() const {
    const cc_t key = shell_.c_cc[VINTR];
    if (!saved_ || key == _POSIX_VDISABLE) return {};
    if (key == 0x7F) return "Ctrl-?";
    // Control keys lie 0x40 below their letters: 3 + '@' gives 'C'.
    if (key < 0x20) return std::string("Ctrl-") + static_cast<char>(key + '@');
    return std::string(1, static_cast<char>(key));
}

void RawMode::leave() {
    if (saved_) ::tcsetattr(fd_, TCSADRAIN, &shell_);
}

}  // namespace frontend
