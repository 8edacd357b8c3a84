#include "platform/term/program_end.h"

#include <unistd.h>

#include <cstdio>

#include "platform/term/signals.h"

namespace frontend {

bool on_a_terminal(const char* program_name) {
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) return true;
    std::fprintf(stderr, "%s: needs a terminal\n", program_name);
    return false;
}

int end_as(const char* program_name, const std::string& problem, const dos::ProgramExit& ended) {
    if (!problem.empty()) std::fprintf(stderr, "%s: %s\n", program_name, problem.c_str());
    std::fflush(stderr);
    if (ended.signal) raise_default(ended.signal);
    return ended.status;
}

}  // namespace frontend
