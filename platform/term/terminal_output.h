// Bytes to the terminal, and the one policy for a write that fails: the
// screen no longer knows what the terminal shows, so it is repainted in full
// the next time, as less does.
#pragma once

#include <optional>
#include <string_view>

namespace frontend {

// Writes all of `bytes` to `fd`: again after a signal (unless `give_up` then
// says to stop), and after waiting a while for a full non-blocking terminal.
// False when not all could be written. Async-signal-safe.
bool write_all(int fd, std::string_view bytes, bool (*give_up)() = nullptr);

struct TerminalSize {
    int cols = 80, rows = 24;
    int width_px = 0, height_px = 0;  // 0 when the terminal does not tell
};

// Where a screen sends its bytes, and what size it is: the terminal, or in a
// test a buffer.
class ScreenOutput {
public:
    virtual ~ScreenOutput() = default;
    // Sends `bytes`; a short or failed write is remembered. A frame is given
    // up when an end of the program has been asked for meanwhile.
    virtual void send(std::string_view bytes) = 0;
    virtual void send_frame(std::string_view bytes) { send(bytes); }
    // True once after a short or failed write: the terminal shows something
    // unknown and needs a full repaint.
    virtual bool take_lost() = 0;
    // The size now; none when it cannot be told.
    virtual std::optional<TerminalSize> size() const = 0;
    // The descriptor the bytes go to, for the last-resort restore; -1 for none.
    virtual int fd() const { return -1; }
};

// The terminal on a file descriptor.
class TerminalOutput : public ScreenOutput {
public:
    explicit TerminalOutput(int fd) : fd_(fd) {}

    void send(std::string_view bytes) override;
    void send_frame(std::string_view bytes) override;
    bool take_lost() override;
    std::optional<TerminalSize> size() const override;  // TIOCGWINSZ
    int fd() const override { return fd_; }

private:
    int fd_;
    bool lost_ = false;
};

}  // namespace frontend
