/*
 * Ends a program by throwing ProgramExit, which unwinds the stack to run_program; signals only
 * leave a number that end_if_requested later turns into the same exception.
 */
#include "platform/program.h"

#include <csignal>

#include "platform/front_end.h"

namespace dos {
namespace {
volatile std::sig_atomic_t pending_signal = 0;
}

void exit(int status) { throw ProgramExit{status}; }

int run_program(void (*entry)(), ProgramExit* ended) {
    ProgramExit result{0};
    try {
        entry();
    } catch (const ProgramExit& e) {
        result = e;
    }
    if (FrontEnd* fe = front_end()) fe->finish();
    if (ended) *ended = result;
    return result.status;
}

void request_termination(int signal_number) {
    // The first signal is kept; later ones change nothing until clear_termination.
    if (pending_signal == 0) pending_signal = signal_number;
}

int termination_signal() { return pending_signal; }
void clear_termination() { pending_signal = 0; }

void end_if_requested() {
    // Signal 15 gives status 143.
    if (const int sig = pending_signal) throw ProgramExit{128 + sig, sig};
}

}  // namespace dos
