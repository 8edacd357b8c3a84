/*
 * Ends a program by exception, so that the stack unwinds up to run_program before the front end
 * finishes.
 */
#include "platform/program.h"

#include "platform/front_end.h"

namespace dos {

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

void end_if_requested() {
    // Signal 15, for example, gives status 143.
    if (const int sig = termination_signal()) throw ProgramExit{128 + sig, sig};
}

}  // namespace dos
