// End-to-end fixture: runs a program in a pseudo-terminal and reads its
// screen back through libvterm, a real terminal emulator.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

// A fresh directory, removed with its files at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct Colour {
    bool is_default = false;  // the terminal's default colour (none was set)
    bool indexed = false;
    int index = -1;  // when indexed
    // r, g, b: for colours 16..255 the standard xterm values, else as libvterm shows them
    std::uint8_t r = 0, g = 0, b = 0;  // as the emulator shows it
};

struct Cell {
    char32_t ch = 0;  // 0 for an empty cell
    Colour fg, bg;
    bool bold = false, blink = false, reverse = false;
};

struct Launch {
    std::vector<std::string> argv;  // argv[0]: the program's path
    std::string cwd;                // where it runs
    int cols = 80, rows = 25;
    int cell_width_px = 0, cell_height_px = 0;  // the cells' size in pixels, 0 when the terminal does not tell
    std::vector<std::pair<std::string, std::string>> env;  // over the defaults below
    bool controlling_tty = true;
    std::string stderr_file;                            // standard error into this file rather than the terminal
    std::string shell_screen = "user@host:~$ ./VESK1";  // shown before the start
};
// Defaults: TERM=xterm-256color, LANG=C.UTF-8, no COLORTERM, LINES or COLUMNS.

struct Ended {
    bool ended = false;  // false: still running at the timeout
    bool exited = false;
    int status = -1;         // exit status when exited
    int signal = 0;          // the signal that ended it otherwise
    double cpu_seconds = 0;  // user and system time of the whole run
    long max_rss_kb = 0;     // the largest resident set it had
};

class PtyTerminal {
public:
    explicit PtyTerminal(const Launch& launch);
    ~PtyTerminal();  // kills the program if it still runs
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Feeds the program's output to the emulator until `done` holds.
    bool wait_until(const std::function<bool()>& done, Millis timeout = 5000ms);
    bool wait_for_text(std::string_view text, Millis timeout = 5000ms);
    // Reads output until none has come for `quiet`.
    void settle(Millis quiet = 150ms);

    // Screen positions are 1-based, column first, as the terminal shows them.
    std::string text(int col, int row, int length) const;  // UTF-8; empty cells as spaces
    std::string row_text(int row) const;
    std::string screen_text() const;  // all rows, joined by '\n'
    Cell cell(int col, int row) const;
    bool cursor_visible() const { return cursor_visible_; }
    bool alternate_screen() const { return alternate_screen_; }
    std::pair<int, int> cursor() const;  // column, row
    int cols() const { return cols_; }
    int rows() const { return rows_; }

    void send(std::string_view bytes);
    void resize(int cols, int rows);
    void signal(int signal_number);
    void signal_group(int signal_number);  // to its process group, as a shell's fg does
    void hang_up();                        // closes the terminal's side, as when a terminal window is closed

    Ended wait_exit(Millis timeout = 5000ms);
    // True once the program has stopped (by SIGSTOP or the like).
    bool wait_stopped(Millis timeout = 5000ms);
    pid_t pid() const { return pid_; }

    // Tty modes as they are now, and as they were set before the start.
    termios tty_modes() const;
    const termios& modes_before() const { return before_; }

    // Everything the program wrote; a test keeps its size to look at what comes after.
    const std::string& output() const { return output_; }

private:
    bool pump(Millis wait);  // false when nothing came
    static int on_termprop(int prop, void* value, void* user);

    int master_ = -1;
    int slave_ = -1;  // kept open to read the tty modes after the end
    pid_t pid_ = -1;
    bool reaped_ = false;
    Ended ended_;
    int cols_, rows_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool cursor_visible_ = true;
    bool alternate_screen_ = false;
    termios before_{};
    std::string output_;
    std::size_t fed_ = 0;  // how much of output_ the emulator has had
};

// Runs a program without a terminal: standard input from /dev/null (or a
// pty when `tty_stdin`), standard output and error into pipes.
struct Captured {
    Ended ended;
    std::string out, err;
};
Captured run_without_terminal(const std::vector<std::string>& argv, bool tty_stdin = false);

// The UTF-8 form of a code point.
std::string utf8(char32_t c);

// Bytes of a terminal output stream that are neither text nor part of an
// escape sequence: C0 controls other than CR, LF, BS, and C1 code points.
std::vector<std::uint32_t> stray_controls(std::string_view output);

}  // namespace e2e
