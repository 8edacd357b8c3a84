// Ending the program, and requests to end it that arrive as signals.
#pragma once

namespace dos {

// Thrown by exit(); caught by run_program.
struct ProgramExit {
    int status;
    int signal = 0;  // the signal that asked for the end, or 0
};

// Ends the program with an exit status; never returns.
[[noreturn]] void exit(int status);

// Runs a program entry on the stand-in PC; returns its exit status.
// The exit carried by ProgramExit is reported through `ended` when given.
int run_program(void (*entry)(), ProgramExit* ended = nullptr);

// Async-signal-safe: records that a signal asked the program to end. The end
// happens at the next wait for a key, never while a child program runs.
void request_termination(int signal_number);
int termination_signal();  // 0 when none is pending
void clear_termination();

// Throws ProgramExit when an end has been requested.
void end_if_requested();

}  // namespace dos
