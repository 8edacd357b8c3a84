#include "platform/term/raw_mode.h"

#include "platform/term/tty_restore.h"

namespace frontend {

RawMode::RawMode(int fd) : fd_(fd) {
    if (::tcgetattr(fd_, &shell_) != 0) return;
    saved_ = true;
    emergency::set_tty_modes(fd_, shell_);
    raw_ = shell_;
    raw_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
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

void RawMode::leave() {
    if (saved_) ::tcsetattr(fd_, TCSADRAIN, &shell_);
}

}  // namespace frontend
