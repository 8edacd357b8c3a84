/*
 * Keeps one process-wide pointer to the program runner; nested scopes each restore the one they
 * replaced.
 */
#include "platform/program_runner.h"

namespace dos {
namespace {
ProgramRunner* attached = nullptr;
}

ProgramRunner* program_runner() { return attached; }

ProgramRunnerScope::ProgramRunnerScope(ProgramRunner& runner) : previous_(attached) { attached = &runner; }
ProgramRunnerScope::~ProgramRunnerScope() { attached = previous_; }

}  // namespace dos
