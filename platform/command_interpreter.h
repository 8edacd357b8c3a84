// The command interpreter behind system(): REN and bare program names, never
// a shell. It owns what it made of the directory in this run: the renames
// kept in name only and the journal of the real ones. A name taken by a file
// that is not this run's is never run as this run's program, and a file
// that another run holds under the name it gave it is never renamed.
#pragma once

#include <sys/types.h>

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

    // For an installed issue directory, which is never changed: every rename
    // is kept in name only, as where the directory refuses it.
    void keep_directory_unchanged() { names_only_always_ = true; }

    // Before its first command the interpreter puts right what a run that was
    // killed left: a file named `launch_name` (the name programs are renamed to
    // for a run) while exactly one of `stored_names` is missing gets that name
    // back. Where that is not clear, or the file is none of them, it is left
    // alone and never run, and one line on standard error says what to do. A
    // file that another run holds under that name is left alone.
    void recover_at_start(std::string launch_name, std::vector<std::string> stored_names);

private:
    class Output;
    struct FileId {
        dev_t device;
        ino_t inode;
    };
    std::optional<std::string> lookup(const std::string& name) const;
    int rename_file(const std::vector<std::string>& args, const Output& out);
    int run_program(const std::string& name, const Output& out);
    void recover();
    bool never_to_run(const std::string& file) const;

    NamesOnly names_only_;
    RenameJournal journal_;
    bool names_only_always_ = false;
    bool started_ = false;
    std::string launch_name_;
    std::vector<std::string> stored_names_;
    std::vector<FileId> never_run_;
};

}  // namespace dos
