#include "platform/command.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/front_end.h"
#include "platform/program.h"

namespace dos {
namespace {

constexpr const char* bad_command = "Bad command or file name";
constexpr const char* duplicate_or_missing = "Duplicate file name or file not found";

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// A plain DOS file name: no drive, no path, no wildcard, no control byte.
bool is_plain_name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c < 32 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '<' || c == '>' || c == '|' ||
            c == '"')
            return false;
    return true;
}

std::string extension_of(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string{} : name.substr(dot + 1);
}

// The entry of the current directory that DOS would take for `name`: an
// exact match first, else the first that differs only in case.
std::optional<std::string> find_entry(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0) return name;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("."), ::closedir);
    if (!dir) return std::nullopt;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string candidate = entry->d_name;
        if (same_name(candidate, name)) return candidate;
    }
    return std::nullopt;
}

class Output {
public:
    explicit Output(bool silent) : silent_(silent) {}
    void line(const char* text) const {
        if (silent_) return;
        const std::string out = std::string(text) + "\r\n";
        console_write(out.data(), static_cast<int>(out.size()));
    }

private:
    bool silent_;
};

int rename_file(const std::vector<std::string>& args, const Output& out) {
    if (args.size() != 2) {
        out.line(args.size() < 2 ? "Required parameter missing" : "Invalid number of parameters");
        return 1;
    }
    const std::string& from = args[0];
    const std::string& to = args[1];
    if (!is_plain_name(from) || !is_plain_name(to)) {
        out.line(duplicate_or_missing);
        return 1;
    }
    const auto existing = find_entry(from);
    if (!existing || find_entry(to)) {
        out.line(duplicate_or_missing);
        return 1;
    }
    if (::renameat2(AT_FDCWD, existing->c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        out.line(duplicate_or_missing);
        return 1;
    }
    return 0;
}

// Waits for the child; a request to end the program is passed on to it once,
// and the wait goes on until it has ended. The end signals are blocked but
// while the wait sleeps, so one that comes just before the sleep still wakes
// it: none is missed between the check and the wait.
int wait_for(pid_t child) {
    sigset_t ending, waiting;
    sigemptyset(&ending);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, sig);
    ::sigprocmask(SIG_BLOCK, &ending, &waiting);
    const int exited = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));  // readable once the child has ended
    bool forwarded = false;
    int status = 0;
    pid_t got = 0;
    for (;;) {
        if (const int sig = termination_signal(); sig && !forwarded) {
            ::kill(child, sig);
            forwarded = true;
        }
        if (exited >= 0) {
            pollfd ready{exited, POLLIN, 0};
            if (::ppoll(&ready, 1, nullptr, &waiting) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            got = ::waitpid(child, &status, 0);
            if (got == child || errno != EINTR) break;
        } else {
            // No pidfd (an old kernel): the plain wait, interrupted by a signal.
            ::sigprocmask(SIG_SETMASK, &waiting, nullptr);
            got = ::waitpid(child, &status, 0);
            ::sigprocmask(SIG_BLOCK, &ending, nullptr);
            if (got == child || errno != EINTR) break;
        }
    }
    if (exited >= 0) ::close(exited);
    ::sigprocmask(SIG_SETMASK, &waiting, nullptr);
    if (got != child) return 1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

// Starts `path` as a child process that owns the terminal; -1 when it could not be run.
int run_child(const std::string& path) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return -1;
    FrontEnd* fe = front_end();
    if (fe) fe->suspend();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH})
            ::signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const std::string self = "./" + path;
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        ::execv(self.c_str(), argv);
        const int err = errno;
        [[maybe_unused]] const ssize_t n = ::write(report[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(report[1]);
    int result = -1;
    if (child > 0) {
        int err = 0;
        ssize_t got;
        do {
            got = ::read(report[0], &err, sizeof err);
        } while (got < 0 && errno == EINTR);
        const int code = wait_for(child);
        result = got == 0 ? code : -1;
    }
    ::close(report[0]);
    if (fe) fe->resume();
    return result;
}

int run_program(const std::string& name, const Output& out) {
    if (!is_plain_name(name)) {
        out.line(bad_command);
        return 1;
    }
    std::vector<std::string> candidates;
    const std::string ext = extension_of(name);
    if (ext.empty()) {
        for (const char* e : {".COM", ".EXE", ".BAT"}) candidates.push_back(name + e);
    } else if (same_name(ext, "COM") || same_name(ext, "EXE") || same_name(ext, "BAT")) {
        candidates.push_back(name);
    }
    for (const std::string& candidate : candidates) {
        const auto found = find_entry(candidate);
        if (!found) continue;
        struct stat st {};
        if (same_name(extension_of(*found), "BAT") || ::stat(found->c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            break;                           // a batch file or a non-file cannot run here
        if (termination_signal()) return 1;  // the program is ending: start nothing new
        const int code = run_child(*found);
        if (code >= 0) return code;
        break;
    }
    out.line(bad_command);
    return 1;
}

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) words.push_back(word), word.clear();
    };
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            flush();
        } else if (c == '>') {
            flush();
            words.emplace_back(">");
        } else {
            word += c;
        }
    }
    flush();
    return words;
}

}  // namespace

int system(const char* command_line) {
    if (!command_line) return 1;
    std::vector<std::string> words = split_words(command_line);
    bool silent = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != ">") continue;
        // Only "> NUL" at the end of the line is understood.
        const bool to_nul =
            i + 2 == words.size() && (same_name(words[i + 1], "NUL") || same_name(words[i + 1], "NUL:"));
        if (!to_nul) {
            Output(false).line(bad_command);
            return 1;
        }
        silent = true;
        words.resize(i);
        break;
    }
    const Output out(silent);
    if (words.empty()) return 0;
    const std::string verb = words.front();
    const std::vector<std::string> args(words.begin() + 1, words.end());
    if (same_name(verb, "REN") || same_name(verb, "RENAME")) return rename_file(args, out);
    if (!args.empty()) {
        out.line(bad_command);
        return 1;
    }
    return run_program(verb, out);
}

}  // namespace dos
