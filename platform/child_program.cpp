#include "platform/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>

#include "platform/crash_state.h"
#include "platform/front_end.h"
#include "platform/program.h"

namespace dos {
namespace {

constexpr long long end_grace_ms = 1000;  // how long a child may take to end once asked
constexpr long long look_again_ms = 100;  // without a pidfd, how often the wait looks at the child
constexpr int end_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Every signal this program may handle or ignore: the child starts with none of that.
constexpr int inherited_signals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH,
                                     SIGCONT, SIGSEGV, SIGBUS, SIGFPE,  SIGILL,  SIGABRT, SIGTRAP, SIGSYS};

long long now_ms() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Makes `group` the terminal's foreground group. SIGTTOU is held off: this
// process may be in the background by then. Async-signal-safe.
void give_terminal(int tty, pid_t group) {
    sigset_t ttou, previous;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &ttou, &previous);
    ::tcsetpgrp(tty, group);
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void signal_group(pid_t child, int sig) {
    if (::killpg(child, sig) != 0) ::kill(child, sig);
}

// Asks the child's group to end by `sig`; a stopped one is continued to see it.
void ask_to_end(pid_t child, int sig) {
    signal_group(child, sig);
    signal_group(child, SIGCONT);
}

void on_child_change(int) {}  // only wakes the wait

// The child stopped from the terminal (Ctrl-Z goes to its group, which has
// the terminal): this program takes the terminal back and stops too, so that
// the shell sees the job stopped; once continued (fg), the child gets the
// terminal again and is continued.
// Continued in the background (bg), it leaves the terminal to the shell.
void stop_with(pid_t child, int tty) {
    if (tty >= 0 && ::tcgetpgrp(tty) == child) give_terminal(tty, ::getpgrp());
    ::kill(::getpid(), SIGSTOP);
    if (tty >= 0 && ::tcgetpgrp(tty) == ::getpgrp()) give_terminal(tty, child);
    signal_group(child, SIGCONT);
}

// Takes the terminal back from the child's group, but never from the shell. Async-signal-safe.
void take_terminal_back(int tty, pid_t child) {
    if (::tcgetpgrp(tty) == child) give_terminal(tty, ::getpgrp());
}

// Waits for the child to end. A request to end this program, by a signal or
// by the terminal hanging up, is passed on to the child's group once; the
// group is killed if the child has not ended a second later. The end signals
// (and the child's changes) are blocked but while the wait sleeps, so one
// that comes just before the sleep still wakes it. `tty`: the terminal,
// watched for a hang-up (-1 for none); `child_has_terminal`: it was handed
// to the child.
int wait_for(pid_t child, int tty, bool child_has_terminal) {
    sigset_t ending, waiting;
    sigemptyset(&ending);
    for (int sig : end_signals) sigaddset(&ending, sig);
    sigaddset(&ending, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &ending, &waiting);
    struct sigaction wake_on_child {
    }, previous_child{};
    wake_on_child.sa_handler = on_child_change;
    sigemptyset(&wake_on_child.sa_mask);
    ::sigaction(SIGCHLD, &wake_on_child, &previous_child);
    const int exited = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));  // readable once the child has ended
    int watched_tty = tty;
    bool asked = false, killed = false;
    long long kill_at = 0;
    int status = 0;
    pid_t got = 0;
    for (;;) {
        if (const int sig = termination_signal(); sig && !asked) {
            ask_to_end(child, sig);
            asked = true;
            kill_at = now_ms() + end_grace_ms;
        }
        if (asked && !killed && now_ms() >= kill_at) {
            signal_group(child, SIGKILL);
            killed = true;
        }
        got = ::waitpid(child, &status, WNOHANG | WUNTRACED);
        if (got == child && WIFSTOPPED(status)) {
            if (!asked) stop_with(child, child_has_terminal ? tty : -1);
            continue;
        }
        if (got == child || (got < 0 && errno != EINTR)) break;

        pollfd fds[2];
        nfds_t count = 0;
        if (exited >= 0) fds[count++] = {exited, POLLIN, 0};
        const nfds_t tty_at = count;
        if (watched_tty >= 0) fds[count++] = {watched_tty, 0, 0};  // reports a hang-up only
        long long wait_ms = exited >= 0 ? -1 : look_again_ms;
        if (asked && !killed) {
            const long long left = std::max(0LL, kill_at - now_ms());
            wait_ms = wait_ms < 0 ? left : std::min(wait_ms, left);
        }
        timespec timeout{};
        timeout.tv_sec = static_cast<time_t>(wait_ms / 1000);
        timeout.tv_nsec = static_cast<long>(wait_ms % 1000 * 1000000);
        const int ready = ::ppoll(fds, count, wait_ms < 0 ? nullptr : &timeout, &waiting);
        if (ready > 0 && watched_tty >= 0 && (fds[tty_at].revents & (POLLHUP | POLLERR | POLLNVAL))) {
            request_termination(SIGHUP);  // the terminal has gone: this program ends after the child
            watched_tty = -1;
        }
    }
    if (exited >= 0) ::close(exited);
    ::sigaction(SIGCHLD, &previous_child, nullptr);
    ::sigprocmask(SIG_SETMASK, &waiting, nullptr);
    if (got != child) return 1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) {
        // Ctrl-C or Ctrl-\ on the terminal reach only the group that has it:
        // they end this program as well, as they would have without a child.
        const int sig = WTERMSIG(status);
        if (child_has_terminal && (sig == SIGINT || sig == SIGQUIT)) request_termination(sig);
        return 128 + sig;
    }
    return 1;
}

// In the child: default signal actions, its own group, the terminal, then the
// program, which is asked to end (as by a hang-up) should this program die
// first; one that has died already before that was set up is not waited for.
[[noreturn]] void exec_child(const char* path, char* const argv[], bool hand_over, int tty, int report, pid_t parent) {
    crash::forget_all();  // the crash path is the parent's
    // Default actions first, so that the parent's handlers cannot swallow the hang-up.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    for (int sig : inherited_signals) ::sigaction(sig, &default_action, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGHUP);
    if (::getppid() != parent) ::_exit(128 + SIGHUP);
    ::setpgid(0, 0);
    if (hand_over) give_terminal(tty, ::getpid());
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(path, argv);
    const int err = errno;
    [[maybe_unused]] const ssize_t n = ::write(report, &err, sizeof err);
    ::_exit(127);
}

}  // namespace

ProgramRun run_child_program(const std::string& name) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return {false, errno};
    FrontEnd* fe = front_end();
    const int tty = fe ? fe->terminal() : -1;
    // The terminal is handed over only when it is ours to give.
    const bool hand_over = tty >= 0 && ::tcgetpgrp(tty) == ::getpgrp();
    if (fe) fe->suspend();
    std::fflush(nullptr);
    const std::string path = "./" + name;
    char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
    ProgramRun run{false, 0};
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) exec_child(path.c_str(), argv, hand_over, tty, report[1], parent);
    ::close(report[1]);
    if (child < 0) {
        run.status = errno;
    } else {
        ::setpgid(child, child);  // as the child does itself: whichever comes first
        if (hand_over) {
            crash::set_child_terminal(tty);
            give_terminal(tty, child);
        }
        crash::set_child(child);
        int err = 0;
        ssize_t got;
        do {
            got = ::read(report[0], &err, sizeof err);
        } while (got < 0 && errno == EINTR);
        const int code = wait_for(child, tty, hand_over);
        crash::set_child(0);
        if (hand_over) take_terminal_back(tty, child);
        crash::set_child_terminal(-1);
        // Only a whole errno on the report pipe says that the program did not start.
        run = got == static_cast<ssize_t>(sizeof err) ? ProgramRun{false, err} : ProgramRun{true, code};
    }
    ::close(report[0]);
    if (fe) fe->resume();
    return run;
}

bool end_child_program_now() {
    const pid_t child = crash::child();
    if (child > 0) {
        crash::set_child(0);
        ask_to_end(child, SIGTERM);
        bool ended = false;
        for (long long waited = 0; waited < end_grace_ms && !ended; waited += 10) {
            const pid_t got = ::waitpid(child, nullptr, WNOHANG);
            ended = got == child || (got < 0 && errno == ECHILD);
            const timespec pause{0, 10 * 1000000};
            if (!ended) ::nanosleep(&pause, nullptr);
        }
        if (!ended) {
            signal_group(child, SIGKILL);
            while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
        }
    }
    if (const int tty = crash::child_terminal(); tty >= 0) {
        crash::set_child_terminal(-1);
        take_terminal_back(tty, child);
    }
    crash::undo_renames_now();
    return child > 0;
}

}  // namespace dos
