// The command interpreter's last step, running a program file: the front end
// supplies how (a child process on a real machine, in-process in a page).
#pragma once

#include <string>

namespace dos {

struct ProgramRun {
    bool started = false;
    int status = 0;  // started: the exit code, or 128 + the signal that ended it; else the errno of the start
};

class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    // Runs `file`, an entry of the current directory, until it ends.
    virtual ProgramRun run(const std::string& file) = 0;
};

// The runner in use; none is attached at first, and then no program runs.
ProgramRunner* program_runner();

// Attaches a runner for the lifetime of the scope.
class ProgramRunnerScope {
public:
    explicit ProgramRunnerScope(ProgramRunner& runner);
    ~ProgramRunnerScope();
    ProgramRunnerScope(const ProgramRunnerScope&) = delete;
    ProgramRunnerScope& operator=(const ProgramRunnerScope&) = delete;

private:
    ProgramRunner* previous_;
};

}  // namespace dos
