/*
 * Runs a program on a pseudo-terminal and keeps its screen in libvterm for a test to read. The
 * constructor opens the pair, prepares the emulator and forks the child. From then on the screen
 * follows the program only when pump() reads the master end, so a test has to wait or settle
 * before it looks. The parent keeps the slave end open too, which lets it read the terminal modes
 * after the child has ended. Two free functions stand apart: one captures a program's output
 * through pipes, the other scans bytes for control codes.
 */
#include "platform/scripted/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/text/utf8.h"

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

bool overridden(const std::string& entry) {
    // Matched as prefixes: an entry with = drops one variable, while LC_ drops the whole family.
    static const char* const dropped[] = {"TERM=", "COLORTERM=", "LINES=", "COLUMNS=", "LANG=", "LC_", "TMUX="};
    for (const char* d : dropped)
        if (entry.rfind(d, 0) == 0) return true;
    return false;
}

std::vector<std::string> environment(const Launch& launch) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!overridden(*e)) env.emplace_back(*e);
    std::vector<std::pair<std::string, std::string>> settings = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}};
    for (const auto& kv : launch.env) {
        bool replaced = false;
        // A launch value for TERM or LANG takes the place of the default, so the key is not added
        // twice.
        for (auto& s : settings)
            if (s.first == kv.first) s.second = kv.second, replaced = true;
        if (!replaced) settings.push_back(kv);
    }
    for (const auto& [key, value] : settings) env.push_back(key + "=" + value);
    return env;
}

[[noreturn]] void exec_child(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    // The arrays borrow the strings of argv and env and end with a null, as execve requires.
    // args[0] is taken as a path, without a search of PATH; a failed start shows as exit status
    // 127.
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
}

Colour colour_of(const VTermScreen* screen, VTermColor c, bool foreground) {
    Colour out;
    // Both are read before the conversion below, which turns `c` into RGB in place and would lose
    // them.
    out.is_default = foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c);
    out.indexed = VTERM_COLOR_IS_INDEXED(&c);
    if (out.indexed) out.index = c.indexed.idx;
    if (out.indexed && out.index >= 16) {
        // libvterm's colour cube is not xterm's (0x33 steps, not 0, 95, 135, ...): use xterm's.
        int r, g, b;
        if (out.index >= 232) {
            // The grey ramp: 232 gives 8 and 255 gives 238.
            r = g = b = 8 + 10 * (out.index - 232);
        } else {
            const int level[6] = {0, 95, 135, 175, 215, 255};
            // Index 208 gives 192 here, so levels 5, 2 and 0: the colour 255, 135, 0.
            const int i = out.index - 16;
            r = level[i / 36], g = level[i / 6 % 6], b = level[i % 6];
        }
        out.r = static_cast<std::uint8_t>(r), out.g = static_cast<std::uint8_t>(g),
        out.b = static_cast<std::uint8_t>(b);
        return out;
    }
    vterm_screen_convert_color_to_rgb(screen, &c);
    out.r = c.rgb.red, out.g = c.rgb.green, out.b = c.rgb.blue;
    return out;
}

Ended decode_status(int status, const rusage* usage = nullptr) {
    Ended e;
    if (usage) {
        e.cpu_seconds = static_cast<double>(usage->ru_utime.tv_sec + usage->ru_stime.tv_sec) +
                        static_cast<double>(usage->ru_utime.tv_usec + usage->ru_stime.tv_usec) / 1e6;
        e.max_rss_kb = usage->ru_maxrss;
    }
    e.ended = true;
    if (WIFEXITED(status)) {
        e.exited = true;
        e.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        e.signal = WTERMSIG(status);
    }
    return e;
}

}  // namespace

std::string utf8(char32_t c) { return text::utf8_of(c); }

TempDir::TempDir() {
    // mkdtemp writes the chosen name over the X's, so it needs a string of its own to change.
    std::string pattern = (std::filesystem::temp_directory_path() / "vesk-e2e-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The overload with an error code does not throw for a file that cannot be deleted, which a
    // destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

PtyTerminal::PtyTerminal(const Launch& launch) : cols_(launch.cols), rows_(launch.rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols_);
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_xpixel = static_cast<unsigned short>(cols_ * launch.cell_width_px);
    size.ws_ypixel = static_cast<unsigned short>(rows_ * launch.cell_height_px);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    ::tcgetattr(slave_, &before_);

    vt_ = vterm_new(rows_, cols_);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // Static because libvterm keeps the pointer and makes no copy. The callbacks hold no state;
    // the terminal they serve comes through the user argument.
    static VTermScreenCallbacks callbacks{};
    callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
        return on_termprop(prop, value, user);
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    // Answers to the program's queries go back to it, as from a real terminal.
    vterm_output_set_callback(
        vt_,
        [](const char* s, size_t len, void* user) {
            auto* self = static_cast<PtyTerminal*>(user);
            [[maybe_unused]] const ssize_t n = ::write(self->master_, s, len);
        },
        this);
    // Written straight into the emulator, so this text is on the screen but not in output_.
    const std::string shell = launch.shell_screen + "\r\n";
    vterm_input_write(vt_, shell.data(), shell.size());

    const std::vector<std::string> env = environment(launch);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    // The new session lets the child take a controlling terminal and makes it the leader of a
    // process group, which signal_group() relies on.
    if (pid_ == 0) {
        ::setsid();
        if (launch.controlling_tty) ::ioctl(slave_, TIOCSCTTY, 0);
        ::dup2(slave_, 0);
        ::dup2(slave_, 1);
        ::dup2(slave_, 2);
        // Opened before the chdir, so a relative path starts from the parent's directory. Status
        // 125 means that this failed and 126 that the chdir did, apart from the 127 of a failed
        // exec.
        if (!launch.stderr_file.empty()) {
            const int err = ::open(launch.stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (err < 0) ::_exit(125);
            ::dup2(err, 2);
        }
        if (!launch.cwd.empty() && ::chdir(launch.cwd.c_str()) != 0) ::_exit(126);
        exec_child(launch.argv, env);
    }
}

PtyTerminal::~PtyTerminal() {
    // Once the child is reaped its number may belong to another process, so it must not be
    // signalled then. Otherwise the wait after the kill leaves no zombie.
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        int status;
        ::waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    if (vt_) vterm_free(vt_);
}

int PtyTerminal::on_termprop(int prop, void* value, void* user) {
    auto* self = static_cast<PtyTerminal*>(user);
    const auto* v = static_cast<const VTermValue*>(value);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = v->boolean;
    if (prop == VTERM_PROP_ALTSCREEN) self->alternate_screen_ = v->boolean;
    return 1;
}

// One round of at most one read. True means that bytes came; a timeout, a read error and a closed
// master all give false.
bool PtyTerminal::pump(Millis wait) {
    if (master_ < 0) return false;
    pollfd fd{master_, POLLIN, 0};
    const int ready = ::poll(&fd, 1, static_cast<int>(wait.count()));
    if (ready <= 0 || !(fd.revents & POLLIN)) return false;
    char buffer[8192];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    // libvterm 0.1 garbles a UTF-8 character split between two writes: the
    // start of one at the end of a read waits for the rest.
    std::string_view whole(output_);
    // fed_ counts the bytes of output_ that libvterm has had. Bytes held back stay in output_ past
    // that mark and lead the next round.
    whole.remove_prefix(fed_);
    std::size_t keep = 0;
    // Three bytes back are enough, as a character has at most four. If the output ends in E2 94,
    // the E2 found at back = 2 announces three bytes, so both are kept; a letter at the end keeps
    // none.
    for (std::size_t back = 1; back <= 3 && back <= whole.size(); ++back) {
        const auto b = static_cast<unsigned char>(whole[whole.size() - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (length > back) keep = back;
        break;
    }
    vterm_input_write(vt_, whole.data(), whole.size() - keep);
    fed_ += whole.size() - keep;
    return true;
}

// The condition is tested before the clock, so even a timeout of zero gets one test. Slices of at
// most 50 ms let a change that brings no output, such as a stopped child, be noticed soon.
bool PtyTerminal::wait_until(const std::function<bool()>& done, Millis timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
        const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
        if (left <= 0ms) return false;
        pump(std::min(left, Millis(50)));
    }
    return true;
}

bool PtyTerminal::wait_for_text(std::string_view text, Millis timeout) {
    // Searches the screen as it stands, not the output so far. Rows are joined by newlines, so a
    // text that wraps onto the next row does not match.
    return wait_until([&] { return screen_text().find(text) != std::string::npos; }, timeout);
}

void PtyTerminal::settle(Millis quiet) {
    // Ends at the first span of `quiet` without output, so a program that keeps writing at shorter
    // intervals holds the caller here.
    while (pump(quiet)) {}
}

std::string PtyTerminal::text(int col, int row, int length) const {
    std::string out;
    // Cut off at the right edge, so the result may hold fewer than `length` cells.
    for (int c = col; c < col + length && c <= cols_; ++c) {
        const char32_t ch = cell(c, row).ch;
        // An empty cell has character 0 and becomes a space, which keeps later columns in place.
        out += utf8(ch == 0 ? U' ' : ch);
    }
    return out;
}

std::string PtyTerminal::row_text(int row) const { return text(1, row, cols_); }

std::string PtyTerminal::screen_text() const {
    std::string out;
    for (int r = 1; r <= rows_; ++r) out += row_text(r) + "\n";
    return out;
}

Cell PtyTerminal::cell(int col, int row) const {
    Cell out;
    VTermScreenCell c{};
    // A place off the screen gives a default Cell, not an error.
    if (row < 1 || row > rows_ || col < 1 || col > cols_) return out;
    if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c)) return out;
    // Only the base character is taken; combining marks that follow it in the cell are left out.
    out.ch = c.chars[0];
    out.fg = colour_of(screen_, c.fg, true);
    out.bg = colour_of(screen_, c.bg, false);
    out.bold = c.attrs.bold;
    out.blink = c.attrs.blink;
    out.reverse = c.attrs.reverse;
    return out;
}

std::pair<int, int> PtyTerminal::cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    // Column first, and counted from 1: libvterm's row 0, column 4 becomes {5, 1}.
    return {pos.col + 1, pos.row + 1};
}

void PtyTerminal::send(std::string_view bytes) {
    // A write may take only part of the bytes, so the loop goes on with the rest. An interrupted
    // write is tried again; another error drops what is left without a word.
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void PtyTerminal::resize(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
    // The emulator changes size before the kernel does, so what the program draws in answer to
    // SIGWINCH meets a screen of the new size.
    vterm_set_size(vt_, rows, cols);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH
}

void PtyTerminal::signal(int signal_number) { ::kill(pid_, signal_number); }
// A negative number addresses the whole process group, which bears the child's number since its
// setsid().
void PtyTerminal::signal_group(int signal_number) { ::kill(-pid_, signal_number); }

// Closing the master is what hangs up the line. The -1 left in both keeps the destructor from
// closing them again and makes pump() return false at once.
void PtyTerminal::hang_up() {
    if (slave_ >= 0) ::close(slave_);
    slave_ = -1;
    ::close(master_);
    master_ = -1;
}

Ended PtyTerminal::wait_exit(Millis timeout) {
    // A child can be reaped only once, so later calls get the stored result.
    if (reaped_) return ended_;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        int status = 0;
        rusage usage{};
        if (::wait4(pid_, &status, WNOHANG, &usage) == pid_) {
            reaped_ = true;
            ended_ = decode_status(status, &usage);
            // Output written just before the end may still wait in the terminal; reading it
            // completes the final screen.
            settle(50ms);
            return ended_;
        }
        // On a timeout the default Ended comes back and the child runs on.
        if (Clock::now() >= deadline) return Ended{};
        // Reading while waiting keeps the child from blocking on a full terminal. After hang_up()
        // pump() no longer pauses, and the sleep stops this loop from spinning.
        if (!pump(20ms) && master_ < 0) ::usleep(20000);
    }
}

bool PtyTerminal::wait_stopped(Millis timeout) {
    const bool stopped = wait_until(
        [&] {
            int status = 0;
            // WUNTRACED is what makes waitpid report a stopped child.
            return !reaped_ && ::waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_ && WIFSTOPPED(status);
        },
        timeout);
    if (stopped) settle(50ms);
    return stopped;
}

termios PtyTerminal::tty_modes() const {
    // After hang_up() there is no slave to ask, and the zeroed modes come back.
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
}

Captured run_without_terminal(const std::vector<std::string>& argv, bool tty_stdin) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
    int master = -1, slave = -1;
    if (tty_stdin && ::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = tty_stdin ? slave : ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        Launch none;
        exec_child(argv, environment(none));
    }
    ::close(out[1]);
    ::close(err[1]);
    // The parent's write ends have to be closed by now, or the reads below would never come to an
    // end of file.
    Captured result;
    auto drain = [](int fd, std::string& into) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) into.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
    };
    drain(out[0], result.out);
    drain(err[0], result.err);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.ended = decode_status(status);
    if (master >= 0) ::close(master), ::close(slave);
    return result;
}

// Returns the control codes found outside escape sequences, in order and with repeats. Carriage
// return, newline and backspace are allowed and left out.
std::vector<std::uint32_t> stray_controls(std::string_view s) {
    std::vector<std::uint32_t> stray;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b == 0x1B) {  // an escape sequence: CSI, OSC/DCS strings, or ESC and one byte
            // An ESC as the last byte ends the scan and is not reported.
            if (i + 1 >= s.size()) break;
            const char kind = s[i + 1];
            i += 2;
            // A CSI sequence runs to its final byte, 0x40 to 0x7E: after ESC [ the loop passes 31,
            // stops at m, and the step after it skips the m.
            if (kind == '[') {
                while (i < s.size() && !(s[i] >= 0x40 && s[i] <= 0x7E)) ++i;
                ++i;
            } else if (kind == ']' || kind == 'P' || kind == '_' || kind == '^') {
                while (i < s.size() && s[i] != '\a' && !(s[i] == 0x1B && i + 1 < s.size() && s[i + 1] == '\\')) ++i;
                // BEL ends a string with one byte, ESC and a backslash with two. For a string
                // without an end this goes past the last byte, which ends the scan.
                i += (i < s.size() && s[i] == '\a') ? 1 : 2;
            } else if (kind == '(' || kind == ')' || kind == '#' || kind == '%') {
                ++i;  // one more designator byte
            }
            continue;
        }
        if (b < 0x20 || b == 0x7F) {
            if (b != '\r' && b != '\n' && b != '\b') stray.push_back(b);
            ++i;
            continue;
        }
        if (b >= 0x80) {  // a UTF-8 character: C1 code points are controls too
            int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
            // The shift fits the mask to the lead byte. C2 85 has one extra byte, so 0x1F leaves
            // 2, and the next byte makes it 0x85, which is reported as a C1 control.
            std::uint32_t c = b & (0x3F >> extra);
            std::size_t j = i + 1;
            for (; extra > 0 && j < s.size(); --extra, ++j) c = c << 6 | (static_cast<unsigned char>(s[j]) & 0x3F);
            if (c >= 0x80 && c <= 0x9F) stray.push_back(c);
            i = j;
            continue;
        }
        ++i;
    }
    return stray;
}

}  // namespace e2e
