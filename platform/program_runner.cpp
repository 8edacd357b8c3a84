/*
 * The runner is kept in the attached machine, which must be the same when a scope ends as when it
 * began.
 */
#include "platform/program_runner.h"

#include "platform/machine.h"

namespace dos {

ProgramRunner* program_runner() { return machine().runner; }

ProgramRunnerScope::ProgramRunnerScope(ProgramRunner& attach) : previous_(machine().runner) {
    machine().runner = &attach;
}
ProgramRunnerScope::~ProgramRunnerScope() { machine().runner = previous_; }

}  // namespace dos
