/*
 * Checks that the program runs on a terminal, and ends it with a message on standard error and an
 * exit status or a signal.
 */
#include "platform/term/program_end.h"

#include <unistd.h>

#include <cstdio>

#include "platform/term/signals.h"
#include "platform/text/printable.h"

namespace frontend {

std::string printable(std::string_view text) { return text::printable(text); }

bool on_a_terminal(const char* program_name, int input, int output) {
    if (::isatty(input) && ::isatty(output)) return true;
    std::fprintf(stderr, "%s: needs a terminal\n", program_name);
    return false;
}

int end_as(const char* program_name, const std::string& problem, const dos::ProgramExit& ended) {
    if (!problem.empty()) std::fprintf(stderr, "%s: %s\n", program_name, printable(problem).c_str());
    // Flushed before the signal is raised, since a process killed by one does not flush its
    // streams.
    std::fflush(stderr);
    if (ended.signal) raise_default(ended.signal);
    return ended.status;
}

}  // namespace frontend
