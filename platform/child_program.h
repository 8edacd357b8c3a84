// A program that the command interpreter runs: a child process in a process
// group of its own, given the terminal while it runs. A request to end this
// program (a signal, or the terminal hanging up) is passed on to the child's
// group; a group that has not ended a second later is killed. A child stopped
// from the terminal stops this program with it, and one ended by the
// terminal's Ctrl-C or Ctrl-\ ends this program too. A crash of this
// program ends the child too, and gives back the names of the command
// interpreter's journal (rename_journal.h). A child whose parent dies (kill -9)
// is asked to end as by a hang-up, so that no orphan keeps the terminal.
#pragma once

#include <string>

#include "platform/program_runner.h"

namespace dos {

// Runs the program file `name` of the current directory and waits for it to end.
ProgramRun run_child_program(const std::string& name);

// The command interpreter's runner on a real machine.
class ChildProgramRunner : public ProgramRunner {
public:
    ProgramRun run(const std::string& file) override { return run_child_program(file); }
};

// For the crash path, async-signal-safe: ends the running child program (asks,
// then kills its group), takes the terminal back and gives the journal's names back.
// True when a child program was running.
bool end_child_program_now();

}  // namespace dos
