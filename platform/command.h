// The command interpreter behind system(): REN and bare program names, never a shell.
#pragma once

namespace dos {

// Runs one command line and returns when it has ended: the child's exit
// code for a program, 0 for a successful REN, 1 for a failed command.
int system(const char* command_line);

}  // namespace dos
