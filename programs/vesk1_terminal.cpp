// VESK1 in the user's terminal.
#include <unistd.h>

#include <cerrno>

#include "platform/machine.h"
#include "platform/program_directory.h"
#include "platform/term/terminal_front_end.h"
#include "programs/vesk1_command_line.h"
#include "shell/VESK1.h"

int main(int argc, char** argv) {
    // Every message names the program as its command does, however it was started (build/issue/VESK1).
    program_invocation_short_name = const_cast<char*>("vesk1");
    if (const std::optional<int> answered = answer_command_line(argc, argv)) return *answered;
    dos::enter_program_directory();  // its issue lies beside it
    dos::Machine machine;
    // The magazine renames a picture program VESK.EXE to run it; a run killed meanwhile left that name.
    machine.command.recover_at_start("VESK.EXE", {"VESK.001", "VESK.002", "VESK.003"});
    if (dos::is_installed_directory(".")) machine.command.keep_directory_unchanged();
    const dos::MachineScope attached(machine);
    return frontend::run_in_terminal(vesk::vesk_main, "vesk1", {environ, STDIN_FILENO, STDOUT_FILENO});
}
