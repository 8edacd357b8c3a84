// What VESK1 sends to the terminal for one key, and the CPU time it takes,
// beside the same figures for less scrolling a text file one line, in the
// same 80x25 pseudo-terminal.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    std::vector<std::size_t> bytes;  // written in answer to each key
    double cpu_us = 0;               // user + system CPU of the whole run
    bool ok = false;
};

class Session {
public:
    Session(const std::vector<std::string>& argv, const std::string& cwd) {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 25;
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (::chdir(cwd.c_str()) != 0) ::_exit(126);
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("LANG", "C.UTF-8", 1);
            ::setenv("LESSHISTFILE", "-", 1);
            for (const char* v : {"COLORTERM", "LINES", "COLUMNS", "LESS", "LESSOPEN", "LESSCLOSE", "TMUX"})
                ::unsetenv(v);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
    }

    ~Session() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }

    bool started() const { return pid_ > 0; }

    // Reads until nothing has come for `quiet_ms`, waiting up to `first_ms` for the first byte.
    std::size_t drain(int first_ms, int quiet_ms) {
        std::size_t total = 0;
        int wait = first_ms;
        char buffer[16384];
        for (;;) {
            pollfd fd{master_, POLLIN, 0};
            if (::poll(&fd, 1, wait) <= 0) return total;
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) return total;
            total += static_cast<std::size_t>(n);
            wait = quiet_ms;
        }
    }

    void send(const std::string& bytes) {
        [[maybe_unused]] const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    }

    // Waits for the end; the CPU time of the whole run in microseconds, or -1.
    double finish() {
        for (int i = 0; i < 500; ++i) {
            drain(10, 10);
            int status = 0;
            rusage usage{};
            if (::wait4(pid_, &status, WNOHANG, &usage) == pid_) {
                reaped_ = true;
                return 1e6 * (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + usage.ru_utime.tv_usec +
                       usage.ru_stime.tv_usec;
            }
        }
        return -1;
    }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
};

struct Program {
    std::vector<std::string> argv;
    std::string cwd;
    std::vector<std::string> quit;  // keys that end it, each given time to be answered
};

// Starts the program, lets it draw, presses `keys` one at a time, then ends it.
Run run(const Program& p, const std::vector<std::string>& keys) {
    Run r;
    Session s(p.argv, p.cwd);
    if (!s.started()) return r;
    s.drain(5000, 300);
    for (const std::string& key : keys) {
        s.drain(0, 0);
        s.send(key);
        r.bytes.push_back(s.drain(2000, 15));
    }
    for (const std::string& key : p.quit) {
        s.send(key);
        s.drain(2000, 100);
    }
    r.cpu_us = s.finish();
    r.ok = r.cpu_us >= 0;
    return r;
}

// CPU of a run without keys: the cheapest of three.
double baseline(const Program& p) {
    double base = 1e18;
    for (int i = 0; i < 3; ++i) base = std::min(base, run(p, {}).cpu_us);
    return base;
}

double per_key(const Run& r, double base, std::size_t keys) {
    return std::max(0.0, r.cpu_us - base) / static_cast<double>(keys);
}

double mean(const std::vector<std::size_t>& v, std::size_t from, std::size_t step) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = from; i < v.size(); i += step) sum += static_cast<double>(v[i]), ++n;
    return n ? sum / static_cast<double>(n) : 0;
}

}  // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() / ("vesk-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream text(dir / "text.txt");
        for (int i = 1; i <= 5000; ++i)
            text << "Line " << i << " of a plain text file, about as long as a line of an article.\n";
    }
    const int moves = 300, menus = 150;
    const Program vesk1{{VESK1_PATH}, dir.string(), {"\x1b", "y"}};  // Esc, then yes to the exit question
    const Program less{{LESS_PATH, "text.txt"}, dir.string(), {"q"}};

    std::printf("80x25 pseudo-terminal, TERM=xterm-256color: bytes written and CPU time per key\n\n");
    std::printf("%-40s %6s %10s %12s\n", "", "keys", "bytes/key", "CPU us/key");

    const double vesk1_base = baseline(vesk1);
    const Run move = run(vesk1, std::vector<std::string>(moves, "\x1b[C"));
    const double move_bytes = mean(move.bytes, 0, 1), move_cpu = per_key(move, vesk1_base, moves);
    std::printf("%-40s %6d %10.0f %12.1f\n", "VESK1 main-menu move (Right)", moves, move_bytes, move_cpu);

    std::vector<std::string> open_close;
    for (int i = 0; i < menus; ++i) open_close.insert(open_close.end(), {"\r", "\x1b"});
    const Run menu = run(vesk1, open_close);
    const double menu_cpu = per_key(menu, vesk1_base, open_close.size());
    std::printf("%-40s %6d %10.0f %12.1f\n", "VESK1 section menu open (Enter)", menus, mean(menu.bytes, 0, 2),
                menu_cpu);
    std::printf("%-40s %6d %10.0f %12s\n", "VESK1 section menu close (Esc)", menus, mean(menu.bytes, 1, 2),
                "(both keys)");

    const Run scroll = run(less, std::vector<std::string>(moves, "j"));
    std::printf("%-40s %6d %10.0f %12.1f\n", "less, one line down (j)", moves, mean(scroll.bytes, 0, 1),
                per_key(scroll, baseline(less), moves));

    std::printf("\nTargets: a main-menu move under 300 bytes (%s); CPU under 200 us per key (%s).\n",
                move_bytes < 300 ? "met" : "NOT met", move_cpu < 200 && menu_cpu < 200 ? "met" : "NOT met");
    if (!move.ok || !menu.ok || !scroll.ok) std::printf("warning: a run did not end by itself\n");
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
