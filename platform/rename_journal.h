// The renames that the command interpreter made in this run, so that every
// name the run has not given back is given back when it ends: by the
// journal's end on any way out, or by the crash path (crash_state.h). While
// a file goes by the name this run gave it, the run holds a shared lock on
// it, so another run can tell that file from one left by a run that was killed.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/unique_fd.h"

namespace dos {

class RenameJournal {
public:
    RenameJournal() = default;
    ~RenameJournal();  // gives back every name still held
    RenameJournal(const RenameJournal&) = delete;
    RenameJournal& operator=(const RenameJournal&) = delete;

    // The entry `from` of the current directory has just been renamed `to`;
    // `lock`: the file, locked by hold_for_run() before the rename.
    void renamed(const std::string& from, const std::string& to, UniqueFd lock);

    // True when the entry `file` is a file that this run renamed so.
    bool holds(const std::string& file) const;

    // Renames every file still held back to its stored name (never over another file).
    void give_back_all();

private:
    struct Entry {
        std::string stored, current;
        dev_t device;  // the file, so that a name found again later is known for another file
        ino_t inode;
        UniqueFd dir;
        UniqueFd lock;
        int slot = -1;  // in the crash path's list
    };
    static bool still_there(const Entry& e);
    void release(Entry& e);
    std::vector<Entry> entries_;
};

// Opens the entry `file` and takes a shared lock on it; an empty fd when it cannot.
UniqueFd hold_for_run(const std::string& file);

// True when a run (of this or another process) holds the entry `file`.
bool held_by_a_run(const std::string& file);

}  // namespace dos
