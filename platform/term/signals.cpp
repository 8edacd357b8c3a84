/*
 * The handlers for end, resize and stop signals record what happened and write a byte to a pipe;
 * the code that waits on the pipe's read end drains it and then takes the flags. A crash cannot
 * wait for that, so its handler restores the terminal itself and raises the signal again. Pipe,
 * flags and the list of replaced handlers are shared by the whole process, so only one
 * SignalHandlers object may exist at a time.
 */
#include "platform/term/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/child_program.h"
#include "platform/program.h"
#include "platform/term/tty_restore.h"

namespace frontend {
namespace {

constexpr int end_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

int wake_pipe[2] = {-1, -1};
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stop_requested = 0;

struct Previous {
    int signal_number;
    void (*ours)(int);
    struct sigaction action;
};
std::vector<Previous> previous;

alignas(16) char alternate_stack[64 * 1024];

// Keeps errno, because a handler may run between a failed call and the check of its errno. A write
// to a full pipe fails without harm: the pipe is readable already.
void wake() {
    const int saved_errno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_pipe[1], &byte, 1);
    errno = saved_errno;
}

void on_end_signal(int signal_number) {
    dos::request_termination(signal_number);
    wake();
}

void on_resize(int) {
    resized = 1;
    wake();
}

void on_stop(int) {
    stop_requested = 1;
    wake();
}

void on_crash(int signal_number) {
    // A child program is ended first, and its file named back; one that was
    // killed may have left the terminal in full-screen mode.
    if (dos::end_child_program_now()) emergency::set_screen_active(true);
    emergency::restore_now();
    // SA_RESETHAND has put back the default action.
    ::raise(signal_number);
    ::_exit(128 + signal_number);
}

void install(int signal_number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    Previous p{signal_number, handler, {}};
    // Recorded only on success, so that the destructor undoes just what was changed.
    if (::sigaction(signal_number, &action, &p.action) == 0) previous.push_back(p);
}

}  // namespace

SignalHandlers::SignalHandlers() {
    // Non-blocking at both ends: a handler must not hang on a full pipe, and drain_wake() ends
    // when read() finds the pipe empty and fails.
    if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
    stack_t stack{};
    stack.ss_sp = alternate_stack;
    stack.ss_size = sizeof alternate_stack;
    ::sigaltstack(&stack, nullptr);
    // No SA_RESTART: a blocked read or wait must return so the end can happen.
    for (int s : end_signals) install(s, on_end_signal, 0);
    install(SIGWINCH, on_resize, SA_RESTART);
    install(SIGCONT, on_resize, SA_RESTART);  // the screen may have been used meanwhile
    install(SIGTSTP, on_stop, SA_RESTART);
    // The alternate stack lets the handler run even after a stack overflow. SA_NODEFER leaves the
    // signal unblocked, so that the raise() in on_crash() acts at once.
    for (int s : crash_signals) install(s, on_crash, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
}

// The handlers go back before the pipe is closed, so that one of ours cannot write to a closed
// descriptor.
SignalHandlers::~SignalHandlers() {
    // A handler that someone else installed meanwhile stays.
    for (auto it = previous.rbegin(); it != previous.rend(); ++it) {
        struct sigaction now {};
        if (::sigaction(it->signal_number, nullptr, &now) == 0 && now.sa_handler == it->ours)
            ::sigaction(it->signal_number, &it->action, nullptr);
    }
    previous.clear();
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
    for (int& fd : wake_pipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

int SignalHandlers::wake_fd() const { return wake_pipe[0]; }

void SignalHandlers::drain_wake() const {
    char buffer[64];
    while (wake_pipe[0] >= 0 && ::read(wake_pipe[0], buffer, sizeof buffer) > 0) {}
}

bool SignalHandlers::take_stop() {
    if (!stop_requested) return false;
    stop_requested = 0;
    return true;
}

bool SignalHandlers::take_resize() {
    if (!resized) return false;
    resized = 0;
    return true;
}

void raise_default(int signal_number) {
    ::signal(signal_number, SIG_DFL);
    // A blocked signal would only stay pending, so it is unblocked before raise(). If raise()
    // returns, the status still tells the signal: SIGTERM (15) gives 143.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_number);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal_number);
    std::_Exit(128 + signal_number);
}

}  // namespace frontend
