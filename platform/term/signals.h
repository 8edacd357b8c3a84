// Signal handling while the program runs in the terminal. Requests to end
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT) are recorded for the next wait for a
// key; a crash signal restores the terminal at once and ends the program.
// A stop request hands the terminal back to the shell before stopping.
#pragma once

#include <csignal>

namespace frontend {

class SignalHandlers {
public:
    SignalHandlers();
    ~SignalHandlers();  // puts the previous handlers back
    SignalHandlers(const SignalHandlers&) = delete;
    SignalHandlers& operator=(const SignalHandlers&) = delete;

    // Becomes readable when a handled signal has arrived.
    int wake_fd() const;
    void drain_wake() const;

    // True once for each run of window size changes (and after a continue).
    static bool take_resize();

    // True once when a stop (SIGTSTP) has been asked for.
    static bool take_stop();
};

// Ends the process by `signal_number` with its default action.
[[noreturn]] void raise_default(int signal_number);

}  // namespace frontend
