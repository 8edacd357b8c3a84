// The command interpreter behind system(): REN and bare program names, never
// a shell. It owns what it made of the directory in this run: the renames
// kept in name only and the journal of the real ones.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/names_only.h"
#include "platform/rename_journal.h"

namespace dos {

class CommandInterpreter {
public:
    // Runs one command line and returns when it has ended: the child's exit
    // code for a program, 0 for a successful REN, 1 for a failed command.
    int run(const char* command_line);

private:
    class Output;
    std::optional<std::string> lookup(const std::string& name) const;
    int rename_file(const std::vector<std::string>& args, const Output& out);
    int run_program(const std::string& name, const Output& out);

    NamesOnly names_only_;
    RenameJournal journal_;
};

}  // namespace dos
